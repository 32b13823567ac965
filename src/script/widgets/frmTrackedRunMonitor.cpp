/*
 * Builds the non-modal Run Progress window that follows one TrackedRunWatch: a drawing table fed
 * by TrackedRunModel, a list with one line per session, the last stop and the run's totals.
 * follow() takes ownership of a watch when none is still running, connects its ended signal and
 * starts a 250 ms timer. Each tick calls refresh(), which polls the watch first and then redraws
 * every part from it, stopping the timer once the watch no longer runs. The buttons cancel the
 * watch, ask the owner to open a session's progress file, restart stopped sessions, or hand the
 * unsaved drawings to the owner as a new queue.
 */
#include "script/widgets/frmTrackedRunMonitor.h"

#include "actions/TrackedRunModel.h"
#include "actions/TrackedRunWatch.h"
#include "gui/FlatTable.h"
#include "gui/FormBuilder.h"
#include "platform/BoxTitles.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "script/ConsoleRunModel.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QTreeView>

namespace kestrune {

namespace {
const QString kTitle = QStringLiteral(" Run Progress");

// Each StopCause has its text; any other value gives an empty string.
QString causeText(StopCause cause) {
    switch (cause) {
    case StopCause::Ended:
        return QStringLiteral("the CAD program ended");
    case StopCause::TimedOut:
        return QStringLiteral("no progress within the time-out");
    case StopCause::Cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

// A session that no longer runs reads "finished" only when every drawing was saved: 5 of 5 is
// finished, 3 of 5 is stopped.
QString sessionText(const WatchedSession& s) {
    QString text = QStringLiteral("Session %1: %2 of %3 saved, %4")
                       .arg(s.session)
                       .arg(s.saved)
                       .arg(s.total)
                       .arg(ConsoleRunModel::durationText(s.elapsedMs));
    if (s.running)
        text += s.remainingMs ? QStringLiteral(", about %1 left").arg(ConsoleRunModel::durationText(*s.remainingMs))
                              : QStringLiteral(", estimating");
    else
        text += s.saved == s.total ? QStringLiteral(", finished") : QStringLiteral(", stopped");
    return text;
}
} // namespace

frmTrackedRunMonitor::frmTrackedRunMonitor(AppServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint),
      m_services(services) {
    setObjectName(QStringLiteral("frmTrackedRunMonitor"));
    setWindowTitle(kTitle);
    setModal(false);
    setFixedSize(pixels(layout().twips.width()), pixels(layout().twips.height()));

    const FormControls c = FormBuilder(this).build(layout());
    m_summary = c.at<QLabel>("lblSummary");
    m_table = c.at<QTreeView>("tvwDrawings");
    m_sessions = c.at<QListWidget>("lstSessions");
    m_stop = c.at<QLabel>("lblStop");
    m_progress = c.at<QProgressBar>("prgRun");
    m_remaining = c.at<QLabel>("lblRemaining");
    m_cancel = c.at<QPushButton>("cmdCancel");
    m_openProgress = c.at<QPushButton>("cmdOpenProgress");
    m_skip = c.at<QPushButton>("cmdSkipAndContinue");
    m_queueRest = c.at<QPushButton>("cmdQueueRest");
    auto* close = c.at<QPushButton>("cmdClose");

    m_model = new TrackedRunModel(m_services.clock, this);
    setUpFlatTable(m_table, m_model, TrackedRunModel::Drawing);
    m_progress->setTextVisible(true);

    // Refreshes at once so the texts and buttons show the cancel without waiting for a tick.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_watch)
            m_watch->cancel();
        refresh();
    });
    connect(m_openProgress, &QPushButton::clicked, this, [this] {
        if (!m_watch)
            return;
        const QModelIndex current = m_table->currentIndex();
        // The selected drawing's session picks the file, and session 1 is used when no row is
        // selected; the session count goes along because progressFilePath() takes it.
        const int session = current.isValid() ? m_watch->drawings().at(current.row()).drawing.session : 1;
        emit progressRequested(progressFilePath(m_watch->runFolder(), session, int(m_watch->sessions().size())));
    });
    connect(m_skip, &QPushButton::clicked, this, &frmTrackedRunMonitor::skipAndContinue);
    connect(m_queueRest, &QPushButton::clicked, this, [this] {
        if (m_watch && !m_watch->notSaved().isEmpty())
            emit queueRestRequested(m_watch->notSaved());
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // The watch reads its files and the window redraws a few times a second, not at every
    // line, so a run of quick drawings does not drown the window in repaints.
    m_tick = new QTimer(this);
    m_tick->setInterval(250);
    connect(m_tick, &QTimer::timeout, this, &frmTrackedRunMonitor::refresh);
    // Drawn once with no watch, so the window opens showing "No tracked run yet." with the timer
    // still stopped.
    refresh();
}

frmTrackedRunMonitor::~frmTrackedRunMonitor() {
    // m_watch is destroyed with the members before QDialog's destructor deletes the child model,
    // so the model lets go of the watch first.
    m_model->setWatch(nullptr);
}

bool frmTrackedRunMonitor::follow(std::unique_ptr<TrackedRunWatch> watch) {
    // A watch still running is not replaced; the model drops the old one before the move destroys
    // it.
    if (m_watch && m_watch->running())
        return false;
    m_model->setWatch(nullptr);
    m_watch = std::move(watch);
    m_model->setWatch(m_watch.get());
    connect(m_watch.get(), &TrackedRunWatch::ended, this, &frmTrackedRunMonitor::refresh);
    // Polling comes from the timer; the ended signal adds one more refresh when the watch ends.
    m_tick->start();
    refresh();
    return true;
}

QString frmTrackedRunMonitor::stopText() const {
    // Called only from refresh() after m_watch has been checked; with no stop, the watch's fault
    // text is all there is, and it may be empty.
    const QList<WatchedStop> stops = m_watch->stops();
    if (stops.isEmpty())
        return m_watch->fault();
    const WatchedStop& last = stops.last();
    // number is 1-based: drawing 3 is drawings().at(2), and a number outside 1..size gives no
    // text.
    if (last.number < 1 || last.number > m_watch->drawings().size())
        return {};
    // A single timed-out stop on drawing 3 of session 2 that was not restarted reads "Stopped on
    // drawing 3 of session 2 (no progress within the time-out): " followed by the drawing's local
    // name.
    QString text = QStringLiteral("Stopped on drawing %1 of session %2 (%3)%4: %5")
                       .arg(last.number)
                       .arg(last.session)
                       .arg(causeText(last.cause),
                            last.restarted ? QStringLiteral(", went on after it") : QString(),
                            m_watch->drawings().at(last.number - 1).drawing.local);
    // With more than one stop the count comes first, and a fault goes on its own line above
    // everything.
    if (stops.size() > 1)
        text = QStringLiteral("%1 stops. ").arg(stops.size()) + text;
    if (!m_watch->fault().isEmpty())
        text = m_watch->fault() + QStringLiteral("\n") + text;
    return text;
}

void frmTrackedRunMonitor::refresh() {
    if (!m_watch) {
        m_summary->setText(QStringLiteral("No tracked run yet."));
        m_remaining->setText(QString());
        m_progress->setRange(0, 1);
        m_progress->setValue(0);
        updateButtons();
        return;
    }
    // Polled first, so everything below is read from the watch's latest files.
    m_watch->poll();
    const StageCounts counts = m_watch->counts();
    const int saved = counts.saved;
    const int total = int(m_watch->drawings().size());
    QString summary = stageSummary(counts);
    if (const qsizetype stops = m_watch->stops().size())
        summary += QStringLiteral(", %1 stopped").arg(stops);
    m_summary->setText(summary);
    m_progress->setRange(0, std::max(1, total));
    m_progress->setValue(saved);

    const QList<WatchedSession> sessions = m_watch->sessions();
    // The items are recreated only when the number of sessions changes; otherwise the lines are
    // rewritten in place, so the list keeps its selection.
    if (m_sessions->count() != sessions.size()) {
        m_sessions->clear();
        for (qsizetype k = 0; k < sessions.size(); ++k)
            m_sessions->addItem(QString());
    }
    // The time left is the longest estimate among running sessions: two sessions with 40 s and 95
    // s left give 95 s. Sessions without an estimate are skipped, and if none has one the label
    // says "estimating".
    std::optional<qint64> left;
    for (qsizetype k = 0; k < sessions.size(); ++k) {
        m_sessions->item(int(k))->setText(sessionText(sessions.at(k)));
        if (sessions.at(k).running && sessions.at(k).remainingMs)
            left = std::max(left.value_or(0), *sessions.at(k).remainingMs);
    }
    m_stop->setText(stopText());

    // Measured on the services' clock from the watch's start, like the model's open times.
    const qint64 elapsed = m_watch->startedAt().msecsTo(m_services.clock.now());
    if (!m_watch->running()) {
        // "Finished" only when every drawing was saved; any shortfall, a cancel included, reads
        // "Stopped".
        m_remaining->setText(saved == total ? QStringLiteral("Finished") : QStringLiteral("Stopped"));
        m_tick->stop();
    } else if (left) {
        m_remaining->setText(QStringLiteral("%1, about %2 left")
                                 .arg(ConsoleRunModel::durationText(elapsed), ConsoleRunModel::durationText(*left)));
    } else {
        m_remaining->setText(QStringLiteral("%1, estimating").arg(ConsoleRunModel::durationText(elapsed)));
    }
    m_model->refreshOpenTimes();
    updateButtons();
}

void frmTrackedRunMonitor::updateButtons() {
    const bool running = m_watch && m_watch->running();
    m_cancel->setEnabled(running);
    m_openProgress->setEnabled(bool(m_watch));
    // Skip is offered for a stop that was not restarted and whose session no longer runs; a stop
    // in session 2 while session 2 still runs does not count.
    bool canSkip = false;
    if (m_watch) {
        QSet<int> busy;
        for (const WatchedSession& s : m_watch->sessions())
            if (s.running)
                busy.insert(s.session);
        for (const WatchedStop& stop : m_watch->stops())
            canSkip = canSkip || (!stop.restarted && !busy.contains(stop.session));
    }
    m_skip->setEnabled(canSkip);
    // Reads the bar set by refresh(): Queue Rest needs a watch that has ended with fewer drawings
    // saved than its total.
    m_queueRest->setEnabled(m_watch && !running && m_progress->value() < m_progress->maximum());
}

void frmTrackedRunMonitor::skipAndContinue() {
    if (!m_watch)
        return;
    // Each session with a stop not yet restarted is restarted once, in ascending order, even if it
    // stopped several times.
    QList<int> sessions;
    for (const WatchedStop& stop : m_watch->stops())
        if (!stop.restarted && !sessions.contains(stop.session))
            sessions << stop.session;
    std::sort(sessions.begin(), sessions.end());
    for (int session : std::as_const(sessions))
        m_watch->skipAndContinue(session);
    // refresh() stopped the timer when the watch ended, so it starts again if the watch runs once
    // more.
    if (m_watch->running())
        m_tick->start();
    refresh();
}

} // namespace kestrune
