#include "actions/ConsoleAction.h"

#include "actions/CompileAction.h"
#include "actions/RunGuard.h"
#include "script/ConsoleCommand.h"
#include "script/ConsoleReport.h"
#include "script/ConsolePlan.h"
#include "script/ConsoleRun.h"
#include "platform/NameCheck.h"

#include <QFileInfo>

namespace kestrune {

namespace {

ConsolePlanResult plan(const ActionInputs& inputs, const ActionServices& services, IActionFace& face,
                       bool forOtherMachines, ActionOutcome& outcome, std::unique_ptr<RunLock>& runLock) {
    ConsolePlanResult planned;
    if (inputs.drawings.isEmpty()) {
        outcome.status = ActionStatus::EmptyQueue;
        return planned;
    }
    if (inputs.userScript.isEmpty()) {
        outcome.status = ActionStatus::EmptyScript;
        return planned;
    }
    // Taken before the run folder is written: a second run of the queue would start every
    // drawing again while the first one's programs still have it open.
    runLock = takeRunLock(services, outcome);
    if (!runLock)
        return planned;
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
    std::unique_ptr<RunLock> runLock;
    ConsolePlanResult planned = plan(inputs, services, face, false, start.outcome, runLock);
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
    start.run->holdRunLock(std::move(runLock));
    return start;
}

ConsoleStart resumeConsoleRun(const QString& folder, const ActionInputs& inputs, const ActionServices& services,
                              IActionFace& face, const ConsoleOverrides& overrides) {
    ConsoleStart start;
    std::unique_ptr<RunLock> runLock = takeRunLock(services, start.outcome);
    if (!runLock)
        return start;
    start.folder = folder;
    start.reportPath = folder + QStringLiteral("/report.csv");
    auto notPlanned = [&](const QString& reason) {
        start.outcome.status = ActionStatus::NotPlanned;
        start.outcome.reason = reason;
        return std::move(start);
    };
    FileResult read;
    std::optional<QList<ReportRow>> rows = readConsoleReport(start.reportPath, &read);
    if (!rows)
        return notPlanned(read.detail);
    // Under the run lock nothing else runs it: a drawing still "running" was left so.
    if (markInterrupted(*rows))
        (void)writeFileAtomically(start.reportPath, consoleReportBytes(*rows));

    // The drawings' own scripts and the console program as set now.
    ActionInputs one = inputs;
    one.drawings = QStringList{rows->isEmpty() ? QStringLiteral("x") : rows->first().drawing};
    one.userScript = QStringLiteral("x");
    const ConsolePlanResult checked = planConsoleRun(inputs.settings, one.drawings, one.userScript, services.env,
                                                     services.user, services.clock, false, true, inputs.locale);
    if (!checked.plan) {
        if (inputs.settings.text(Key::ConsoleEXE).isEmpty())
            face.settingNeeded(NeededSetting::ConsoleExe);
        return notPlanned(checked.error);
    }
    QList<ConsoleJob> jobs;
    int left = 0;
    for (const ReportRow& row : *rows) {
        ConsoleJob job;
        job.drawing = row.drawing;
        job.log = folder + u'/' + row.log;
        job.script = folder + u'/' + row.log.chopped(row.log.endsWith(QStringLiteral(".log")) ? 4 : 0) +
                     QStringLiteral(".scr");
        job.arguments = ConsoleArguments(inputs.settings.text(Key::ConsoleArgs), job.drawing, job.script);
        if (row.outcome == outcomeText(ConsoleOutcome::Done)) {
            job.outcome = ConsoleOutcome::Done;
            job.exitStatus = row.exitStatus.isEmpty() ? std::nullopt : std::optional<int>(row.exitStatus.toInt());
            job.milliseconds = qint64(row.seconds.toDouble() * 1000.0);
        } else {
            if (!QFileInfo(job.script).isFile())
                return notPlanned(QStringLiteral("The script %1 of drawing %2 is gone from the run folder.")
                                      .arg(job.script, printableName(job.drawing)));
            ++left;
        }
        jobs.append(std::move(job));
    }
    start.outcome.drawings = left;
    if (left == 0)
        return start;
    const ConsolePlan& p = *checked.plan;
    start.run = std::make_unique<ConsoleRun>(services.starter, p.program, jobs, folder, start.reportPath,
                                             overrides.jobsAtOnce.value_or(p.jobsAtOnce),
                                             overrides.timeoutSeconds
                                                 ? std::chrono::milliseconds(*overrides.timeoutSeconds * 1000)
                                                 : p.timeout);
    start.run->holdRunLock(std::move(runLock));
    return start;
}

ConsoleCommands consoleCommandLines(const ActionInputs& inputs, const ActionServices& services,
                                    IActionFace& face) {
    ConsoleCommands commands;
    std::unique_ptr<RunLock> runLock;
    const ConsolePlanResult planned = plan(inputs, services, face, true, commands.outcome, runLock);
    if (!planned.plan)
        return commands;
    commands.folder = planned.plan->folder;
    commands.outcome.drawings = int(planned.plan->jobs.size());
    for (const ConsoleJob& job : planned.plan->jobs)
        commands.commandLines << PosixCommandLine(planned.plan->program, job.arguments);
    return commands;
}

} // namespace kestrune
