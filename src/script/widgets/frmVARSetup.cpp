#include "script/widgets/frmVARSetup.h"

#include "app/Settings.h"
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
    setFixedSize(pixels(8790), pixels(4770));

    buildDynamicFrame();
    buildStaticFrame();
    FormBuilder f(this);
    auto* ok = f.button("cmdOK", QRect(7395, 4260, 1275, 375), QStringLiteral("&Ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmVARSetup::onOk);

    loadFromSettings();
}

void frmVARSetup::buildDynamicFrame() {
    FormBuilder f(this);
    QGroupBox* dynamic =
        f.frame("fraDynamic", QRect(120, 120, 3015, 4035), QStringLiteral("DYNAMIC Variables Settings"));
    FormBuilder d(dynamic);

    FormBuilder counter(d.frame("fraCounter", QRect(120, 240, 2775, 1095), QStringLiteral("$COUNTER$")));
    counter.label("lblCounterStart", QRect(120, 300, 1095, 255), QStringLiteral("Start at"));
    m_counterStart = counter.textBox("tbCounterStart", QRect(1320, 270, 1335, 315));
    counter.label("lblCounterStep", QRect(120, 690, 1095, 255), QStringLiteral("Step"));
    m_counterStep = counter.textBox("tbCounterStep", QRect(1320, 660, 1335, 315));

    FormBuilder sheet(d.frame("fraSheet", QRect(120, 1440, 2775, 1335), QStringLiteral("$SHEET$")));
    sheet.label("lblSheetLast", QRect(120, 300, 495, 255), QStringLiteral("Last"));
    m_sheetChars = sheet.textBox("tbSheetChars", QRect(600, 270, 375, 315));
    sheet.label("lblSheetCharacters", QRect(1080, 300, 1575, 255), QStringLiteral("characters"));
    sheet.label("lblSheetInFilename", QRect(120, 630, 2535, 255), QStringLiteral("in filename"));
    m_trimZeros =
        sheet.checkBox("chkTrimZeros", QRect(120, 960, 2535, 255), QStringLiteral("Trim Leading Zeros"));

    FormBuilder first(
        d.frame("fraFirstFileChars", QRect(120, 2880, 2775, 1035), QStringLiteral("$FIRSTFILECHARS$")));
    first.label("lblFirst", QRect(120, 300, 495, 255), QStringLiteral("First"));
    m_firstFileChars = first.textBox("tbFirstFileChars", QRect(600, 270, 375, 315));
    first.label("lblFirstCharacters", QRect(1080, 300, 1575, 255), QStringLiteral("characters"));
    first.label("lblFirstInFilename", QRect(120, 630, 2535, 255), QStringLiteral("in filename"));

    m_sheetChars->installEventFilter(this);
    m_firstFileChars->installEventFilter(this);
}

void frmVARSetup::buildStaticFrame() {
    FormBuilder f(this);
    QGroupBox* statics = f.frame("fraStatic", QRect(3255, 120, 5415, 4035), QStringLiteral("STATIC Tags"));
    m_tabs = new QTabWidget(statics);
    m_tabs->setObjectName(QStringLiteral("tabTags"));
    setTwipsGeometry(m_tabs, 120, 240, 5175, 3675);
    for (int page = 0; page < 4; ++page) {
        auto* tab = new QWidget;
        tab->setObjectName(QStringLiteral("tabTags%1").arg(page + 1));
        FormBuilder t(tab);
        for (int row = 0; row < 10; ++row) {
            const int n = page * 10 + row + 1;
            const int top = 90 + row * 315;
            const QByteArray labelName = QByteArrayLiteral("lblTag") + QByteArray::number(n);
            const QByteArray boxName = QByteArrayLiteral("tbTag") + QByteArray::number(n);
            t.label(labelName.constData(), QRect(60, top, 1035, 285), QStringLiteral("$TAG%1$").arg(n),
                    Qt::AlignRight | Qt::AlignVCenter);
            m_tags[n - 1] = t.textBox(boxName.constData(), QRect(1200, top, 3795, 285));
        }
        m_tabs->addTab(tab, QStringLiteral("%1-%2").arg(page * 10 + 1).arg(page * 10 + 10));
    }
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
