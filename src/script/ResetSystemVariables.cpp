/*
 * Starts the CAD program on the reset script in the data directory, or opens that script in the
 * configured text editor. reset tests the executable and the script switch (an empty stored switch
 * means "/b") and maps the script path through the CAD path map. Only then does it build a command
 * line without the user's switches and hand it to the starter. Setup problems show the setup box
 * and open the options window.
 */
#include "script/ResetSystemVariables.h"

#include "settings/Settings.h"
#include "platform/CadPathMap.h"
#include "script/BatchCompile.h"
#include "script/CommandLine.h"
#include "script/Starters.h"

namespace kestrune {

QString ResetSystemVariables::scriptPath(const AppEnvironment& env) {
    // The file name is appended directly, with no separator added between it and dataDir().
    return env.dataDir() + QStringLiteral("reset.scr");
}

QString ResetSystemVariables::commandLine(const QString& executable, const QString& script,
                                          const QString& scriptSwitch) {
    // An empty switches text keeps the batch switches out of the repair run.
    return BuildAutoCADCommandLine(executable, QString(), script, scriptSwitch);
}

ResetSystemVariables::Outcome ResetSystemVariables::reset(const Settings& settings, const AppEnvironment& env,
                                                          IProgramStarter& starter, IMessageBoxes& boxes,
                                                          const std::function<void()>& showOptions) {
    const QString executable = settings.text(Key::AutoCADEXE);
    // There is no separate empty test here: whatever IsValidExecutable refuses ends as SetupIssue.
    if (!IsValidExecutable(executable, env.style)) {
        boxes.ok(launchTexts::kSetupTitle, launchTexts::kSetupText);
        if (showOptions)
            showOptions();
        return Outcome::SetupIssue;
    }
    const QString stored = settings.text(Key::ScriptSwitch);
    const QString scriptSwitch = stored.isEmpty() ? QStringLiteral("/b") : stored;
    if (!ScriptSwitchAccepted(scriptSwitch)) {
        boxes.ok(launchTexts::kSetupTitle, launchTexts::kSetupText);
        if (showOptions)
            showOptions();
        return Outcome::SetupIssue;
    }
    const CadPathMap::Parsed map = CadPathMap::parse(settings.text(Key::CADPathMap));
    // When the map text does not parse, there is no script path, and the box shows the parse error
    // instead of an unmapped reason.
    const std::optional<QString> script = map.map ? map.map->toCad(scriptPath(env)) : std::nullopt;
    if (!script) {
        boxes.ok(kAlertTitle, QStringLiteral("The CAD program was not started.\r\n") +
                                  (map.map ? map.map->unmappedReason(scriptPath(env)) : map.error));
        // An unmapped script is reported as StartFailed; no separate outcome exists for it here.
        return Outcome::StartFailed;
    }
    return RunCommandLine(starter, boxes, commandLine(executable, *script, scriptSwitch), env.style) ==
                   StartResult::Started
               ? Outcome::Started
               : Outcome::StartFailed;
}

void ResetSystemVariables::edit(const Settings& settings, const AppEnvironment& env, IProgramStarter& starter,
                                IMessageBoxes& boxes, const std::function<void()>& showOptions) {
    // Delegates to the same viewer as the previous batch script, so a missing editor gets that
    // function's box and options window.
    ViewBatchScript(starter, boxes, settings.text(Key::TextEditor), scriptPath(env), showOptions, env.style);
}

} // namespace kestrune
