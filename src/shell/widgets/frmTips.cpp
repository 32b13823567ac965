#include "shell/widgets/frmTips.h"

#include "settings/Settings.h"
#include "settings/StoredValue.h"
#include "gui/FormBuilder.h"
#include "gui/ProseBox.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kestrune {

frmTips::frmTips(ISettingsStore& store, Settings& settings, AppEnvironment env, QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_store(store), m_settings(settings), m_env(std::move(env)) {
    setObjectName(QStringLiteral("frmTips"));
    setWindowTitle(QStringLiteral(" Tip of the Day"));
    setModal(true);
    setFixedSize(pixels(layout().twips.width()), pixels(layout().twips.height()));

    const FormControls c = FormBuilder(this).build(layout());
    m_text = c.at<QPlainTextEdit>("Text1");
    m_text->setFont(QFont(QStringLiteral("Arial"), 12));
    // A tip is prose: it wraps at the box's width, with no scroll bar sideways.
    wrapAsProse(m_text);
    m_previous = c.at<QPushButton>("cmdPreviousTip");
    m_next = c.at<QPushButton>("cmdNextTip");
    m_number = c.at<QLabel>("lblTipNum");
    m_showAtStartup = c.at<QCheckBox>("Check1");
    auto* close = c.at<QPushButton>("cmdClose");

    connect(m_next, &QPushButton::clicked, this, [this] {
        m_tips.next();
        showTip();
    });
    connect(m_previous, &QPushButton::clicked, this, [this] {
        m_tips.previous();
        showTip();
    });
    connect(m_showAtStartup, &QCheckBox::clicked, this, &frmTips::onShowAtStartupClicked);
    connect(close, &QPushButton::clicked, this, &frmTips::onClose);
}

void frmTips::load() {
    if (m_loaded)
        return;
    m_loaded = true;
    // TipNumber is not part of the settings record: only this window reads and writes it. A
    // stored text that is no number counts as the default, 0.
    const int stored = readStoredNumber(m_store, OtherKey::TipNumber);
    m_tips.load(TipsOfTheDay::filePath(m_env), stored);
    const bool navigation = m_tips.navigationVisible();
    for (QWidget* w : {static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_next),
                       static_cast<QWidget*>(m_number), static_cast<QWidget*>(m_showAtStartup)})
        w->setVisible(navigation);
    showTip();
    // Set during loading, the box writes its value as a click would.
    m_showAtStartup->setChecked(m_settings.flag(Key::TipsShow));
    onShowAtStartupClicked(m_showAtStartup->isChecked());
}

void frmTips::showModal() {
    load();
    exec();
}

void frmTips::showTip() {
    m_text->setPlainText(m_tips.text());
    m_number->setText(m_tips.navigationVisible() ? m_tips.label() : QString());
}

void frmTips::onShowAtStartupClicked(bool checked) {
    m_settings.setFlag(Key::TipsShow, checked);
    writeStoredFlag(m_store, Key::TipsShow, checked);
}

void frmTips::onClose() {
    hide();
    writeStoredNumber(m_store, OtherKey::TipNumber, m_tips.indexToStore());
}

} // namespace kestrune
