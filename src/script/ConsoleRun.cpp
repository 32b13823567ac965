/*
 * Runs one program per waiting drawing, at most m_jobsAtOnce at a time, and keeps each drawing's
 * outcome and report.csv up to date. start() and rerunFailed() take the run lock and hand a list
 * of indices to run(), and startMore() starts them through startOne() while slots are free. Every
 * started process is kept in m_running, keyed by its pointer, until settle() removes it; the
 * finished and failed-to-start signals and the deadline all lead there, through onFinished,
 * onStartFailed or endProcess. settle() records the outcome, asks for a delayed report, starts
 * more and calls stopIfIdle(), which writes the last report, gives up the lock and emits
 * finished() once nothing runs or waits.
 */
#include "script/ConsoleRun.h"

#include "platform/TextFile.h"

#include <algorithm>
#include <QFile>
#include <QTimer>

namespace kestrune {

ConsoleRun::ConsoleRun(IProgramStarter& starter, QString program, QList<ConsoleJob> jobs, QString workingFolder,
                       QString reportPath, int jobsAtOnce, std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), m_starter(starter), m_program(std::move(program)), m_jobs(std::move(jobs)),
      m_workingFolder(std::move(workingFolder)), m_reportPath(std::move(reportPath)),
      m_jobsAtOnce(std::max(1, jobsAtOnce)), m_timeout(timeout) {
    // Single shot: settle() and failUnstarted() start it only when it is idle, so the report is
    // written at most once per kReportInterval however many drawings end.
    m_reportTimer.setSingleShot(true);
    m_reportTimer.setInterval(kReportInterval);
    connect(&m_reportTimer, &QTimer::timeout, this, [this] { writeReport(); });
}

ConsoleRun::~ConsoleRun() {
    // Each drawing still running is stored as cancelled with its elapsed time; after m_running is
    // cleared jobNow() can no longer find the live clock, so the time must be saved here.
    for (auto& [process, running] : m_running) {
        running.process->killAndWait(5000);
        ConsoleJob& job = m_jobs[running.index];
        job.outcome = ConsoleOutcome::Cancelled;
        job.milliseconds = running.clock.elapsed();
    }
    m_running.clear();
    // The monitor closed, or the program ends, in the middle of a run: the report says how
    // far it got.
    if (m_active)
        writeReport();
}

void ConsoleRun::holdRunLock(std::unique_ptr<RunLock> lock) {
    // The path is kept so that lockForRun() can take the lock again after stopIfIdle() has let it
    // go.
    m_lockPath = lock ? lock->path() : QString();
    m_lock = std::move(lock);
}

bool ConsoleRun::lockForRun() {
    m_lockRefusal.clear();
    // No path means runs are not locked; a lock still held (as the first one handed in is) is used
    // as it is.
    if (m_lockPath.isEmpty() || (m_lock && m_lock->isHeld()))
        return true;
    auto lock = std::make_unique<RunLock>(m_lockPath);
    if (!lock->isHeld()) {
        // The refusal text is kept for lockRefusal() and start() does nothing.
        m_lockRefusal = lock->errorText();
        return false;
    }
    m_lock = std::move(lock);
    return true;
}

void ConsoleRun::start() {
    if (isRunning() || !lockForRun())
        return;
    QList<int> waiting;
    // Only drawings that are Waiting, in index order; cancelled, failed and done drawings are left
    // as they are.
    for (int i = 0; i < m_jobs.size(); ++i)
        if (m_jobs.at(i).outcome == ConsoleOutcome::Waiting)
            waiting.append(i);
    run(waiting);
}

void ConsoleRun::run(const QList<int>& indices) {
    m_pending = indices;
    m_next = 0;
    m_cancelled = false;
    // Set before startMore() so that stopIfIdle() can end the run; with an empty list it ends at
    // once, writing the report and emitting finished().
    m_active = true;
    startMore();
    // Written after the first starts, so the report shows which drawings are running.
    writeReport();
    stopIfIdle();
}

void ConsoleRun::cancel() {
    if (!isRunning())
        return;
    // Set first so that the settle() of each ended program starts nothing further.
    m_cancelled = true;
    QList<IWatchedProcess*> processes;
    // The pointers are copied first because settling a process erases it from m_running, which
    // would break a loop over the map itself.
    for (const auto& entry : m_running)
        processes.append(entry.first);
    for (IWatchedProcess* process : processes)
        endProcess(process, ConsoleOutcome::Cancelled);
    // Usually returns at once because the programs are still ending; the last settle() finishes
    // the run.
    stopIfIdle();
}

bool ConsoleRun::rerunFailed() {
    if (isRunning() || !lockForRun())
        return false;
    QList<int> failed;
    for (int i = 0; i < m_jobs.size(); ++i) {
        ConsoleJob& job = m_jobs[i];
        if (!isFailure(job.outcome))
            continue;
        // Each reset drawing is announced at once, so the table shows it waiting before any start.
        job.outcome = ConsoleOutcome::Waiting;
        job.exitStatus.reset();
        job.milliseconds = 0;
        failed.append(i);
        emit jobChanged(i);
    }
    if (failed.isEmpty())
        return false;
    // Only these: the cancelled drawings and those never started keep waiting for Start.
    run(failed);
    return true;
}

ConsoleJob ConsoleRun::jobNow(int index) const {
    ConsoleJob job = m_jobs.at(index);
    if (job.outcome == ConsoleOutcome::Running)
        for (const auto& [process, running] : m_running)
            if (running.index == index)
                job.milliseconds = running.clock.elapsed();
    return job;
}

int ConsoleRun::count(ConsoleOutcome outcome) const {
    return int(std::count_if(m_jobs.begin(), m_jobs.end(),
                             [outcome](const ConsoleJob& job) { return job.outcome == outcome; }));
}

QStringList ConsoleRun::failedDrawings() const {
    QStringList drawings;
    for (const ConsoleJob& job : m_jobs)
        if (isFailure(job.outcome))
            drawings << job.drawing;
    return drawings;
}

std::optional<qint64> ConsoleRun::remainingMilliseconds() const {
    qint64 total = 0;
    qint64 ended = 0;
    // Drawings still waiting or running; cancelled ones count neither as ended nor as left.
    qint64 left = 0;
    for (const ConsoleJob& job : m_jobs) {
        switch (job.outcome) {
        case ConsoleOutcome::Done:
        case ConsoleOutcome::Failed:
        case ConsoleOutcome::TimedOut:
            total += job.milliseconds;
            ++ended;
            break;
        case ConsoleOutcome::Waiting:
        case ConsoleOutcome::Running:
            ++left;
            break;
        case ConsoleOutcome::Cancelled:
            break;
        }
    }
    if (ended == 0)
        return std::nullopt;
    // Rounds up: 5 drawings left with 2 at once make 3 rounds. With 4 ended in 40000 ms in all,
    // the guess is 10000 × 3 = 30000 ms.
    const qint64 rounds = (left + m_jobsAtOnce - 1) / m_jobsAtOnce;
    return total / ended * rounds;
}

bool ConsoleRun::writeReport() const {
    QList<ConsoleJob> now;
    now.reserve(m_jobs.size());
    // jobNow() gives the running drawings their time so far rather than the 0 stored at their
    // start.
    for (int i = 0; i < m_jobs.size(); ++i)
        now.append(jobNow(i));
    const FileResult written = writeFileAtomically(m_reportPath, ConsoleReportCsv(now));
    // m_reportError is mutable so that this const method can record the result.
    m_reportError = written.ok() ? QString() : written.detail;
    return written.ok();
}

void ConsoleRun::startMore() {
    // A program that cannot be started is settled inside start(), which asks for more; the
    // loop already on the stack takes care of that, so a long queue of such drawings does not
    // nest one call per drawing.
    if (m_starting)
        return;
    m_starting = true;
    // m_next moves on before startOne(), so a nested call through a failed start never starts the
    // same drawing twice.
    while (!m_cancelled && qsizetype(m_running.size()) < m_jobsAtOnce && m_next < m_pending.size())
        startOne(m_pending.at(m_next++));
    m_starting = false;
}

void ConsoleRun::failUnstarted(int index, const QString& reason) {
    ConsoleJob& job = m_jobs[index];
    // The log is truncated, so it holds only the reason, and the drawing takes 0 ms since nothing
    // was run.
    QFile log(job.log);
    if (log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        log.write(encodeText(QStringLiteral("Could not start %1: %2\r\n").arg(m_program, reason)));
    job.outcome = ConsoleOutcome::Failed;
    job.exitStatus.reset();
    job.milliseconds = 0;
    job.arguments.clear();
    emit jobChanged(index);
    // No startMore() here: this runs inside the startMore() loop, which goes on to the next
    // drawing.
    if (!m_reportTimer.isActive())
        m_reportTimer.start();
}

void ConsoleRun::startOne(int index) {
    ConsoleJob& job = m_jobs[index];
    if (m_prepare) {
        // A non-empty reason fails the drawing without starting any program.
        const QString reason = m_prepare(index, job);
        if (!reason.isEmpty()) {
            failUnstarted(index, reason);
            return;
        }
    }
    std::unique_ptr<IWatchedProcess> owned =
        m_starter.watched({m_program, job.arguments, m_workingFolder, job.log});
    IWatchedProcess* process = owned.get();
    Running running;
    running.index = index;
    running.process = std::move(owned);
    if (m_timeout.count() > 0) {
        // Parented to the process, so the timer is deleted along with it.
        running.deadline = new QTimer(process);
        running.deadline->setSingleShot(true);
        // A coarse timer may fire a little early; the time-out is a promise to the user.
        running.deadline->setTimerType(Qt::PreciseTimer);
        running.deadline->setInterval(m_timeout);
        connect(running.deadline, &QTimer::timeout, this,
                [this, process] { endProcess(process, ConsoleOutcome::TimedOut); });
    }
    connect(process, &IWatchedProcess::finished, this,
            [this, process](std::optional<int> exitStatus) { onFinished(process, exitStatus); });
    connect(process, &IWatchedProcess::failedToStart, this,
            [this, process](const QString& reason) { onStartFailed(process, reason); });
    job.outcome = ConsoleOutcome::Running;
    job.exitStatus.reset();
    job.milliseconds = 0;
    running.clock.start();
    // Entered before start() so that onStartFailed(), if it fires during start(), finds the entry
    // and settles it.
    m_running.emplace(process, std::move(running));
    process->start();
    // A start that failed has already been settled (and reported) by onStartFailed.
    auto it = m_running.find(process);
    if (it == m_running.end())
        return;
    // The deadline starts only once the program has started, so the time-out counts from the
    // start.
    if (it->second.deadline)
        it->second.deadline->start();
    emit jobChanged(index);
}

void ConsoleRun::endProcess(IWatchedProcess* process, ConsoleOutcome as) {
    auto it = m_running.find(process);
    // A process already being ended keeps its first reason and kill timer: a time-out after a
    // cancel changes nothing.
    if (it == m_running.end() || it->second.endAs)
        return;
    Running& running = it->second;
    // Recorded so that onFinished() reports TimedOut or Cancelled, not the exit status.
    running.endAs = as;
    if (running.deadline)
        running.deadline->stop();
    process->terminate();
    running.killTimer = new QTimer(process);
    running.killTimer->setSingleShot(true);
    // The process is the context object, so this connection goes away when the process is deleted.
    connect(running.killTimer, &QTimer::timeout, process, [process] { process->kill(); });
    running.killTimer->start(kGrace);
}

void ConsoleRun::onFinished(IWatchedProcess* process, std::optional<int> exitStatus) {
    auto it = m_running.find(process);
    if (it == m_running.end())
        return;
    // A program that was ended keeps the outcome it was ended as, together with whatever exit
    // status it gave.
    if (it->second.endAs)
        settle(process, *it->second.endAs, exitStatus);
    else if (!exitStatus)
        settle(process, ConsoleOutcome::Failed, std::nullopt);
    else
        settle(process, *exitStatus == 0 ? ConsoleOutcome::Done : ConsoleOutcome::Failed, exitStatus);
}

void ConsoleRun::onStartFailed(IWatchedProcess* process, const QString& reason) {
    auto it = m_running.find(process);
    if (it == m_running.end())
        return;
    QFile log(m_jobs.at(it->second.index).log);
    // Appended, so whatever the log already holds stays before the reason.
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(encodeText(QStringLiteral("Could not start %1: %2\r\n").arg(m_program, reason)));
    settle(process, ConsoleOutcome::Failed, std::nullopt);
}

void ConsoleRun::settle(IWatchedProcess* process, ConsoleOutcome outcome, std::optional<int> exitStatus) {
    // Callers have already found the process in m_running; the lookup here is not checked.
    auto it = m_running.find(process);
    // Moved out before erase so that the timers and the process owner survive the removal.
    Running running = std::move(it->second);
    m_running.erase(it);
    if (running.deadline)
        running.deadline->stop();
    if (running.killTimer)
        running.killTimer->stop();
    ConsoleJob& job = m_jobs[running.index];
    job.outcome = outcome;
    job.exitStatus = exitStatus;
    job.milliseconds = running.clock.elapsed();
    if (m_prepare) {
        // Written for this start only: a long run keeps no more than the drawings running, and
        // the scripts of the drawings that did not end done stay to be looked at or rerun.
        job.arguments.clear();
        if (outcome == ConsoleOutcome::Done)
            QFile::remove(job.script);
    }
    // Later signals from this process no longer reach the run.
    process->disconnect(this);
    // Not deleted here: this may run inside one of its own signals.
    running.process.release()->deleteLater();
    emit jobChanged(running.index);
    // The report follows the run, at most once a second, so that a run that is killed, or
    // a machine that goes down, still leaves one that is nearly up to date.
    if (!m_reportTimer.isActive())
        m_reportTimer.start();
    // Frees a slot for the next pending drawing before deciding whether the run has ended.
    startMore();
    stopIfIdle();
}

void ConsoleRun::stopIfIdle() {
    // Does nothing while startMore() is still looping, so a run is not ended halfway through
    // filling its slots.
    if (!m_active || m_starting || !m_running.empty())
        return;
    // An uncancelled run with drawings still to start goes on; a cancelled one ends even though
    // some stay waiting.
    if (!m_cancelled && m_next < m_pending.size())
        return;
    // The pending report write is replaced by this final one.
    m_active = false;
    m_reportTimer.stop();
    writeReport();
    if (m_lock)
        m_lock->release();
    // The lock is dropped so another run can take it; lockForRun() takes it again from m_lockPath.
    m_lock.reset();
    emit finished();
}

} // namespace kestrune
