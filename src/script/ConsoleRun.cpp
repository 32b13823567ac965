#include "script/ConsoleRun.h"

#include "platform/TextFile.h"

#include <algorithm>
#include <QFile>
#include <QProcess>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace kestrune {

namespace {

// The whole group: a console program under Wine, or one that starts helpers, must not leave
// them running when it is ended.
void signalGroup(qint64 pid, bool hard) {
#ifdef Q_OS_UNIX
    if (pid > 0)
        ::kill(-pid_t(pid), hard ? SIGKILL : SIGTERM);
#else
    Q_UNUSED(pid);
    Q_UNUSED(hard);
#endif
}

} // namespace

ConsoleRun::ConsoleRun(QString program, QList<ConsoleJob> jobs, QString workingFolder, QString reportPath,
                       int jobsAtOnce, std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), m_program(std::move(program)), m_jobs(std::move(jobs)),
      m_workingFolder(std::move(workingFolder)), m_reportPath(std::move(reportPath)),
      m_jobsAtOnce(std::max(1, jobsAtOnce)), m_timeout(timeout) {
    m_reportTimer.setSingleShot(true);
    m_reportTimer.setInterval(kReportInterval);
    connect(&m_reportTimer, &QTimer::timeout, this, [this] { writeReport(); });
}

ConsoleRun::~ConsoleRun() {
    const QList<QProcess*> processes = m_running.keys();
    for (QProcess* process : processes) {
        const Running running = m_running.take(process);
        process->disconnect(this);
        signalGroup(running.pid, true);
        process->kill();
        process->waitForFinished(5000);
        delete process;
        ConsoleJob& job = m_jobs[running.index];
        job.outcome = ConsoleOutcome::Cancelled;
        job.milliseconds = running.clock.elapsed();
    }
    // The monitor closed, or the program ends, in the middle of a run: the report says how
    // far it got.
    if (m_active)
        writeReport();
}

void ConsoleRun::start() {
    if (isRunning())
        return;
    QList<int> waiting;
    for (int i = 0; i < m_jobs.size(); ++i)
        if (m_jobs.at(i).outcome == ConsoleOutcome::Waiting)
            waiting.append(i);
    run(waiting);
}

void ConsoleRun::run(const QList<int>& indices) {
    m_pending = indices;
    m_next = 0;
    m_cancelled = false;
    m_active = true;
    startMore();
    writeReport();
    stopIfIdle();
}

void ConsoleRun::cancel() {
    if (!isRunning())
        return;
    m_cancelled = true;
    const QList<QProcess*> processes = m_running.keys();
    for (QProcess* process : processes)
        endProcess(process, ConsoleOutcome::Cancelled);
    stopIfIdle();
}

bool ConsoleRun::rerunFailed() {
    if (isRunning())
        return false;
    QList<int> failed;
    for (int i = 0; i < m_jobs.size(); ++i) {
        ConsoleJob& job = m_jobs[i];
        if (!isFailure(job.outcome))
            continue;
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
        for (const Running& running : m_running)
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
    const qint64 rounds = (left + m_jobsAtOnce - 1) / m_jobsAtOnce;
    return total / ended * rounds;
}

bool ConsoleRun::writeReport() const {
    QList<ConsoleJob> now;
    now.reserve(m_jobs.size());
    for (int i = 0; i < m_jobs.size(); ++i)
        now.append(jobNow(i));
    return writeFileAtomically(m_reportPath, ConsoleReportCsv(now)).ok();
}

void ConsoleRun::startMore() {
    // A program that cannot be started is settled inside start(), which asks for more; the
    // loop already on the stack takes care of that, so a long queue of such drawings does not
    // nest one call per drawing.
    if (m_starting)
        return;
    m_starting = true;
    while (!m_cancelled && m_running.size() < m_jobsAtOnce && m_next < m_pending.size())
        startOne(m_pending.at(m_next++));
    m_starting = false;
}

void ConsoleRun::startOne(int index) {
    ConsoleJob& job = m_jobs[index];
    auto* process = new QProcess(this);
    process->setProgram(m_program);
    process->setArguments(job.arguments);
    process->setWorkingDirectory(m_workingFolder);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(job.log, QIODevice::Truncate);
#ifdef Q_OS_UNIX
    // A group of its own, so that ending it ends whatever it started. On Linux it also dies
    // with us: were we killed outright, nobody would end it or read its outcome.
    const pid_t us = ::getpid();
    process->setChildProcessModifier([us] {
        ::setpgid(0, 0);
#ifdef Q_OS_LINUX
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != us)
            ::_exit(127);
#else
        Q_UNUSED(us);
#endif
    });
#endif
    Running running;
    running.index = index;
    if (m_timeout.count() > 0) {
        running.deadline = new QTimer(process);
        running.deadline->setSingleShot(true);
        // A coarse timer may fire a little early; the time-out is a promise to the user.
        running.deadline->setTimerType(Qt::PreciseTimer);
        running.deadline->setInterval(m_timeout);
        connect(running.deadline, &QTimer::timeout, this,
                [this, process] { endProcess(process, ConsoleOutcome::TimedOut); });
    }
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        onFinished(process, exitCode, status == QProcess::CrashExit);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            onStartFailed(process);
    });
    job.outcome = ConsoleOutcome::Running;
    job.exitStatus.reset();
    job.milliseconds = 0;
    running.clock.start();
    m_running.insert(process, running);
    process->start();
    // A start that failed has already been settled (and reported) by onStartFailed.
    auto it = m_running.find(process);
    if (it == m_running.end())
        return;
    it->pid = process->processId();
    if (it->deadline)
        it->deadline->start();
    emit jobChanged(index);
}

void ConsoleRun::endProcess(QProcess* process, ConsoleOutcome as) {
    auto it = m_running.find(process);
    if (it == m_running.end() || it->endAs)
        return;
    it->endAs = as;
    if (it->deadline)
        it->deadline->stop();
    signalGroup(it->pid, false);
    process->terminate();
    it->killTimer = new QTimer(process);
    it->killTimer->setSingleShot(true);
    const qint64 pid = it->pid;
    connect(it->killTimer, &QTimer::timeout, this, [process, pid] {
        signalGroup(pid, true);
        process->kill();
    });
    it->killTimer->start(kGrace);
}

void ConsoleRun::onFinished(QProcess* process, int exitCode, bool crashed) {
    auto it = m_running.find(process);
    if (it == m_running.end())
        return;
    // Helpers it left behind go with it.
    signalGroup(it->pid, true);
    if (it->endAs)
        settle(process, *it->endAs, crashed ? std::nullopt : std::optional<int>(exitCode));
    else if (crashed)
        settle(process, ConsoleOutcome::Failed, std::nullopt);
    else
        settle(process, exitCode == 0 ? ConsoleOutcome::Done : ConsoleOutcome::Failed, exitCode);
}

void ConsoleRun::onStartFailed(QProcess* process) {
    if (!m_running.contains(process))
        return;
    const QString reason = process->errorString();
    QFile log(m_jobs.at(m_running.value(process).index).log);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(encodeText(QStringLiteral("Could not start %1: %2\r\n").arg(m_program, reason)));
    settle(process, ConsoleOutcome::Failed, std::nullopt);
}

void ConsoleRun::settle(QProcess* process, ConsoleOutcome outcome, std::optional<int> exitStatus) {
    const Running running = m_running.take(process);
    if (running.deadline)
        running.deadline->stop();
    if (running.killTimer)
        running.killTimer->stop();
    ConsoleJob& job = m_jobs[running.index];
    job.outcome = outcome;
    job.exitStatus = exitStatus;
    job.milliseconds = running.clock.elapsed();
    process->disconnect(this);
    process->deleteLater();
    emit jobChanged(running.index);
    // The report follows the run, at most once a second, so that a run that is killed, or
    // a machine that goes down, still leaves one that is nearly up to date.
    if (!m_reportTimer.isActive())
        m_reportTimer.start();
    startMore();
    stopIfIdle();
}

void ConsoleRun::stopIfIdle() {
    if (!m_active || m_starting || !m_running.isEmpty())
        return;
    if (!m_cancelled && m_next < m_pending.size())
        return;
    m_active = false;
    m_reportTimer.stop();
    writeReport();
    emit finished();
}

} // namespace kestrune
