#include "actions/CreateAndRunAction.h"

#include "actions/CompileAction.h"
#include "actions/RunGuard.h"
#include "platform/CadPathMap.h"
#include "platform/MessageBoxes.h"
#include "platform/Clock.h"
#include "script/BatchCompile.h"
#include "script/CommandLine.h"
#include "script/ConsolePlan.h"
#include "script/Starters.h"
#include "settings/AppEnvironment.h"

#include <QDir>

namespace kestrune {

namespace {

ActionOutcome setupIssue(const ActionServices& services, IActionFace& face, ActionOutcome outcome) {
    services.boxes.ok(launchTexts::kSetupTitle, launchTexts::kSetupText);
    face.settingNeeded(NeededSetting::AutoCADExe);
    return outcome;
}

} // namespace

ActionOutcome createAndRun(const ActionInputs& inputs, const ActionServices& services, IActionFace& face,
                           PathStyle style) {
    if (inputs.drawings.isEmpty())
        return ActionOutcome{ActionStatus::EmptyQueue, {}, 0, {}};
    if (inputs.userScript.isEmpty())
        return ActionOutcome{ActionStatus::EmptyScript, {}, 0, {}};
    const Settings& settings = inputs.settings;
    if (settings.text(Key::AutoCADEXE).isEmpty())
        return setupIssue(services, face, ActionOutcome{ActionStatus::NoExecutable, {}, 0, {}});
    // Held from the compile to the last start: a second run would rewrite the scripts the
    // first one's CAD programs are about to read.
    ActionOutcome busy;
    const std::unique_ptr<RunLock> runLock = takeRunLock(services, busy);
    if (!runLock)
        return busy;

    CompileTarget target;
    target.sessions = sessionsOf(settings);
    target.kind = CompileKind::CreateAndRun;
    if (settings.flag(Key::TrackProgress)) {
        // The folder is there before the compile: the scripts name the progress files in it.
        const QString runs = QDir::cleanPath(services.env.dataDir()) + QStringLiteral("/runs/");
        const std::optional<QString> folder =
            claimRunFolder(runs, services.clock.now().toString(QStringLiteral("yyyyMMdd-HHmmss")), true);
        if (!folder) {
            services.boxes.ok(kAlertTitle,
                              QStringLiteral("The CAD program was not started: no run folder could be made in "
                                             "\"%1\" for its progress (Track progress).")
                                  .arg(runs));
            return ActionOutcome{ActionStatus::CompileFailed, {}, 0, {}};
        }
        target.runFolder = *folder;
    }
    ActionOutcome compiled = compileQueue(inputs, services, face, target);
    compiled.runFolder = target.runFolder;
    // A tracked run that started no CAD program leaves no folder: it would be listed, and
    // resumed, as a run that stopped before its first drawing.
    auto notStarted = [](ActionOutcome outcome) {
        if (!outcome.runFolder.isEmpty()) {
            QDir(outcome.runFolder).removeRecursively();
            outcome.runFolder.clear();
        }
        return outcome;
    };
    if (!compiled.done())
        return notStarted(compiled);

    const QString executable = settings.text(Key::AutoCADEXE);
    // A record that never held the key (an empty text) starts as it always did.
    const QString stored = settings.text(Key::ScriptSwitch);
    const QString scriptSwitch = stored.isEmpty() ? QStringLiteral("/b") : stored;
    if (!IsValidExecutable(executable, style) || !ScriptSwitchAccepted(scriptSwitch)) {
        compiled.status = ActionStatus::InvalidExecutable;
        return notStarted(setupIssue(services, face, compiled));
    }

    // Every script must have its place in the map before the first CAD program starts.
    const CadPathMap::Parsed map = CadPathMap::parse(settings.text(Key::CADPathMap));
    if (!map.map) {
        services.boxes.ok(kAlertTitle, map.error);
        compiled.status = ActionStatus::ScriptUnmapped;
        return notStarted(compiled);
    }
    QStringList cadScripts;
    for (const QString& script : compiled.scripts) {
        const std::optional<QString> cad = map.map->toCad(script);
        if (!cad) {
            services.boxes.ok(kAlertTitle, QStringLiteral("The CAD program was not started.\r\n") +
                                                              map.map->unmappedReason(script));
            compiled.status = ActionStatus::ScriptUnmapped;
            return notStarted(compiled);
        }
        cadScripts << *cad;
    }

    const QString switches = settings.text(Key::Switches);
    for (qsizetype k = 0; k < cadScripts.size(); ++k) {
        const QString line = BuildAutoCADCommandLine(executable, switches, cadScripts.at(k), scriptSwitch);
        if (RunCommandLine(services.starter, services.boxes, line, style) != StartResult::Started) {
            compiled.status = k == 0 ? ActionStatus::StartFailed : ActionStatus::PartlyStarted;
            return k == 0 ? notStarted(compiled) : compiled;
        }
    }
    return compiled;
}

} // namespace kestrune
