/*
 * Turns an action's status into the one sentence shown for a refusal: the empty queue, the empty
 * user script and a queue with every drawing left out each get their own text, and every other
 * status gets an empty string.
 */
#include "actions/ActionOutcome.h"

namespace kestrune {

QString refusalText(ActionStatus status) {
    switch (status) {
    case ActionStatus::EmptyQueue:
        return QStringLiteral("The drawing queue is empty: there is nothing to compile or run.");
    case ActionStatus::EmptyScript:
        return QStringLiteral("The user script is empty: there is nothing to run on the drawings.");
    case ActionStatus::AllLeftOut:
        return QStringLiteral("Every queued drawing was left out: there is nothing to compile or run.");
    // Each remaining status is listed by name rather than under a default, so it falls through to
    // the empty return.
    case ActionStatus::Done:
    case ActionStatus::CompileFailed:
    case ActionStatus::NoExecutable:
    case ActionStatus::InvalidExecutable:
    case ActionStatus::ScriptUnmapped:
    case ActionStatus::StartFailed:
    case ActionStatus::PartlyStarted:
    case ActionStatus::NotPlanned:
    case ActionStatus::RunBusy:
        break;
    }
    return {};
}

} // namespace kestrune
