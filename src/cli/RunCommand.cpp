#include "actions/CreateAndRunAction.h"
#include "CliActionFace.h"
#include "CliContext.h"
#include "settings/NumberText.h"
#include "CommandArguments.h"
#include "ConsoleRunCommand.h"
#include "platform/StoreLock.h"

namespace kestrune::cli {

namespace {

const char* const kRunUsage =
    "Usage: kestrune-cli run\n"
    "       kestrune-cli run --sessions N\n"
    "Writes the batch script as 'kestrune-cli compile' does and starts AutoCAD on it, as\n"
    "\"Create && RUN Batch Script\" does in Kestrune: the AutoCAD executable of the settings\n"
    "(Paths AutoCADEXE) must be an executable file, and it is started directly (never through a\n"
    "shell) with the stored switches, then /b and the script. For schedulers such as cron or a\n"
    "systemd timer; the program returns once AutoCAD has been started. Syntax warnings are\n"
    "printed on standard error and never stop the run. An empty queue or an empty user script\n"
    "is refused: nothing is written and AutoCAD is not started.\n\n"
    "  --sessions N  deals the queue into N whole batch scripts beside the configured one\n"
    "                (kestrune-1.scr, kestrune-2.scr, ... for kestrune.scr), $COUNTER$ counting\n"
    "                on across them in queue order, and starts one AutoCAD per script; N is 1\n"
    "                to 16, the stored Startup Sessions when not given. The script paths\n"
    "                written are printed one a line.\n"
    "With Paths CADPathMap set, the script path after the script switch (Paths ScriptSwitch,\n"
    "/b or -b) is the one the CAD program sees ('kestrune-cli settings path-map').\n\n"
    "Exit status: 0 AutoCAD started, 1 not started (the reason on standard error), 2 usage error,\n"
    "3 some of several sessions started.\n"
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

int runRun(CliContext& ctx, const QStringList& args) {
    CommandArguments line(ctx, QStringLiteral("run"), kRunUsage);
    line.option(QStringLiteral("console"))
        .option(QStringLiteral("jobs"), QStringLiteral("N"))
        .option(QStringLiteral("timeout"), QStringLiteral("S"))
        .option(QStringLiteral("print-commands"));
    line.option(QStringLiteral("sessions"), QStringLiteral("N"));
    if (const auto status = line.parse(args))
        return *status;
    if (!line.arguments().isEmpty())
        return line.usageError(QStringLiteral("unexpected argument '%1'").arg(line.arguments().first()));
    if (line.isSet(QStringLiteral("console")))
        return runConsoleRun(ctx, line);
    for (const char* consoleOnly : {"jobs", "timeout", "print-commands"})
        if (line.isSet(QString::fromLatin1(consoleOnly)))
            return line.usageError(
                QStringLiteral("--%1 goes with --console").arg(QString::fromLatin1(consoleOnly)));
    std::optional<qint64> sessions;
    if (const auto given = line.value(QStringLiteral("sessions"))) {
        sessions = parseWholeNumber(*given);
        if (!sessions || *sessions < 1 || *sessions > 16)
            return line.usageError(QStringLiteral("--sessions takes a whole number from 1 to 16"));
    }

    // Held from reading the Totals to storing them, as for `compile`.
    const StoreLock lock(ctx.store.lockFilePath());
    if (!lock) {
        ctx.err << "kestrune-cli run: " << lock.errorText() << "\n";
        return kFailed;
    }
    std::optional<ActionInputs> stored = storedInputs(ctx, QStringLiteral("run"));
    if (!stored)
        return kFailed;
    ActionInputs& inputs = *stored;
    if (sessions)
        inputs.settings.setNumber(Key::Sessions, qint16(*sessions));

    CliActionFace face(ctx, inputs.settings, QStringLiteral("run"));
    CliServices services;
    const ActionOutcome outcome = createAndRun(inputs, services.of(ctx), face, ctx.env.style);
    face.reportEnd(outcome);
    switch (outcome.status) {
    case ActionStatus::Done:
        for (const QString& path : outcome.scripts)
            ctx.out << path << "\n";
        return kOk;
    case ActionStatus::PartlyStarted:
        return kPartly;
    case ActionStatus::EmptyQueue:
    case ActionStatus::EmptyScript:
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
