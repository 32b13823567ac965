/*
 * Starts the CAD program on freshly compiled batch scripts, one program per script. It first needs
 * a non-empty executable setting, then compiles through the window's hooks: the multi-session hook
 * when more than one session is set and that hook exists, otherwise the single compile followed by
 * scriptPath. Only after that are the executable and the script switch tested and every script
 * path translated through the CAD path map. Programs are started last, in script order. Setup
 * problems show the setup box and open the options window; map problems show an alert.
 */
#include "script/CreateAndRun.h"

#include "platform/CadPathMap.h"
#include "script/BatchCompile.h"
#include "script/CommandLine.h"
#include "script/Starters.h"

namespace kestrune {

namespace {
// Shared ending for setup problems: the setup box first, then the options window when the hook is
// set, and the caller's outcome passed through unchanged.
CreateAndRunOutcome setupIssue(const CreateAndRunHooks& hooks, IMessageBoxes& boxes,
                               CreateAndRunOutcome outcome) {
    boxes.ok(launchTexts::kSetupTitle, launchTexts::kSetupText);
    if (hooks.showOptions)
        hooks.showOptions();
    return outcome;
}
} // namespace

CreateAndRunOutcome CreateAndRun(const Settings& settings, const CreateAndRunHooks& hooks,
                                 IProgramStarter& starter, IMessageBoxes& boxes, PathStyle style) {
    // Tested before compiling, so an empty executable compiles nothing.
    if (settings.text(Key::AutoCADEXE).isEmpty())
        return setupIssue(hooks, boxes, CreateAndRunOutcome::NoExecutable);

    if (hooks.setCompletionFirstParagraph)
        hooks.setCompletionFirstParagraph(launchTexts::kRunFirstParagraph);
    const int sessions = sessionsOf(settings);
    QStringList scripts;
    // A multi-session compile reports failure with an empty list. Without the hook, one script is
    // written even when more sessions are set.
    if (sessions > 1 && hooks.compileSessions) {
        scripts = hooks.compileSessions(sessions);
        if (scripts.isEmpty())
            return CreateAndRunOutcome::CompileFailed;
    } else {
        if (!hooks.compile())
            return CreateAndRunOutcome::CompileFailed;
        scripts << hooks.scriptPath();
    }

    const QString executable = settings.text(Key::AutoCADEXE);
    // A record that never held the key (an empty text) starts as it always did.
    const QString stored = settings.text(Key::ScriptSwitch);
    const QString scriptSwitch = stored.isEmpty() ? QStringLiteral("/b") : stored;
    // Unlike the empty test, this comes after the compile, so InvalidExecutable means the script
    // was written but not started.
    if (!IsValidExecutable(executable, style) || !ScriptSwitchAccepted(scriptSwitch))
        return setupIssue(hooks, boxes, CreateAndRunOutcome::InvalidExecutable);

    // Every script must have its place in the map before the first CAD program starts.
    const CadPathMap::Parsed map = CadPathMap::parse(settings.text(Key::CADPathMap));
    if (!map.map) {
        boxes.ok(compiletexts::kAlertTitle, map.error);
        return CreateAndRunOutcome::ScriptUnmapped;
    }
    QStringList cadScripts;
    // Every path is mapped before any start, so one unmapped script stops the whole run with
    // nothing started.
    for (const QString& script : scripts) {
        const std::optional<QString> cad = map.map->toCad(script);
        if (!cad) {
            boxes.ok(compiletexts::kAlertTitle, QStringLiteral("The CAD program was not started.\r\n") +
                                                    map.map->unmappedReason(script));
            return CreateAndRunOutcome::ScriptUnmapped;
        }
        cadScripts << *cad;
    }

    const QString switches = settings.text(Key::Switches);
    for (qsizetype k = 0; k < cadScripts.size(); ++k) {
        const QString line = BuildAutoCADCommandLine(executable, switches, cadScripts.at(k), scriptSwitch);
        // A failure on the first script is StartFailed. A later failure is PartlyStarted: earlier
        // programs keep running and later scripts are not tried. Example: with three scripts, a
        // failure at k = 1 leaves one program running.
        if (RunCommandLine(starter, boxes, line, style) != StartResult::Started)
            return k == 0 ? CreateAndRunOutcome::StartFailed : CreateAndRunOutcome::PartlyStarted;
    }
    return CreateAndRunOutcome::Started;
}

} // namespace kestrune
