#pragma once

#include "actions/ActionFace.h"
#include "actions/ActionInputs.h"
#include "actions/ActionOutcome.h"

#include <functional>
#include <memory>
#include <optional>

namespace kestrune {

class ConsoleRun;

/// What a console run may take from its caller instead of the settings.
struct ConsoleOverrides {
    std::optional<int> jobsAtOnce;
    std::optional<int> timeoutSeconds; ///< 0: no time-out
    /// The inputs are not the stored ones (a saved job, or a CAD program picked for this run
    /// only): the run folder keeps them as the job file kConsoleRunJob, the drawings at once
    /// and time-out of the run in it, so that a resume goes on with what the run ran on.
    bool keepJob = false;
};

/// The job a console run kept in its folder, when it kept one.
inline constexpr const char* kConsoleRunJob = "job.kjob";

/// A console run made ready: its drawings' scripts are written, nothing runs yet.
struct ConsoleStart {
    ActionOutcome outcome;
    std::unique_ptr<ConsoleRun> run; ///< set when the outcome is done
    QString folder;                  ///< DATA/runs/<date-time>
    QString reportPath;
};

/// "&Run in Console..." and `kestrune-cli run --console`: an empty queue or user script is
/// refused, the syntax warnings are shown, every drawing's script is written into a new run
/// folder and the run is returned, not started. A console program that is not set tells the
/// face (ConsoleExe) before the outcome says why.
ConsoleStart prepareConsoleRun(const ActionInputs& inputs, const ActionServices& services, IActionFace& face,
                               const ConsoleOverrides& overrides = {});

/// `kestrune-cli runs resume`: the console run of `folder` (DATA/runs/<name>) goes on in that
/// folder with the drawings its report does not call done, each once, with their own
/// scripts and the console settings of `inputs`; a folder that kept its job (keepJob) takes
/// the job's settings and user script over those of `inputs`. Under the run lock, as every
/// run. A run with nothing left is done without a run; a folder without a readable report,
/// with a kept job that cannot be read, or with a path the CAD path map has no place for is
/// NotPlanned.
ConsoleStart resumeConsoleRun(const QString& folder, const ActionInputs& inputs, const ActionServices& services,
                              IActionFace& face, const ConsoleOverrides& overrides = {});

/// What consoleCommandLines did.
struct ConsoleCommands {
    ActionOutcome outcome; ///< drawings: the lines printed
    QString folder;        ///< where the scripts were written
};

/// `kestrune-cli run --console --print-commands`: as prepareConsoleRun, but the console
/// program need not exist here (it runs on other machines) and nothing is started. Drawing by
/// drawing, its script is written and then its command line (quoted for a POSIX shell) is
/// handed to `print`, so every line names a script that is there; nothing of either is kept.
/// A `print` that returns false (the output failed) stops it, NotPlanned.
ConsoleCommands consoleCommandLines(const ActionInputs& inputs, const ActionServices& services,
                                    IActionFace& face, const std::function<bool(const QString&)>& print);

} // namespace kestrune
