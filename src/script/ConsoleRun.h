#pragma once

#include "platform/ProgramStarter.h"
#include "platform/RunLock.h"
#include "script/ConsoleJob.h"

#include <chrono>
#include <functional>
#include <optional>
#include <QElapsedTimer>
#include <map>
#include <memory>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

namespace kestrune {

/// Runs the console program once per drawing, a number of drawings at once, and keeps each
/// drawing's outcome. Every program is started through the program starter as a watched
/// process (directly with its argument list, never through a shell, in a process group of its
/// own), with the run folder as its working folder and its output going to the drawing's log. A program that outlives the time-out, or that
/// runs when the run is cancelled, is asked to end (SIGTERM to its group) and ended a few
/// seconds later if it has not (SIGKILL); whatever it started goes with it. Needs a running
/// event loop; everything happens on the thread that owns the object.
class ConsoleRun : public QObject {
    Q_OBJECT
  public:
    /// `jobsAtOnce` below 1 counts as 1; a zero (or negative) `timeout` lets a program run as long as
    /// it takes. `reportPath` receives report.csv when the run starts, at most every
    /// kReportInterval while it runs, when it stops, and when the object goes mid-run.
    ConsoleRun(IProgramStarter& starter, QString program, QList<ConsoleJob> jobs, QString workingFolder,
               QString reportPath, int jobsAtOnce, std::chrono::milliseconds timeout, QObject* parent = nullptr);
    /// Ends every program still running, at once, and waits for it; their drawings are
    /// cancelled in the report.
    ~ConsoleRun() override;

    /// Starts the waiting drawings, in queue order. Nothing happens while the run is running.
    void start();
    /// Ends the running programs (their drawings become cancelled) and starts no more; the
    /// drawings not yet started stay waiting.
    void cancel();
    /// Makes the failed and timed-out drawings waiting again and starts them. False (nothing
    /// done) while the run is running or when there is none.
    bool rerunFailed();

    bool isRunning() const { return !m_running.empty() || m_active; }
    const QList<ConsoleJob>& jobs() const { return m_jobs; }
    /// The drawing's job with the time it has been running so far.
    ConsoleJob jobNow(int index) const;
    int count(ConsoleOutcome outcome) const;
    /// The failed and timed-out drawings, in queue order.
    QStringList failedDrawings() const;
    /// A guess at the time left: the mean time of the drawings that ended, times the rounds
    /// of `jobsAtOnce` drawings still to go. Nothing until a drawing has ended.
    std::optional<qint64> remainingMilliseconds() const;
    QString reportPath() const { return m_reportPath; }
    /// Writes report.csv now; false when it could not be written.
    bool writeReport() const;
    /// Why the last write of report.csv failed; empty when it was written.
    QString reportError() const { return m_reportError; }

    /// Makes drawing `index` ready just before its program starts: writes its script and
    /// fills job.arguments; returns empty when ready, else why not (the drawing then fails
    /// without a start, the reason in its log). With a preparer set, the arguments are
    /// dropped again when a drawing ends, and the script of a drawing that ended done is
    /// removed; those of the others stay for the user to look at.
    using Preparer = std::function<QString(int index, ConsoleJob& job)>;
    void prepareEachWith(Preparer prepare) { m_prepare = std::move(prepare); }

    /// The run holds `lock` while drawings run and lets it go when nothing runs any more;
    /// start() and rerunFailed() take it again from its path, and do nothing while another
    /// run holds it (lockRefusal() then says who).
    void holdRunLock(std::unique_ptr<RunLock> lock);
    QString lockRefusal() const { return m_lockRefusal; }

    /// How long an ended program has between SIGTERM and SIGKILL.
    static constexpr std::chrono::milliseconds kGrace{3000};
    static constexpr std::chrono::milliseconds kReportInterval{1000};

  signals:
    void jobChanged(int index);
    /// Nothing runs any more: every drawing ended, or the run was cancelled.
    void finished();

  private:
    struct Running {
        int index = 0;
        std::unique_ptr<IWatchedProcess> process;
        QElapsedTimer clock;
        QTimer* deadline = nullptr;
        QTimer* killTimer = nullptr;
        std::optional<ConsoleOutcome> endAs; ///< set once we asked it to end
    };

    void run(const QList<int>& indices);
    bool lockForRun();
    void startMore();
    void startOne(int index);
    void failUnstarted(int index, const QString& reason);
    void endProcess(IWatchedProcess* process, ConsoleOutcome as);
    void onFinished(IWatchedProcess* process, std::optional<int> exitStatus);
    void onStartFailed(IWatchedProcess* process, const QString& reason);
    void settle(IWatchedProcess* process, ConsoleOutcome outcome, std::optional<int> exitStatus);
    void stopIfIdle();

    IProgramStarter& m_starter;
    QString m_program;
    QList<ConsoleJob> m_jobs;
    QString m_workingFolder;
    QString m_reportPath;
    int m_jobsAtOnce;
    std::chrono::milliseconds m_timeout;
    QList<int> m_pending; ///< indices still to start, in order
    qsizetype m_next = 0; ///< the next of m_pending to start
    std::map<IWatchedProcess*, Running> m_running;
    bool m_active = false;
    bool m_cancelled = false;
    bool m_starting = false;
    QTimer m_reportTimer;
    mutable QString m_reportError;
    std::unique_ptr<RunLock> m_lock;
    QString m_lockPath;
    QString m_lockRefusal;
    Preparer m_prepare;
};

} // namespace kestrune
