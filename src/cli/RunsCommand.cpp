#include "actions/ConsoleAction.h"
#include "actions/RunGuard.h"
#include "CliActionFace.h"
#include "CliContext.h"
#include "CommandArguments.h"
#include "ConsoleRunCommand.h"
#include "platform/StoreLock.h"
#include "script/ConsoleReport.h"
#include "script/ConsoleRun.h"

#include <QDir>

namespace kestrune::cli {

namespace {

const char* const kRunsUsage =
    "Usage: kestrune-cli runs\n"
    "       kestrune-cli runs resume [NAME]\n"
    "Lists the console runs of DATA/runs, oldest first, each with what its report.csv says of\n"
    "its drawings. A drawing a run left \"running\" when it was killed, or when the machine went\n"
    "down, reads as \"interrupted\", and its report is changed to say so.\n\n"
    "  resume [NAME]  goes on with the run NAME (the latest when not given) in its own folder:\n"
    "                 every drawing its report does not call done runs once more, with the\n"
    "                 script written for it and the console settings as they are now; prints\n"
    "                 what 'run --console' prints.\n\n"
    "Exit status: 0 done (or nothing left to run), 1 failed, 2 usage error, 3 some drawings\n"
    "failed, timed out or were cancelled.\n";

QStringList runNames(const CliContext& ctx) {
    QStringList names = QDir(ctx.env.dataDir() + QStringLiteral("runs"))
                            .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return names;
}

} // namespace

int runRuns(CliContext& ctx, const QStringList& arguments) {
    CommandArguments line(ctx, QStringLiteral("runs"), kRunsUsage);
    if (const auto status = line.parse(arguments))
        return *status;
    const QStringList& args = line.arguments();
    const QString runs = ctx.env.dataDir() + QStringLiteral("runs/");

    if (args.isEmpty()) {
        // While a run goes its drawings really are running.
        const bool runGoing = RunLock::holderNow(runLockPath(ctx.env)).has_value();
        for (const QString& name : runNames(ctx)) {
            const QString report = runs + name + QStringLiteral("/report.csv");
            FileResult read;
            std::optional<QList<ReportRow>> rows = readConsoleReport(report, &read);
            if (!rows) {
                ctx.out << name << "  no report: " << read.detail << "\n";
                continue;
            }
            if (!runGoing && markInterrupted(*rows)) {
                const FileResult written = writeFileAtomically(report, consoleReportBytes(*rows));
                if (!written.ok())
                    ctx.err << "kestrune-cli runs: " << report << " could not be written: " << written.detail << "\n";
            }
            ctx.out << name << "  " << reportSummary(*rows) << "\n";
        }
        return kOk;
    }
    if (args.first() != QStringLiteral("resume") || args.size() > 2)
        return line.usageError(QStringLiteral("unexpected argument '%1'").arg(args.size() > 2 ? args.at(2) : args.first()));
    const QStringList names = runNames(ctx);
    const QString name = args.size() == 2 ? args.at(1) : (names.isEmpty() ? QString() : names.last());
    if (name.isEmpty() || !names.contains(name)) {
        ctx.err << "kestrune-cli runs: "
                << (name.isEmpty() ? QStringLiteral("there is no run in %1").arg(runs)
                                   : QStringLiteral("there is no run %1 in %2").arg(name, runs))
                << "\n";
        return kFailed;
    }

    ActionInputs inputs;
    {
        const StoreLock lock(ctx.store.lockFilePath());
        if (!lock) {
            ctx.err << "kestrune-cli runs: " << lock.errorText() << "\n";
            return kFailed;
        }
        auto stored = storedInputs(ctx, QStringLiteral("runs"));
        if (!stored)
            return kFailed;
        inputs = std::move(*stored);
    }
    CliActionFace face(ctx, inputs.settings, QStringLiteral("runs"));
    CliServices services;
    ConsoleStart start = resumeConsoleRun(runs + name, inputs, services.of(ctx), face);
    face.reportEnd(start.outcome);
    if (!start.outcome.done())
        return kFailed;
    if (!start.run) {
        ctx.err << "kestrune-cli runs: every drawing of " << name << " is done; nothing is left to run\n";
        return kOk;
    }
    return followConsoleRun(ctx, start);
}

} // namespace kestrune::cli
