#include "actions/ConsoleAction.h"

#include "actions/CompileAction.h"
#include "actions/RunGuard.h"
#include "actions/SavedJob.h"
#include "script/ConsoleCommand.h"
#include "script/ConsoleReport.h"
#include "script/ConsolePlan.h"
#include "script/ConsoleRun.h"
#include "platform/CadPathMap.h"
#include "platform/NameCheck.h"
#include "platform/TextFile.h"

#include <QDateTime>
#include <QDir>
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

// The run's own inputs as a job, with the drawings at once and the time-out it runs with.
QString keepJob(const ActionInputs& inputs, const ConsolePlan& plan) {
    SavedJob job;
    job.kind = JobRunKind::Console;
    job.settings = inputs.settings;
    job.settings.setNumber(Key::ConsoleJobs, qint16(plan.jobsAtOnce));
    job.settings.setNumber(Key::ConsoleTimeout, qint16(plan.timeout.count() / 1000));
    job.userScript = inputs.userScript;
    job.drawings = inputs.drawings;
    const QString path = plan.folder + u'/' + QString::fromLatin1(kConsoleRunJob);
    const FileResult written = writeFileAtomically(path, jobBytes(job));
    if (!written.ok())
        return QStringLiteral("The run's job \"%1\" could not be written: %2").arg(printableName(path), written.detail);
    return {};
}

// The inputs a resume of `folder` goes on with: those it kept, over `inputs`.
std::optional<ActionInputs> resumeInputs(const QString& folder, const ActionInputs& inputs, QString& error) {
    const QString path = folder + u'/' + QString::fromLatin1(kConsoleRunJob);
    if (!QFileInfo::exists(path))
        return inputs;
    FileResult read;
    const std::optional<QByteArray> bytes = readWholeFile(path, &read);
    if (!bytes) {
        error = QStringLiteral("The run's job \"%1\" cannot be read: %2").arg(printableName(path), read.detail);
        return std::nullopt;
    }
    const JobRead job = readJob(*bytes, inputs.settings, folder);
    if (!job.ok()) {
        error = QStringLiteral("The run's job \"%1\" cannot be read: %2").arg(printableName(path), job.problems.first());
        return std::nullopt;
    }
    ActionInputs kept = inputs;
    kept.settings = job.job.settings;
    kept.userScript = job.job.userScript;
    return kept;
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
    if (overrides.keepJob) {
        if (const QString error = keepJob(inputs, p); !error.isEmpty()) {
            QDir(p.folder).removeRecursively();
            start.outcome.status = ActionStatus::NotPlanned;
            start.outcome.reason = error;
            return start;
        }
    }
    start.folder = p.folder;
    start.reportPath = p.reportPath();
    start.outcome.drawings = int(p.count());
    start.run = std::make_unique<ConsoleRun>(services.starter, p.program, p.jobs(), p.folder, p.reportPath(),
                                             p.jobsAtOnce, p.timeout);
    start.run->prepareEachWith([plan = std::move(p)](int index, ConsoleJob& job) {
        QString unmapped;
        job.arguments = plan.arguments(job.drawing, job.script, &unmapped).value_or(QStringList{});
        return unmapped.isEmpty() ? plan.writeScript(index) : unmapped;
    });
    start.run->holdRunLock(std::move(runLock));
    return start;
}

ConsoleStart resumeConsoleRun(const QString& folder, const ActionInputs& given, const ActionServices& services,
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
    QString keptFault;
    const std::optional<ActionInputs> kept = resumeInputs(folder, given, keptFault);
    if (!kept)
        return notPlanned(keptFault);
    const ActionInputs& inputs = *kept;
    FileResult read;
    std::optional<QList<ReportRow>> rows = readConsoleReport(start.reportPath, &read);
    if (!rows)
        return notPlanned(read.detail);
    // Under the run lock nothing else runs it: a drawing still "running" was left so.
    if (markInterrupted(*rows))
        (void)writeFileAtomically(start.reportPath, consoleReportBytes(*rows));

    // The drawings' own scripts and the console program as set now. A drawing the run never
    // started has no script yet (each is written at its start): it gets one made as the run
    // made them, from the user script and settings as they are now, with the run's own date
    // and time and its place in the run for $COUNTER$.
    QStringList drawings;
    drawings.reserve(rows->size());
    for (const ReportRow& row : *rows)
        drawings.append(row.drawing);
    const QString stamp = QFileInfo(folder).fileName().left(15);
    const QDateTime created = QDateTime::fromString(stamp, QStringLiteral("yyyyMMdd-HHmmss"));
    QList<ConsoleJob> jobs;
    QList<int> unwritten;
    int left = 0;
    for (qsizetype i = 0; i < rows->size(); ++i) {
        const ReportRow& row = rows->at(i);
        ConsoleJob job;
        job.drawing = row.drawing;
        job.log = folder + u'/' + row.log;
        job.script = folder + u'/' + row.log.chopped(row.log.endsWith(QStringLiteral(".log")) ? 4 : 0) +
                     QStringLiteral(".scr");
        if (row.outcome == outcomeText(ConsoleOutcome::Done)) {
            job.outcome = ConsoleOutcome::Done;
            job.exitStatus = row.exitStatus.isEmpty() ? std::nullopt : std::optional<int>(row.exitStatus.toInt());
            job.milliseconds = qint64(row.seconds.toDouble() * 1000.0);
        } else {
            if (!QFileInfo(job.script).isFile())
                unwritten.append(int(i));
            ++left;
        }
        jobs.append(std::move(job));
    }
    const bool makeScripts = !unwritten.isEmpty();
    if (makeScripts && inputs.userScript.isEmpty()) {
        const ConsoleJob& first = jobs.at(unwritten.first());
        return notPlanned(QStringLiteral("The script %1 of drawing %2 is not in the run folder, and the user "
                                         "script to make it from is empty.")
                              .arg(first.script, printableName(first.drawing)));
    }
    // Every drawing left, and its script, must have its place in the map before anything starts.
    if (const CadPathMap::Parsed map = CadPathMap::parse(inputs.settings.text(Key::CADPathMap)); map.map) {
        for (const ConsoleJob& job : jobs) {
            if (job.outcome == ConsoleOutcome::Done)
                continue;
            for (const QString& path : {job.drawing, job.script})
                if (!map.map->toCad(path))
                    return notPlanned(map.map->unmappedReason(path));
        }
    }
    // Without scripts to make, one drawing left stands for all: the plan only checks the program
    // and what the CAD path map does with a drawing.
    QString standIn = drawings.value(0, QStringLiteral("x"));
    for (const ConsoleJob& job : jobs)
        if (job.outcome != ConsoleOutcome::Done) {
            standIn = job.drawing;
            break;
        }
    ConsolePlanResult checked = planConsoleRun(
        inputs.settings, makeScripts ? drawings : QStringList{standIn},
        makeScripts ? inputs.userScript : QStringLiteral("x"), services.env, services.user, services.clock, false,
        true, inputs.locale, created);
    if (!checked.plan) {
        if (inputs.settings.text(Key::ConsoleEXE).isEmpty())
            face.settingNeeded(NeededSetting::ConsoleExe);
        return notPlanned(checked.error);
    }
    start.outcome.drawings = left;
    if (left == 0)
        return start;
    ConsolePlan& p = *checked.plan;
    p.folder = folder;
    start.run = std::make_unique<ConsoleRun>(services.starter, p.program, jobs, folder, start.reportPath,
                                             overrides.jobsAtOnce.value_or(p.jobsAtOnce),
                                             overrides.timeoutSeconds
                                                 ? std::chrono::milliseconds(*overrides.timeoutSeconds * 1000)
                                                 : p.timeout);
    // Scripts the run left are the drawings' own and stay as they are.
    start.run->prepareEachWith([plan = std::move(p), makeScripts](int index, ConsoleJob& job) {
        QString unmapped;
        job.arguments = plan.arguments(job.drawing, job.script, &unmapped).value_or(QStringList{});
        if (!unmapped.isEmpty())
            return unmapped;
        if (!makeScripts || QFileInfo(job.script).isFile())
            return QString();
        return plan.writeScript(index);
    });
    start.run->holdRunLock(std::move(runLock));
    return start;
}

ConsoleCommands consoleCommandLines(const ActionInputs& inputs, const ActionServices& services,
                                    IActionFace& face, const std::function<bool(const QString&)>& print) {
    ConsoleCommands commands;
    std::unique_ptr<RunLock> runLock;
    const ConsolePlanResult planned = plan(inputs, services, face, true, commands.outcome, runLock);
    if (!planned.plan)
        return commands;
    const ConsolePlan& p = *planned.plan;
    commands.folder = p.folder;
    // One drawing at a time: its script is on the disk before its line is printed, and
    // neither is kept once printed.
    for (qsizetype i = 0; i < p.count(); ++i) {
        const QString error = p.writeScript(i);
        if (!error.isEmpty()) {
            commands.outcome.status = ActionStatus::NotPlanned;
            commands.outcome.reason = error;
            return commands;
        }
        if (!print(PosixCommandLine(p.program, p.job(i).arguments))) {
            commands.outcome.status = ActionStatus::NotPlanned;
            commands.outcome.reason =
                QStringLiteral("Standard output failed at command line %1 of %2; no more scripts were written.")
                    .arg(i + 1)
                    .arg(p.count());
            return commands;
        }
        ++commands.outcome.drawings;
    }
    return commands;
}

} // namespace kestrune
