#pragma once

#include "settings/AppEnvironment.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramStarter.h"

#include <functional>
#include <QString>

namespace kestrune {

class Settings;

/// "&Reset" and "&Edit" of " Reset AutoCAD System Variables": AutoCAD started on the shipped
/// repair script DATA/reset.scr, or that script opened for editing.
class ResetSystemVariables {
  public:
    enum class Outcome {
        SetupIssue, ///< AutoCADEXE empty or not a program: "Setup Issue", options window asked for
        Started,
        StartFailed, ///< the starter could not start it ("Oops" when not found)
    };

    /// DATA/reset.scr in the program directory.
    static QString scriptPath(const AppEnvironment& env);

    /// The executable in quotes, one blank, "/b" and the script in quotes. The switches are
    /// left out: the repair run must not load the profile or drawing a batch asked for.
    static QString commandLine(const QString& executable, const QString& script,
                               const QString& scriptSwitch = QStringLiteral("/b"));

    /// Reset: starts AutoCAD on the reset script, which need not exist (AutoCAD reports it).
    /// The script switch and the CAD path map of the settings apply as for Create && RUN.
    static Outcome reset(const Settings& settings, const AppEnvironment& env, IProgramStarter& starter,
                         IMessageBoxes& boxes, const std::function<void()>& showOptions);

    /// Edit: the reset script in the configured text editor; with none set, the same box
    /// and options window as "&View Previous Batch Script".
    static void edit(const Settings& settings, const AppEnvironment& env, IProgramStarter& starter,
                     IMessageBoxes& boxes, const std::function<void()>& showOptions);
};

} // namespace kestrune
