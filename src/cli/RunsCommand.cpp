/*
 * Implements the `runs` command, which lists the folders under DATA/runs or resumes one of them.
 * runNames leaves out restart folders, because they belong to the run they restarted. A folder
 * that readWatchedRun can read is treated as a tracked run, and any other folder is treated as a
 * console run read from its report.csv. Listing rewrites a console report to mark interrupted
 * drawings only while no run lock is held. Resuming a tracked run starts a new tracked run on the
 * unsaved drawings. Resuming a console run reruns the drawings its report does not call done,
 * through resumeConsoleRun and then followConsoleRun.
 */
#include "actions/ConsoleAction.h"
#include "actions/RunGuard.h"
#include "CliActionFace.h"
#include "CliContext.h"
#include "CommandArguments.h"
#include "ConsoleRunCommand.h"
#include "platform/StoreLock.h"
#include "script/ConsoleReport.h"
#include "script/ConsoleRun.h"
#include "script/RunProgress.h"
#include "script/RunRecord.h"
#include "TrackedRun.h"

#include <optional>

#include <QDir>

namespace kestrune::cli {

namespace {

// Usage text handed to CommandArguments; it explains the listing format and the resume options
// checked in runRuns.
const char* const kRunsUsage =
    "Usage: kestrune-cli runs\n"
    "       kestrune-cli runs resume [NAME] [--skip-stopped] [--time-out S] [--go-on] [--restarts N]\n"
    "Lists the runs of DATA/runs, oldest first. A console run shows what its report.csv says of\n"
    "its drawings. A drawing a run left \"running\" when it was killed, or when the machine went\n"
    "down, reads as \"interrupted\", and its report is changed to say so. A tracked run (Create\n"
    "&& RUN or 'run --track' with Track progress on) shows \"window\" or \"sessions N\" and what\n"
    "its progress files say: how many drawings were saved, opened but not saved, and waiting;\n"
    "a progress file that is damaged or written by another run is named instead. A run whose\n"
    "CAD programs were started again after a stop ('run --track --go-on') is one run with its\n"
    "restarts: the drawings the restarts saved count as saved, \"; N stops, K restarts\" follows,\n"
    "and the restarts' own folders are not listed.\n\n"
    "  resume [NAME]  goes on with the run NAME (the latest when not given) in its own folder:\n"
    "                 every drawing its report does not call done runs once more, with the\n"
    "                 script written for it and the console settings as they are now; prints\n"
    "                 what 'run --console' prints. A tracked run: the drawings not saved are\n"
    "                 started as a new tracked run ('run --track'), with the settings and user\n"
    "                 script as they are now; refused when its progress is damaged or foreign.\n"
    "  --skip-stopped    with a tracked run: leave out the drawings that were opened but not\n"
    "                    saved, where the CAD program stopped.\n"
    "  --time-out S, --go-on, --restarts N  with a tracked run: as for 'run --track'.\n\n"
    "Exit status: 0 done (or nothing left to run), 1 failed, 2 usage error, 3 some drawings\n"
    "failed, timed out or were cancelled.\n";

// The runs of DATA/runs, oldest first, without the restarts of other runs: they are part of those.
QStringList runNames(const CliContext& ctx) {
    const QString runs = ctx.env.dataDir() + QStringLiteral("runs");
    // QDir::Name sorts by folder name, so "oldest first" holds only while the names sort in time
    // order, as date-time names do.
    QStringList names = QDir(runs).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Each restart folder is removed by name, so the listing and the default resume target never
    // pick a restart itself.
    for (const QString& restart : restartFoldersIn(runs))
        names.removeAll(restart);
    return names;
}

// The drawings of a tracked run that were not saved, started as a new tracked run.
int resumeTrackedRun(CliContext& ctx, CommandArguments& line, const QString& name, const TrackedRun& run,
                     bool skipStopped) {
    // A damaged or foreign progress file makes run.fault non-empty, and such a run is refused
    // before any lock is taken.
    if (!run.fault.isEmpty()) {
        ctx.err << "kestrune-cli runs: " << run.fault << "\n"
                << "kestrune-cli runs: the progress of " << name << " cannot be trusted; nothing was started\n";
        return kFailed;
    }
    // With skipStopped, drawings that were opened but not saved are left out too.
    const QList<RunDrawing> left = drawingsToResume(run.list, run.stages, skipStopped);
    // Nothing left to run counts as success: the message goes to standard error and the exit
    // status is kOk.
    if (left.isEmpty()) {
        ctx.err << "kestrune-cli runs: every drawing of " << name << " was saved; nothing is left to run\n";
        return kOk;
    }
    // The lock is taken only after the cheap checks, so a refused or finished run never waits on
    // the store.
    std::optional<StoreLock> lock(std::in_place, ctx.store.lockFilePath());
    if (!*lock) {
        ctx.err << "kestrune-cli runs: " << lock->errorText() << "\n";
        return kFailed;
    }
    std::optional<ActionInputs> inputs = storedInputs(ctx, QStringLiteral("runs"));
    if (!inputs)
        return kFailed;
    // The stored queue is replaced in this copy only, by the local paths of the drawings left over
    // from the run.
    inputs->drawings.clear();
    for (const RunDrawing& d : left)
        inputs->drawings << d.local;
    // The original run's session count overrides the stored one, so the leftover drawings are
    // dealt into as many sessions as before.
    inputs->settings.setNumber(Key::Sessions, qint16(run.list.sessions));
    const std::optional<WatchRules> rules = watchRulesOf(line, inputs->settings);
    if (!rules)
        return kUsage;
    CliActionFace face(ctx, inputs->settings, QStringLiteral("runs"));
    // Same lock-release callback as `run --track`: startTrackedRun can drop the store lock before
    // returning.
    return startTrackedRun(ctx, *inputs, face, QStringLiteral("runs"), *rules, [&lock] { lock.reset(); });
}

} // namespace

int runRuns(CliContext& ctx, const QStringList& arguments) {
    CommandArguments line(ctx, QStringLiteral("runs"), kRunsUsage);
    line.option(QStringLiteral("skip-stopped"));
    addWatchOptions(line);
    if (const auto status = line.parse(arguments))
        return *status;
    const QStringList& args = line.arguments();
    // Unlike runNames, this path ends in a slash so run names can be appended to it directly.
    const QString runs = ctx.env.dataDir() + QStringLiteral("runs/");

    // Both checks run before any folder is read, so `runs --skip-stopped` without resume fails as
    // a usage error.
    if (line.isSet(QStringLiteral("skip-stopped")) && (args.isEmpty() || args.first() != QStringLiteral("resume")))
        return line.usageError(QStringLiteral("--skip-stopped goes with resume"));
    if (watchOptionsGiven(line) && (args.isEmpty() || args.first() != QStringLiteral("resume")))
        return line.usageError(QStringLiteral("--time-out, --go-on and --restarts go with resume"));
    if (args.isEmpty()) {
        // While a run goes its drawings really are running.
        const bool runGoing = RunLock::holderNow(runLockPath(ctx.env)).has_value();
        for (const QString& name : runNames(ctx)) {
            if (const std::optional<WatchedRunReading> watched = readWatchedRun(runs + name)) {
                const TrackedRun& tracked = watched->run;
                // A tracked run with 1 session reads "window", and one with 3 sessions reads
                // "sessions 3".
                const QString kind = tracked.list.sessions > 1
                                         ? QStringLiteral("sessions %1").arg(tracked.list.sessions)
                                         : QStringLiteral("window");
                ctx.out << name << "  " << kind << ": "
                        << (tracked.fault.isEmpty() ? stageSummary(tracked.stages)
                                                    : QStringLiteral("not trusted: ") + tracked.fault);
                // The stops and restarts counts are added only for a trusted run that actually had
                // restarts.
                if (tracked.fault.isEmpty() && !watched->record.restarts.isEmpty())
                    ctx.out << "; " << watched->record.stops.size() << " stops, " << watched->record.restarts.size()
                            << " restarts";
                ctx.out << "\n";
                continue;
            }
            const QString report = runs + name + QStringLiteral("/report.csv");
            FileResult read;
            std::optional<QList<ReportRow>> rows = readConsoleReport(report, &read);
            // An unreadable report gets a "no report" line of its own, and the listing goes on
            // with the next run.
            if (!rows) {
                ctx.out << name << "  no report: " << read.detail << "\n";
                continue;
            }
            // markInterrupted returning true means it changed rows; only then is the report
            // rewritten. A failed write is reported, but the listing still shows the changed rows.
            if (!runGoing && markInterrupted(*rows)) {
                const FileResult written = writeFileAtomically(report, consoleReportBytes(*rows));
                if (!written.ok())
                    ctx.err << "kestrune-cli runs: " << report << " could not be written: " << written.detail << "\n";
            }
            ctx.out << name << "  " << reportSummary(*rows) << "\n";
        }
        // Listing always succeeds, even when some reports were missing or could not be rewritten.
        return kOk;
    }
    // Only `resume` with at most one name is accepted; with too many arguments the third one is
    // named, otherwise the unknown first one is.
    if (args.first() != QStringLiteral("resume") || args.size() > 2)
        return line.usageError(QStringLiteral("unexpected argument '%1'").arg(args.size() > 2 ? args.at(2) : args.first()));
    const QStringList names = runNames(ctx);
    // Without a name the latest run is taken, which is the last entry since names are sorted
    // oldest first; with no runs the name is empty.
    const QString name = args.size() == 2 ? args.at(1) : (names.isEmpty() ? QString() : names.last());
    // A restart folder was removed from names but still exists, and it gets its own message
    // instead of "there is no run".
    if (!name.isEmpty() && !names.contains(name) && restartFoldersIn(runs).contains(name)) {
        ctx.err << "kestrune-cli runs: " << name << " is a restart of another run; resume that run\n";
        return kFailed;
    }
    if (name.isEmpty() || !names.contains(name)) {
        ctx.err << "kestrune-cli runs: "
                << (name.isEmpty() ? QStringLiteral("there is no run in %1").arg(runs)
                                   : QStringLiteral("there is no run %1 in %2").arg(name, runs))
                << "\n";
        return kFailed;
    }

    if (const std::optional<WatchedRunReading> watched = readWatchedRun(runs + name))
        return resumeTrackedRun(ctx, line, name, watched->run, line.isSet(QStringLiteral("skip-stopped")));
    // The tracked-only options can only be refused here, once the folder has been found not to be
    // a tracked run.
    if (watchOptionsGiven(line))
        return line.usageError(QStringLiteral("--time-out, --go-on and --restarts go with a tracked run; %1 is a console run").arg(name));
    if (line.isSet(QStringLiteral("skip-stopped")))
        return line.usageError(QStringLiteral("--skip-stopped goes with a tracked run; %1 is a console run").arg(name));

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
    // When resumeConsoleRun does not report done, the reason has already been printed by
    // reportEnd.
    if (!start.outcome.done())
        return kFailed;
    // No run object with a done outcome means every drawing of the report was already done.
    if (!start.run) {
        ctx.err << "kestrune-cli runs: every drawing of " << name << " is done; nothing is left to run\n";
        return kOk;
    }
    // followConsoleRun gives the exit status of the resumed console run.
    return followConsoleRun(ctx, start);
}

} // namespace kestrune::cli
