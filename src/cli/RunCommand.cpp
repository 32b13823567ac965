/*
 * Implements the `run` command, which writes the batch script and starts the CAD program on it.
 * One parser accepts both the console options and the script options, and mixtures are refused
 * before anything is read. A console run goes to runConsoleRun. Any other run takes the store
 * lock, then reads its inputs from a job file or from the store, and applies --cad and --sessions
 * to that copy of the settings. It then either hands everything to startTrackedRun, or calls
 * createAndRun and turns the ActionOutcome into an exit status.
 */
#include "actions/CreateAndRunAction.h"
#include "CliActionFace.h"
#include "CliContext.h"
#include "settings/NumberText.h"
#include "CommandArguments.h"
#include "ConsoleRunCommand.h"
#include "CadCommand.h"
#include "JobFile.h"
#include "platform/StoreLock.h"
#include "TrackedRun.h"

#include <optional>

namespace kestrune::cli {

namespace {

// Usage text handed to CommandArguments for this command. It describes the option mixtures and the
// exit statuses that runRun enforces below.
const char* const kRunUsage =
    "Usage: kestrune-cli run [--skip-read-only] [--track [--time-out S] [--go-on] [--restarts N]]\n"
    "       kestrune-cli run --sessions N [--skip-read-only] [--track]\n"
    "       kestrune-cli run --job FILE [--sessions N] [--skip-read-only] [--track]\n"
    "       kestrune-cli run --cad NAME [--job FILE] [--sessions N] [--skip-read-only] [--track]\n"
    "Writes the batch script as 'kestrune-cli compile' does and starts AutoCAD on it, as\n"
    "\"Create && RUN Batch Script\" does in Kestrune: the AutoCAD executable of the settings\n"
    "(Paths AutoCADEXE) must be an executable file, and it is started directly (never through a\n"
    "shell) with the stored switches, then /b and the script. For schedulers such as cron or a\n"
    "systemd timer; the program returns once AutoCAD has been started. Syntax warnings are\n"
    "printed on standard error and never stop the run. An empty queue or an empty user script\n"
    "is refused: nothing is written and AutoCAD is not started. Drawings AutoCAD would open\n"
    "read-only are listed when the script saves them in place.\n\n"
    "  --skip-read-only  leave the drawings that would open read-only out of the script\n"
    "  --sessions N  deals the queue into N whole batch scripts beside the configured one\n"
    "                (kestrune-1.scr, kestrune-2.scr, ... for kestrune.scr), $COUNTER$ counting\n"
    "                on across them in queue order, and starts one AutoCAD per script; N is 1\n"
    "                to 16, the stored Startup Sessions when not given. The script paths\n"
    "                written are printed one a line.\n"
    "With Paths CADPathMap set, the script path after the script switch (Paths ScriptSwitch,\n"
    "/b or -b) is the one the CAD program sees ('kestrune-cli settings path-map').\n\n"
    "Exit status: 0 AutoCAD started, 1 not started (the reason on standard error), 2 usage error,\n"
    "3 some of several sessions started, or started without the job's drawings that are gone.\n"
    "\n"
    "  --job FILE  run the queue, user script and settings of the job file ('-': standard\n"
    "              input) instead of the stored ones, which stay as they are (the Totals too);\n"
    "              the job's 'run:' line says window or sessions N, --sessions overrides it.\n"
    "              Drawings of the job that are gone are listed and left out\n"
    "              ('kestrune-cli job --help').\n"
    "  --cad NAME  start the CAD program found under NAME ('kestrune-cli cad detect') with its\n"
    "              settings, for this run only; the stored settings stay as they are.\n"
    "  --track     track the progress (Startup TrackProgress, turned on for this run only):\n"
    "              every drawing's block appends to DATA/runs/<date-time>/progress.txt (one\n"
    "              file per session) when the drawing is opened and when it is saved; waits\n"
    "              for the CAD programs, printing \"TIME  N opened|saved PATH\" as the lines\n"
    "              come, then a summary. Needs a CAD program that runs AutoLISP in scripts\n"
    "              (not AutoCAD LT). Exit status: 0 every drawing saved, 1 not started or the\n"
    "              progress file is damaged, 3 some not saved: each listed on standard output\n"
    "              as \"not saved: N opened|waiting PATH\" ('kestrune-cli runs resume'), and each\n"
    "              stop as \"stopped: N ended|timed out PATH\".\n"
    "  --time-out S  with --track: end a CAD program that writes no progress line for S\n"
    "              seconds (from its start or its last line): SIGTERM, then SIGKILL 5 seconds\n"
    "              later; its drawing is listed as stopped, timed out. 0: never. Default\n"
    "              Startup DrawingTimeOut.\n"
    "  --go-on     with --track: when a CAD program stops before its last drawing was saved,\n"
    "              start it again on the drawings after the one it stopped on (never on a\n"
    "              drawing it opened), as a tracked run of its own, printed as \"restarted:\n"
    "              FOLDER (K drawings)\"; the story stays in the first run's stops.txt.\n"
    "              Default Startup GoOnAfterStop.\n"
    "  --restarts N  with --track: at most N such restarts in the whole run (0: none);\n"
    "              default Startup GoOnRestarts.\n"
    "\n"
    "Usage: kestrune-cli run --console [--jobs N] [--timeout S] [--print-commands]\n"
    "Runs the console CAD program of the settings (Console ConsoleEXE) once per queued drawing,\n"
    "with the argument template ConsoleArgs ({drawing} and {script} replaced), N drawings at\n"
    "once (default ConsoleJobs), each ended after S seconds (default ConsoleTimeout; 0: never).\n"
    "Each drawing's script and log and report.csv go to a new folder DATA/runs/<date-time>.\n"
    "Prints one line per finished drawing and a summary; Ctrl+C cancels the run.\n"
    "  --print-commands  write the scripts, then print one command line per drawing, quoted for\n"
    "                    a POSIX shell, instead of running them (for GNU parallel, Slurm, ...)\n"
    "Exit status: 0 every drawing done (or commands printed), 1 none done or not started,\n"
    "2 usage error, 3 some drawings failed, timed out or were cancelled.\n";

} // namespace

// Every option-mixture check runs before the store lock is taken, so a usage error returns without
// touching the store or any job file.
int runRun(CliContext& ctx, const QStringList& args) {
    // Console and script options are registered on the same parser, so each mode must later refuse
    // the other mode's options itself.
    CommandArguments line(ctx, QStringLiteral("run"), kRunUsage);
    line.option(QStringLiteral("console"))
        .option(QStringLiteral("jobs"), QStringLiteral("N"))
        .option(QStringLiteral("timeout"), QStringLiteral("S"))
        .option(QStringLiteral("print-commands"));
    line.option(QStringLiteral("sessions"), QStringLiteral("N")).option(QStringLiteral("skip-read-only"));
    line.option(QStringLiteral("job"), QStringLiteral("FILE")).option(QStringLiteral("cad"), QStringLiteral("NAME"));
    line.option(QStringLiteral("track"));
    // The watch options, tested together by watchOptionsGiven, are the ones the message below
    // names as --time-out, --go-on and --restarts.
    addWatchOptions(line);
    // A set status means parsing already ended the command, and that status is returned as the
    // exit code.
    if (const auto status = line.parse(args))
        return *status;
    // `run` takes no positional arguments, and only the first stray one is named in the error.
    if (!line.arguments().isEmpty())
        return line.usageError(QStringLiteral("unexpected argument '%1'").arg(line.arguments().first()));
    if (line.isSet(QStringLiteral("console")) && line.isSet(QStringLiteral("skip-read-only")))
        return line.usageError(QStringLiteral("--skip-read-only does not go with --console"));
    if (line.isSet(QStringLiteral("console")) && line.isSet(QStringLiteral("cad")))
        return line.usageError(QStringLiteral("--cad does not go with --console"));
    if (line.isSet(QStringLiteral("console")) && line.isSet(QStringLiteral("track")))
        return line.usageError(QStringLiteral("--track does not go with --console: a console run reports each drawing"));
    if (watchOptionsGiven(line) && !line.isSet(QStringLiteral("track")))
        return line.usageError(QStringLiteral("--time-out, --go-on and --restarts go with --track"));
    if (line.isSet(QStringLiteral("console")) && line.isSet(QStringLiteral("job")))
        return line.usageError(QStringLiteral("--console does not go with --job: the job says how it runs"));
    // The console branch gets the whole parser, so it reads --jobs, --timeout and --print-commands
    // itself.
    if (line.isSet(QStringLiteral("console")))
        return runConsoleRun(ctx, line);
    // This check sits after the console branch, so it only fires for script runs: for example `run
    // --jobs 4` without --console is a usage error.
    for (const char* consoleOnly : {"jobs", "timeout", "print-commands"})
        if (line.isSet(QString::fromLatin1(consoleOnly)))
            return line.usageError(
                QStringLiteral("--%1 goes with --console").arg(QString::fromLatin1(consoleOnly)));
    // Left empty when --sessions is absent, so the Sessions value from the store or the job stays
    // as it is.
    std::optional<qint64> sessions;
    if (const auto given = line.value(QStringLiteral("sessions"))) {
        // Input that is not a whole number gives an empty result, which fails like an out-of-range
        // one: "abc", "0" and "17" are all refused, while "1" to "16" pass.
        sessions = parseWholeNumber(*given);
        if (!sessions || *sessions < 1 || *sessions > 16)
            return line.usageError(QStringLiteral("--sessions takes a whole number from 1 to 16"));
    }

    // Held from reading the Totals to storing them, as for `compile`.
    std::optional<StoreLock> lock(std::in_place, ctx.store.lockFilePath());
    // A StoreLock that tests false was not acquired, and its errorText says why.
    if (!*lock) {
        ctx.err << "kestrune-cli run: " << lock->errorText() << "\n";
        return kFailed;
    }
    const std::optional<QString> jobFile = line.value(QStringLiteral("job"));
    std::optional<SavedJob> job;
    // The assignment inside the condition both stores the loaded job and tests it; an empty result
    // ends the command as failed.
    if (jobFile && !(job = loadJob(ctx, QStringLiteral("run"), *jobFile)))
        return kFailed;
    if (job && job->kind == JobRunKind::Console) {
        ctx.err << "kestrune-cli run: " << *jobFile
                << ": console jobs are not run by 'run --job' yet; nothing was run\n";
        return kFailed;
    }
    // Filled by jobInputs with the number of job drawings that no longer exist; it stays 0 for
    // stored inputs.
    int gone = 0;
    // Wrapping the jobInputs call in std::optional gives both arms of the conditional the type of
    // read.
    std::optional<ActionInputs> read = job ? std::optional(jobInputs(ctx, QStringLiteral("run"), *job, gone))
                                           : storedInputs(ctx, QStringLiteral("run"));
    if (!read)
        return kFailed;
    ActionInputs& inputs = *read;
    // This refuses only a job whose drawings have all gone. A job whose queue was empty from the
    // start has gone == 0, continues, and reaches createAndRun's EmptyQueue status.
    if (job && inputs.drawings.isEmpty() && gone > 0) {
        ctx.err << "kestrune-cli run: every drawing of the job is gone; nothing was run\n";
        return kFailed;
    }
    // The named CAD program is applied only to this run's copy of the settings; if it cannot be
    // applied, the command fails.
    if (const auto cad = line.value(QStringLiteral("cad"));
        cad && !applyNamedCad(ctx, QStringLiteral("run"), *cad, inputs.settings))
        return kFailed;
    // The narrowing cast cannot overflow because the value was already checked to lie between 1
    // and 16.
    if (sessions)
        inputs.settings.setNumber(Key::Sessions, qint16(*sessions));

    // The face is built after the --cad and --sessions overrides, so it reports with the settings
    // actually used.
    CliActionFace face(ctx, inputs.settings, QStringLiteral("run"));
    face.setLeaveOutReadOnly(line.isSet(QStringLiteral("skip-read-only")));
    // For a job run the store is to be left untouched, matching the usage text's promise that the
    // stored queue and Totals stay as they are.
    face.setStoreUntouched(job.has_value());
    if (line.isSet(QStringLiteral("track"))) {
        // The rules come from the watch options, with the settings as fallback; an empty result is
        // a usage error.
        const std::optional<WatchRules> rules = watchRulesOf(line, inputs.settings);
        if (!rules)
            return kUsage;
        // The callback lets startTrackedRun release the store lock before this function returns.
        // startTrackedRun's return value becomes the exit status.
        return startTrackedRun(ctx, inputs, face, QStringLiteral("run"), *rules, [&lock] { lock.reset(); });
    }
    CliServices services;
    const ActionOutcome outcome = createAndRun(inputs, services.of(ctx), face, ctx.env.style);
    // The outcome is reported through the face before the exit status is chosen, so a failure's
    // reason is printed for every status.
    face.reportEnd(outcome);
    switch (outcome.status) {
    case ActionStatus::Done:
        // One script path is printed per line, which means several lines when the queue was dealt
        // into sessions.
        for (const QString& path : outcome.scripts)
            ctx.out << path << "\n";
        // Drawings the job lost still make the run partial: for example, a job of 5 drawings with
        // 2 gone runs 3 of them and returns kPartly.
        return gone > 0 ? kPartly : kOk;
    case ActionStatus::PartlyStarted:
        return kPartly;
    // Failing statuses are listed by name instead of under a default label; all of them fall
    // through to kFailed.
    case ActionStatus::EmptyQueue:
    case ActionStatus::EmptyScript:
    case ActionStatus::AllLeftOut:
    case ActionStatus::CompileFailed:
    case ActionStatus::NoExecutable:
    case ActionStatus::InvalidExecutable:
    case ActionStatus::ScriptUnmapped:
    case ActionStatus::StartFailed:
    case ActionStatus::NotPlanned:
    case ActionStatus::RunBusy:
        break;
    }
    return kFailed;
}

} // namespace kestrune::cli
