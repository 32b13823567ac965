#include "script/widgets/frmVARSetup.h"

#include "settings/Settings.h"
#include "gui/FormBuilder.h"
#include "platform/MessageBoxes.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace kestrune {

frmVARSetup::frmVARSetup(ISettingsStore& store, IMessageBoxes& boxes, Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_store(store),
      m_boxes(boxes), m_settings(settings) {
    setObjectName(QStringLiteral("frmVARSetup"));
    setWindowTitle(QStringLiteral(" User Tags - Configuration"));
    setModal(true);
    setFixedSize(pixels(layout().twips.width()), pixels(layout().twips.height()));

    const FormControls c = FormBuilder(this).build(layout());
    m_counterStart = c.at<QLineEdit>("tbCounterStart");
    m_counterStep = c.at<QLineEdit>("tbCounterStep");
    m_sheetChars = c.at<QLineEdit>("tbSheetChars");
    m_trimZeros = c.at<QCheckBox>("chkTrimZeros");
    m_firstFileChars = c.at<QLineEdit>("tbFirstFileChars");
    m_tabs = c.at<QTabWidget>("tabTags");
    for (int n = 1; n <= 40; ++n)
        m_tags[n - 1] = c.at<QLineEdit>(("tbTag" + QByteArray::number(n)).constData());
    m_sheetChars->installEventFilter(this);
    m_firstFileChars->installEventFilter(this);
    auto* ok = c.at<QPushButton>("cmdOK");
    connect(ok, &QPushButton::clicked, this, &frmVARSetup::onOk);

    loadFromSettings();
}

void frmVARSetup::loadFromSettings() {
    const UserTagsForm f = UserTagsFormFrom(m_settings);
    m_firstFileChars->setText(f.firstFileChars);
    m_sheetChars->setText(f.sheetChars);
    m_trimZeros->setChecked(f.trimZeros);
    m_counterStart->setText(f.counterStart);
    m_counterStep->setText(f.counterStep);
    for (int i = 0; i < 40; ++i)
        m_tags[i]->setText(f.tags[i]);
}

UserTagsForm frmVARSetup::form() const {
    UserTagsForm f;
    f.firstFileChars = m_firstFileChars->text();
    f.sheetChars = m_sheetChars->text();
    f.trimZeros = m_trimZeros->isChecked();
    f.counterStart = m_counterStart->text();
    f.counterStep = m_counterStep->text();
    for (int i = 0; i < 40; ++i)
        f.tags[i] = m_tags[i]->text();
    return f;
}

bool frmVARSetup::checkCount(QLineEdit* box, const CountCheck& check) {
    if (IsOneDigitCount(box->text()))
        return true;
    m_boxes.show({check.title, check.text, MsgIcon::Warning, MsgButtons::Ok, {}});
    box->setText(check.resetValue);
    return false;
}

bool frmVARSetup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == m_firstFileChars || watched == m_sheetChars)) {
        // Only a move to another control of this window counts as leaving the box; switching
        // to another program or opening a menu does not. The check waits until the focus
        // change has finished, so that its box does not swallow the click that caused it.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            QPointer<QLineEdit> box = static_cast<QLineEdit*>(watched);
            QTimer::singleShot(0, this, [this, box] {
                if (!box || !isVisible())
                    return;
                checkCount(box, box == m_firstFileChars ? FirstFileCharsCheck() : SheetCharsCheck());
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmVARSetup::onOk() {
    // Enter presses OK while a count box may still hold the focus: its check runs first, so
    // that the store never receives a count the boxes would have refused.
    checkCount(m_firstFileChars, FirstFileCharsCheck());
    checkCount(m_sheetChars, SheetCharsCheck());
    StoreUserTags(form(), m_settings, m_store);
    accept();
}

} // namespace kestrune
