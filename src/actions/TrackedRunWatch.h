#pragma once

#include "actions/ActionFace.h"
#include "actions/ActionInputs.h"
#include "actions/ActionOutcome.h"
#include "platform/PathStyle.h"
#include "script/RunProgress.h"

#include <memory>
#include <optional>
#include <QDateTime>
#include <QObject>

namespace kestrune {

/// What an unattended tracked run does when a CAD program shows no progress or ends early.
/// Read from the settings (Startup DrawingTimeOut, GoOnAfterStop, GoOnRestarts); the CLI may
/// override them for one run.
struct WatchRules {
    int drawingTimeOutSeconds = 0; ///< 0: none. A CAD program that shows no new progress line for this long is ended.
    bool goOnAfterStop = false;    ///< after a stop, start the CAD program again on the drawings after the one it stopped on
    int restartLimit = 0;          ///< at most this many such restarts over the whole watched run

    static WatchRules of(const Settings& settings);
};

enum class StopCause {
    Ended,    ///< the CAD program ended before its session's last drawing was saved
    TimedOut, ///< ended by the watcher: no progress for drawingTimeOutSeconds
    Cancelled ///< ended on the user's word (cancel(), Ctrl+C)
};

/// A CAD program that stopped before its session was done.
/// "ended", "timed out", "cancelled": as stops.txt and the terminal write it.
QString stopCauseText(StopCause cause);

struct WatchedStop {
    int number = 0;  ///< the drawing it stopped on, in the first run's numbering (the first not saved of its session)
    int session = 1; ///< the session of the first run, from 1
    StopCause cause = StopCause::Ended;
    QDateTime at;
    bool restarted = false; ///< the drawings after it were started again (go on, or skipAndContinue)
};

/// One drawing of the watched run, in the first run's numbering.
struct WatchedDrawing {
    RunDrawing drawing;
    DrawingStage stage = DrawingStage::Waiting;
    QDateTime openedAt; ///< when the watcher first saw its "opened" line; invalid before
    QDateTime savedAt;  ///< when it first saw "saved"/"done"; invalid before
    bool stopped = false; ///< a CAD program stopped on it
};

/// One session of the first run, with the restarts that went on with it.
struct WatchedSession {
    int session = 1;
    bool running = false; ///< a CAD program of this session is running now
    int saved = 0;        ///< its drawings saved (or done)
    int total = 0;        ///< its drawings
    qint64 elapsedMs = 0; ///< from its first start to now, or to its end
    std::optional<qint64> remainingMs; ///< estimate from the mean time per saved drawing; none before the first
};

struct WatchedProgram;

/// A tracked Create && RUN (or sessions run, or a resume) followed to its end: one object for the
/// window's run monitor and `kestrune-cli run --track`. It starts the run (createAndRun with Track
/// progress on, each CAD program a watched process), reads what the progress files gain, ends a CAD
/// program that shows no progress past the time-out, and after a stop goes on with the drawings after
/// the one it stopped on when the rules say so. The record of the whole watched run, restarts
/// included, stays in the first run's folder.
class TrackedRunWatch : public QObject {
    Q_OBJECT
  public:
    TrackedRunWatch(ActionInputs inputs, const ActionServices& services, IActionFace& face, WatchRules rules,
                    PathStyle style = hostPathStyle());
    ~TrackedRunWatch() override;

    /// The face and boxes of the restarts that go on by themselves after a stop (go on after a
    /// stop): nobody may be there to answer. Unset: those the watch was made with.
    /// skipAndContinue() is the user's own word and uses those the watch was made with.
    void setRestartFace(IActionFace& face, IMessageBoxes& boxes);

    /// Create && RUN with Track progress on. Not Done/PartlyStarted: nothing is watched.
    ActionOutcome start();
    /// Reads new progress lines, applies the time-out, notices CAD programs that ended and goes
    /// on after stops. Called by the face's timer (every 200 ms or so); cheap when nothing changed.
    void poll();
    /// Asks every CAD program still running to end (StopCause::Cancelled); no restart follows.
    void cancel();

    bool running() const;
    QString runFolder() const;          ///< the first run's folder
    QStringList runFolders() const;     ///< the first and each restart's, in start order
    QString fault() const;              ///< a damaged or foreign progress file: shown, never trusted
    const QList<WatchedDrawing>& drawings() const;
    QList<WatchedSession> sessions() const;
    QList<WatchedStop> stops() const;
    QDateTime startedAt() const;
    /// How many drawings are at each stage now, kept as lines come (no pass over them all).
    StageCounts counts() const;

    /// The drawings not saved (or done), in number order: "Queue the Rest".
    QStringList notSaved() const;
    /// "Skip and Continue": the drawings after the one `session` stopped on, started once each as a
    /// new tracked run watched by this object. Refused (status not Done) while that session runs,
    /// when it did not stop, or when they were started already.
    ActionOutcome skipAndContinue(int session);

    /// How long a CAD program asked to end (time-out, cancel) has before it is killed.
    static constexpr int kKillDelaySeconds = 5;

  signals:
    /// Each progress line as it is read, in the first run's numbering (also one that changes
    /// no stage, as a second "opened").
    void progressLine(int number, kestrune::DrawingStage stage);
    void drawingChanged(int number); ///< its stage changed (number from 1)
    void stopped(const WatchedStop& stop);
    void restarted(const QString& runFolder, int drawings);
    void faultFound(const QString& fault);
    void ended(); ///< no CAD program of the run is running and no restart is due

  private:
    void readNew(WatchedProgram& program, const QDateTime& now);
    void settle(WatchedProgram& program, const QDateTime& now);
    ActionOutcome goOn(int stopIndex, bool byItself);
    void writeRecord();
    void noteFault(const QString& fault);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace kestrune
