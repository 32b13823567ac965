#include "actions/CompileAction.h"

#include "platform/MessageBoxes.h"
#include "queue/QueueChecks.h"
#include "script/BatchCompile.h"
#include "script/CompileRun.h"

namespace kestrune {

void showSyntaxWarnings(const ActionInputs& inputs, const ActionServices& services) {
    warnBeforeCompile(inputs.settings, inputs.userScript, services.boxes);
}

ActionOutcome compileQueue(const ActionInputs& inputs, const ActionServices& services, IActionFace& face,
                           const CompileTarget& target) {
    // A script without drawings, or drawings without a script, would start the CAD program
    // on nothing and count a run that did nothing.
    if (inputs.drawings.isEmpty())
        return {ActionStatus::EmptyQueue};
    if (inputs.userScript.isEmpty())
        return {ActionStatus::EmptyScript};

    showSyntaxWarnings(inputs, services);
    QStringList drawings = inputs.drawings;
    if (inputs.settings.flag(Key::VerifyFiles)) {
        const QStringList problems = VerifyQueueFiles(drawings);
        if (!problems.isEmpty())
            drawings = face.reviewQueueProblems(drawings, problems);
        if (drawings.isEmpty())
            return {ActionStatus::EmptyQueue};
    }

    const QString path = target.path ? *target.path : scrOutputPath(inputs.settings);
    const SaveMode mode = saveModeOf(inputs.settings);
    CompileOutcome outcome;
    QStringList written;
    face.busy(true);
    if (target.sessions > 1) {
        const SessionsOutcome dealt =
            compileSessionScripts(inputs.settings, drawings, inputs.userScript, mode, path, target.sessions,
                                  services.env, services.user, services.clock, inputs.locale);
        outcome = dealt.outcome;
        if (dealt.written())
            written = dealt.paths;
    } else {
        outcome = compileBatchScript(inputs.settings, drawings, inputs.userScript, mode, path, services.env,
                                     services.user, services.clock, inputs.locale);
        if (outcome.written())
            written = QStringList{outcome.path};
    }
    face.busy(false);
    if (!outcome.written()) {
        reportCompileOutcome(outcome, services.boxes,
                             [&face] { face.settingNeeded(NeededSetting::ScriptLocation); });
        return {ActionStatus::CompileFailed};
    }

    CompileReport report;
    report.kind = target.kind;
    report.scripts = written;
    report.drawings = outcome.drawingsWritten;
    report.totalsAddition = countsTowardTotals(mode) ? outcome.drawingsWritten : 0;
    face.compiled(report);
    return {ActionStatus::Done, written, outcome.drawingsWritten, {}};
}

} // namespace kestrune
