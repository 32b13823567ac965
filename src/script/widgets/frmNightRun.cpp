/*
 * Builds the modal Night Run tool window from its layout and ties it to a NightRun core. Edits of
 * the run time and clicks on Activate go straight to the core, and a one-second timer started in
 * the constructor calls tick(). Each tick advances the core, brings the check box back in line
 * with the core's armed state, and puts the core's view into the title and the count-down label.
 * The run button signal goes out only while armed or on the tick that disarms, so the main
 * window's button is otherwise left alone.
 */
#include "script/widgets/frmNightRun.h"

#include "gui/FormBuilder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace kestrune {

namespace {
QFont countDownFont() {
    QFont font(QStringLiteral("Arial"), 12);
    font.setBold(true);
    return font;
}
} // namespace

frmNightRun::frmNightRun(const IClock& clock, QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_night(clock, [this] { emit createAndRunRequested(); }) {
    setObjectName(QStringLiteral("frmNightRun"));
    setWindowTitle(NightRun::kCaption);
    setModal(true);
    // The layout size is in twips; pixels() turns it into the window's fixed size.
    setFixedSize(pixels(layout().twips.width()), pixels(layout().twips.height()));

    const FormControls c = FormBuilder(this).build(layout());
    m_runTime = c.at<QLineEdit>("tbRunTime");
    m_runTime->setText(NightRun::kDesignRunTime);
    m_activate = c.at<QCheckBox>("chkActivate");
    m_activate->setFont(countDownFont());
    m_countDown = c.at<QLabel>("lblCountDown");
    m_countDown->setFont(countDownFont());
    m_countDown->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* close = c.at<QPushButton>("cmdClose");

    connect(m_runTime, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_night.setRunTime(text); });
    connect(m_activate, &QCheckBox::clicked, this, &frmNightRun::onActivateClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &frmNightRun::tick);
    m_timer->start();
}

void frmNightRun::onActivateClicked(bool checked) {
    // setArmed() returns false when the core refuses the arming, and the box is then unticked with
    // its signals blocked.
    if (!m_night.setArmed(checked)) {
        // The start of the last arming is still inside Create & RUN.
        const QSignalBlocker block(m_activate);
        m_activate->setChecked(false);
    }
    // The run button is sent on every click, armed or not, so unticking also gives the main window
    // its button back.
    showView(true);
}

void frmNightRun::tick() {
    // Read before the tick, so a tick that disarms still sends the run button's state once more.
    const bool wasArmed = m_night.armed();
    m_night.tick();
    // Only on a mismatch, and with signals blocked, so a tick never looks like a user's click.
    if (m_activate->isChecked() != m_night.armed()) {
        const QSignalBlocker block(m_activate);
        m_activate->setChecked(m_night.armed());
    }
    showView(wasArmed || m_night.armed());
}

void frmNightRun::showView(bool runButtonToo) {
    const NightRun::View& view = m_night.view();
    setWindowTitle(view.windowCaption);
    m_countDown->setText(view.countDown);
    if (runButtonToo)
        emit runButtonChanged(view.runButtonCaption, view.runButtonEnabled);
}

} // namespace kestrune
