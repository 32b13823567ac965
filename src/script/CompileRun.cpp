/*
 * Runs the compile shared by the window and the command line. warnBeforeCompile shows the syntax
 * warnings, and callers run their own queue check after it. The two compile functions then turn
 * the settings into tag values and compile inputs, and hand them to the whole-script writer or the
 * per-session writer.
 */
#include "script/CompileRun.h"

#include "script/ScriptSyntax.h"
#include "script/TagExpansion.h"
#include "settings/Settings.h"

namespace kestrune {

void warnBeforeCompile(const Settings& settings, const QString& userScript, IMessageBoxes& boxes) {
    showScriptSyntaxWarnings(syntaxInputsFromSettings(settings, userScript), boxes);
}

CompileOutcome compileBatchScript(const Settings& settings, const QStringList& drawings,
                                  const QString& userScript, SaveMode mode, const QString& path,
                                  const AppEnvironment& env, const IUserInfo& user, const IClock& clock,
                                  const QLocale& locale, const ProgressTarget& progress,
                                  const std::function<bool()>& beforeReplace) {
    const TagContext tags = tagContextFromSettings(settings, env, user, clock, locale);
    // clock.now() is taken once here as the compile time of the inputs.
    CompileInputs inputs = compileInputsFromSettings(settings, drawings, userScript, tags, clock.now());
    // These three are set after compileInputsFromSettings has filled the inputs, so the caller's
    // arguments are what the writer sees.
    inputs.Mode = mode;
    inputs.Progress = progress;
    inputs.BeforeReplace = beforeReplace;
    return writeBatchScript(path, inputs);
}

SessionsOutcome compileSessionScripts(const Settings& settings, const QStringList& drawings,
                                      const QString& userScript, SaveMode mode, const QString& path,
                                      int sessions, const AppEnvironment& env, const IUserInfo& user,
                                      const IClock& clock, const QLocale& locale,
                                      const ProgressTarget& progress,
                                      const std::function<bool()>& beforeReplace) {
    const TagContext tags = tagContextFromSettings(settings, env, user, clock, locale);
    CompileInputs inputs = compileInputsFromSettings(settings, drawings, userScript, tags, clock.now());
    inputs.Mode = mode;
    inputs.Progress = progress;
    inputs.BeforeReplace = beforeReplace;
    // The inputs are built exactly as in compileBatchScript; a change to one must be made in both
    // for the two outputs to agree.
    return writeSessionScripts(path, inputs, sessions);
}

} // namespace kestrune
