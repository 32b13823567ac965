/*
 * Handles `compile`: it parses --output, --skip-read-only and --job, takes the store lock, and
 * reads its inputs either from a job file or from the stored settings, queue and user script. It
 * then runs compileQueue with a console face that prints the warnings and problem lists. On
 * success it prints the path of the first script written. The exit status is kOk, kPartly when
 * drawings of the job were gone, kFailed, or whatever parse returned for help or a usage error.
 */
#include "actions/CompileAction.h"
#include "CliActionFace.h"
#include "CliContext.h"
#include "CommandArguments.h"
#include "JobFile.h"
#include "platform/StoreLock.h"

#include <QFileInfo>

namespace kestrune::cli {

namespace {

const char* const kCompileUsage =
    "Usage: kestrune-cli compile [--output PATH] [--skip-read-only]\n"
    "       kestrune-cli compile --job FILE [--output PATH] [--skip-read-only]\n"
    "Writes the batch script for the stored queue and user script, as \"Create Batch Script\"\n"
    "does in Kestrune: syntax warnings, the queue check when VerifyFiles is 1 (problem files\n"
    "are listed, none removed), the script written whole, the Totals counter increased unless\n"
    "Trial Run is set. Prints the path of the script written. Syntax warnings are printed on\n"
    "standard error and never stop the compile. An empty queue or an empty user script is\n"
    "refused: nothing is written. Drawings the CAD program would open read-only (read-only file\n"
    "or folder, or open elsewhere) are listed when the script saves them in place.\n\n"
    "  --output PATH     write to PATH instead of the stored script location\n"
    "  --skip-read-only  leave the drawings that would open read-only out of the script\n"
    "  --job FILE        compile the queue, user script and settings of the job file ('-':\n"
    "                    standard input) instead of the stored ones, which stay as they are\n"
    "                    (the Totals too); drawings of the job that are gone are listed and\n"
    "                    left out ('kestrune-cli job --help')\n\n"
    "Exit status: 0 written, 1 not written (the reason on standard error), 2 usage error,\n"
    "3 written without the job's drawings that are gone.\n";

} // namespace

int runCompile(CliContext& ctx, const QStringList& args) {
    CommandArguments line(ctx, QStringLiteral("compile"), kCompileUsage);
    line.option(QStringLiteral("output"), QStringLiteral("PATH")).option(QStringLiteral("skip-read-only"));
    line.option(QStringLiteral("job"), QStringLiteral("FILE"));
    // parse returns a status only when the command ends there, after help was shown or a usage
    // error was reported.
    if (const auto status = line.parse(args))
        return *status;
    if (!line.arguments().isEmpty())
        return line.usageError(QStringLiteral("unexpected argument '%1'").arg(line.arguments().first()));
    const std::optional<QString> output = line.value(QStringLiteral("output"));
    // "--output=" gives an empty value. It is refused here, before any lock is taken or any input
    // is read.
    if (output && output->isEmpty())
        return line.usageError(QStringLiteral("--output needs a file name"));

    // Held from reading the Totals to storing them, so that compiles run at the same time
    // all count.
    const StoreLock lock(ctx.store.lockFilePath());
    // The lock is taken before the job or the stored inputs are read. If it cannot be had, nothing
    // is read or written and the result is kFailed.
    if (!lock) {
        ctx.err << "kestrune-cli compile: " << lock.errorText() << "\n";
        return kFailed;
    }
    const std::optional<QString> jobFile = line.value(QStringLiteral("job"));
    std::optional<SavedJob> job;
    // The assignment inside the condition runs only when --job was given. loadJob has already
    // printed its own problems, so a failure just returns.
    if (jobFile && !(job = loadJob(ctx, QStringLiteral("compile"), *jobFile)))
        return kFailed;
    int gone = 0;
    // `gone` is filled only by jobInputs. A compile of the stored state leaves it at 0, so that
    // path never ends with kPartly.
    const std::optional<ActionInputs> read = job ? std::optional(jobInputs(ctx, QStringLiteral("compile"), *job, gone))
                                                 : storedInputs(ctx, QStringLiteral("compile"));
    if (!read)
        return kFailed;
    const ActionInputs& inputs = *read;
    // A job whose drawings are all gone is refused here rather than compiled as an empty queue. A
    // job that listed no drawings at all has gone == 0 and goes on to compileQueue.
    if (job && inputs.drawings.isEmpty() && gone > 0) {
        ctx.err << "kestrune-cli compile: every drawing of the job is gone; nothing was written\n";
        return kFailed;
    }
    CompileTarget target;
    // A relative --output names a file below the folder the command runs in.
    if (output)
        target.path = QFileInfo(*output).absoluteFilePath();
    CliActionFace face(ctx, inputs.settings, QStringLiteral("compile"), output.has_value());
    face.setLeaveOutReadOnly(line.isSet(QStringLiteral("skip-read-only")));
    // With a job, the face is told to leave the store untouched, so the stored state stays as it
    // is, as the usage text promises for the Totals.
    face.setStoreUntouched(job.has_value());
    CliServices services;
    const ActionOutcome outcome = compileQueue(inputs, services.of(ctx), face, target);
    // reportEnd runs whatever the outcome, so a refused compile has its reason on standard error
    // before kFailed is returned.
    face.reportEnd(outcome);
    if (!outcome.done())
        return kFailed;
    // Only the first script path is printed, one line on standard output.
    ctx.out << outcome.scripts.first() << "\n";
    // With 2 of 5 job drawings gone, the script is written for the other 3 and the result is
    // kPartly (exit 3 in the usage text).
    return gone > 0 ? kPartly : kOk;
}

} // namespace kestrune::cli
