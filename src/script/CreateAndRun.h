#pragma once

#include "settings/Settings.h"
#include "platform/MessageBoxes.h"
#include "platform/PathStyle.h"
#include "platform/ProgramStarter.h"

#include <functional>
#include <QString>

namespace kestrune {

/// What "Create && &RUN Batch Script" needs from the main window.
struct CreateAndRunHooks {
    /// Replaces the first paragraph of the completion window.
    std::function<void(const QString& text)> setCompletionFirstParagraph;
    /// The compile with all its effects (completion window, minimizing, ...); true when the
    /// batch script was written. It has reported its own failures when it returns false.
    std::function<bool()> compile;
    /// The batch script path at the moment of the start (SCROutputPath).
    std::function<QString()> scriptPath;
    /// Opens the options window, not modal.
    std::function<void()> showOptions;
    /// With `Sessions` above 1: the compile of the queue dealt into that many scripts, with
    /// the same effects as `compile`; the paths written, none when it failed (and reported
    /// its failure). Unset means one session whatever the setting says.
    std::function<QStringList(int sessions)> compileSessions;
};

enum class CreateAndRunOutcome {
    NoExecutable,      ///< AutoCADEXE empty: "Setup Issue", nothing compiled
    CompileFailed,     ///< the script could not be written: the CAD program is not started
    InvalidExecutable, ///< the script was written, the executable test failed: "Setup Issue"
    Started,           ///< the CAD program was started on the script
    StartFailed,       ///< the start itself failed (not found: "Oops")
    ScriptUnmapped,    ///< the script was written, but the CAD path map has no place for it
    PartlyStarted,     ///< several sessions: some started, then a start failed (the rest not tried)
};

/// Compiles the batch script and starts AutoCAD on it. A compile that could not write the
/// script does not start AutoCAD: it would run an earlier batch, or nothing at all.
/// `AutoCADEXE` and `Switches` are read from `settings` when they are needed. With `Sessions`
/// above 1 one CAD program is started per script written. The script path after the script
/// switch (`ScriptSwitch`, "/b" or "-b") goes through the CAD path map; no CAD program is
/// started unless every script has its place there.
CreateAndRunOutcome CreateAndRun(const Settings& settings, const CreateAndRunHooks& hooks,
                                 IProgramStarter& starter, IMessageBoxes& boxes,
                                 PathStyle style = hostPathStyle());

} // namespace kestrune
