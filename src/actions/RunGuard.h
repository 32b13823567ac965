#pragma once

#include "actions/ActionInputs.h"
#include "actions/ActionOutcome.h"
#include "platform/RunLock.h"

#include <memory>

namespace kestrune {

/// The lock every run over the user's queue holds (Create && RUN, sessions, console runs,
/// printed commands), from the window and kestrune-cli alike: DATA/<user>-list.tmp.run.lock.
QString runLockPath(const AppEnvironment& env);

/// Takes the run lock. When another run holds it, or it cannot be made, says so in a box
/// (who holds it: program, process, machine, since when), sets `outcome` to RunBusy with
/// that sentence as its reason and returns null. Without a DATA folder a lock that holds
/// nothing is returned.
std::unique_ptr<RunLock> takeRunLock(const ActionServices& services, ActionOutcome& outcome);

} // namespace kestrune
