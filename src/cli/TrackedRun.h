#pragma once

#include "actions/TrackedRunWatch.h"
#include "CliContext.h"

#include <functional>
#include <optional>

namespace kestrune::cli {

class CliActionFace;

/// `run --track` and the resume of a tracked run: Create && RUN of `inputs` with Track
/// progress on for this run, followed by a TrackedRunWatch with `rules`: a line per progress
/// line as the progress files grow ("57 opened /path", the time it was seen first), a
/// "stopped:" line for each CAD program that stopped early and a "restarted:" line for each
/// restart, until no CAD program is left, then a summary. Exit status: 0 every drawing saved
/// (or done), 1 not started or the progress is damaged, 3 some drawings not saved (listed on
/// standard output, with the stops). `releaseLock` lets go of the store's lock once the CAD
/// programs are started.
int startTrackedRun(CliContext& ctx, ActionInputs& inputs, CliActionFace& face, const QString& command,
                    const WatchRules& rules, std::function<void()> releaseLock);

class CommandArguments;

/// The tracked run options of `run` and `runs resume`: --time-out and --go-on / --restarts over
/// the stored rules. Nothing (with the usage error shown) when one is not a number.
void addWatchOptions(CommandArguments& line);
std::optional<WatchRules> watchRulesOf(CommandArguments& line, const Settings& settings);
/// Whether any of them was given.
bool watchOptionsGiven(const CommandArguments& line);

} // namespace kestrune::cli
