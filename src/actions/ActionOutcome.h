#pragma once

#include <QString>
#include <QStringList>

namespace kestrune {

/// How an action ended. Every failure but the refusals has shown its described box already.
enum class ActionStatus {
    Done,
    EmptyQueue,        ///< refused: no drawing is queued; nothing written, nothing started
    EmptyScript,       ///< refused: the user script is empty; nothing written, nothing started
    AllLeftOut,        ///< the queue check or the read-only check left out every drawing
    CompileFailed,     ///< the batch script could not be written; nothing started
    NoExecutable,      ///< AutoCADEXE is empty: "Setup Issue", nothing compiled
    InvalidExecutable, ///< the script was written, the executable test failed: "Setup Issue"
    ScriptUnmapped,    ///< the script was written, but the CAD path map has no place for it
    StartFailed,       ///< the CAD program did not start
    PartlyStarted,     ///< several sessions: some started, then a start failed (the rest not tried)
    NotPlanned,        ///< a console run could not be prepared; `reason` says why
    RunBusy,           ///< another run of the queue holds the run lock; `reason` names it
};

struct ActionOutcome {
    ActionStatus status = ActionStatus::Done;
    QStringList scripts; ///< the batch scripts written, in session order
    int drawings = 0;    ///< the drawings written into them
    QString reason;      ///< for NotPlanned and RunBusy: one sentence for the user
    QString runFolder;   ///< a tracked run (TrackProgress): its folder, with drawings.txt

    bool done() const { return status == ActionStatus::Done; }
};

/// The sentence for a refusal (EmptyQueue, EmptyScript); empty for any other status.
QString refusalText(ActionStatus status);

} // namespace kestrune
