#include "actions/ConsoleAction.h"

#include "actions/CompileAction.h"
#include "script/ConsoleCommand.h"
#include "script/ConsolePlan.h"
#include "script/ConsoleRun.h"

namespace kestrune {

namespace {

ConsolePlanResult plan(const ActionInputs& inputs, const ActionServices& services, IActionFace& face,
                       bool forOtherMachines, ActionOutcome& outcome) {
    ConsolePlanResult planned;
    if (inputs.drawings.isEmpty()) {
        outcome.status = ActionStatus::EmptyQueue;
        return planned;
    }
    if (inputs.userScript.isEmpty()) {
        outcome.status = ActionStatus::EmptyScript;
        return planned;
    }
    showSyntaxWarnings(inputs, services);
    planned = planConsoleRun(inputs.settings, inputs.drawings, inputs.userScript, services.env, services.user,
                             services.clock, true, !forOtherMachines, inputs.locale);
    if (!planned.plan) {
        if (inputs.settings.text(Key::ConsoleEXE).isEmpty())
            face.settingNeeded(NeededSetting::ConsoleExe);
        outcome.status = ActionStatus::NotPlanned;
        outcome.reason = planned.error;
    }
    return planned;
}

} // namespace

ConsoleStart prepareConsoleRun(const ActionInputs& inputs, const ActionServices& services, IActionFace& face,
                               const ConsoleOverrides& overrides) {
    ConsoleStart start;
    ConsolePlanResult planned = plan(inputs, services, face, false, start.outcome);
    if (!planned.plan)
        return start;
    ConsolePlan& p = *planned.plan;
    if (overrides.jobsAtOnce)
        p.jobsAtOnce = *overrides.jobsAtOnce;
    if (overrides.timeoutSeconds)
        p.timeout = std::chrono::seconds(*overrides.timeoutSeconds);
    start.folder = p.folder;
    start.reportPath = p.reportPath();
    start.outcome.drawings = int(p.jobs.size());
    start.run = std::make_unique<ConsoleRun>(services.starter, p.program, p.jobs, p.folder, p.reportPath(),
                                             p.jobsAtOnce, p.timeout);
    return start;
}

ConsoleCommands consoleCommandLines(const ActionInputs& inputs, const ActionServices& services,
                                    IActionFace& face) {
    ConsoleCommands commands;
    const ConsolePlanResult planned = plan(inputs, services, face, true, commands.outcome);
    if (!planned.plan)
        return commands;
    commands.folder = planned.plan->folder;
    commands.outcome.drawings = int(planned.plan->jobs.size());
    for (const ConsoleJob& job : planned.plan->jobs)
        commands.commandLines << PosixCommandLine(planned.plan->program, job.arguments);
    return commands;
}

} // namespace kestrune
