/*
 * Drives a progress dialog that is created only when needed, from repeated report() calls. Until
 * the threshold has passed since construction, nothing shows and no events run. After that the
 * dialog is made once, and from then on the bar or busy text is updated and events are pumped at
 * most once per event gap. A cancel is latched in m_cancelled, so every later report returns false
 * at once.
 */
#include "gui/OperationProgress.h"

#include "platform/Clock.h"

#include <algorithm>
#include <QCoreApplication>
#include <QProgressDialog>

namespace kestrune {

namespace {

// A bar counts in int: totals beyond it are shown in proportion.
constexpr int kBarSteps = 1000;

} // namespace

OperationProgress::OperationProgress(QWidget* parent, const QString& label, const IClock& clock,
                                     std::chrono::milliseconds threshold,
                                     std::function<void(QProgressDialog*)> shown)
    : m_parent(parent), m_label(label), m_clock(clock), m_threshold(threshold), m_shown(std::move(shown)),
      m_started(clock.now()) {}

OperationProgress::~OperationProgress() {
    // The dialog is a Qt child of the window and may already be gone; the QPointer then reads
    // null, and deleting null does nothing.
    delete m_dialog.data();
}

qint64 OperationProgress::elapsedMs(const QDateTime& since) const {
    return since.msecsTo(m_clock.now());
}

bool OperationProgress::report(qint64 done, qint64 total) {
    // Once cancelled, no update and no event processing happen again.
    if (m_cancelled)
        return false;
    if (!m_wasShown) {
        if (elapsedMs(m_started) < m_threshold.count())
            return true;
        // The range is fixed at 0..kBarSteps whatever the total, so totals beyond int still fit.
        m_dialog = new QProgressDialog(m_label, QStringLiteral("Cancel"), 0, kBarSteps, m_parent);
        m_dialog->setObjectName(QStringLiteral("dlgQueueProgress"));
        m_dialog->setWindowTitle(QStringLiteral("Kestrune"));
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->show();
        m_wasShown = true;
        if (m_shown)
            m_shown(m_dialog);
    } else if (elapsedMs(m_lastEvents) < kEventGap.count()) {
        return true;
    }
    // Stamped here, so the event gap counts from this update.
    m_lastEvents = m_clock.now();
    if (total > 0) {
        m_dialog->setMaximum(kBarSteps);
        // Example: done 250 of total 4000 gives 250 * 1000 / 4000 = 62; the product stays in
        // qint64, and the clamp keeps a done above total from overrunning the bar.
        m_dialog->setValue(int(std::clamp<qint64>(done * kBarSteps / total, 0, kBarSteps)));
    } else {
        // Of no known total: a busy bar, the count in the text.
        m_dialog->setMaximum(0);
        m_dialog->setLabelText(QStringLiteral("%1\n%2 found").arg(m_label).arg(done));
    }
    QCoreApplication::processEvents();
    // Events may have closed and deleted the dialog; a null QPointer then counts as a cancel.
    m_cancelled = !m_dialog || m_dialog->wasCanceled();
    return !m_cancelled;
}

} // namespace kestrune
