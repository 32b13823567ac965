#include "app/Settings.h"
#include "app/SettingsIO.h"
#include "CliCompile.h"
#include "CliContext.h"
#include "CommandArguments.h"
#include "ConsoleRunCommand.h"
#include "platform/QtProgramStarter.h"
#include "platform/StoreLock.h"
#include "script/CreateAndRun.h"

namespace kestrune::cli {

namespace {

const char* const kRunUsage =
    "Usage: kestrune-cli run\n"
    "Writes the batch script as 'kestrune-cli compile' does and starts AutoCAD on it, as\n"
    "\"Create && RUN Batch Script\" does in Kestrune: the AutoCAD executable of the settings\n"
    "(Paths AutoCADEXE) must be an executable file, and it is started directly (never through a\n"
    "shell) with the stored switches, then /b and the script. For schedulers such as cron or a\n"
    "systemd timer; the program returns once AutoCAD has been started.\n\n"
    "Exit status: 0 AutoCAD started, 1 not started (the reason on standard error), 2 usage error.\n"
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

    // Held from reading the Totals to storing them, as for `compile`.
    const StoreLock lock(ctx.store.lockFilePath());
    if (!lock) {
        ctx.err << "kestrune-cli run: " << lock.errorText() << "\n";
        return kFailed;
    }
    Settings settings;
    readAllKeys(ctx.store, ctx.boxes, ctx.env.host, settings);

    // The same sequence as the window's button; only the compile and the way to the options
    // window are the terminal's own.
    QString written;
    CreateAndRunHooks hooks;
    hooks.compile = [&] {
        const std::optional<QString> path = compileFromStore(ctx, settings, QStringLiteral("run"));
        if (path)
            written = *path;
        return path.has_value();
    };
    hooks.scriptPath = [&] { return written; };
    hooks.showOptions = [&] {
        ctx.err << "kestrune-cli run: set the AutoCAD executable with 'kestrune-cli settings set Paths "
                   "AutoCADEXE PATH'\n";
    };
    QtProgramStarter starter;
    switch (CreateAndRun(settings, hooks, starter, ctx.boxes, ctx.env.style)) {
    case CreateAndRunOutcome::Started:
        ctx.out << written << "\n";
        return kOk;
    case CreateAndRunOutcome::StartFailed:
        ctx.err << "kestrune-cli run: AutoCAD could not be started\n";
        return kFailed;
    case CreateAndRunOutcome::NoExecutable:
    case CreateAndRunOutcome::CompileFailed:
    case CreateAndRunOutcome::InvalidExecutable:
        break;
    }
    return kFailed;
}

} // namespace kestrune::cli
