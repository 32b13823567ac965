#include "actions/CompileAction.h"
#include "CliActionFace.h"
#include "CliContext.h"
#include "CommandArguments.h"
#include "platform/StoreLock.h"

#include <QFileInfo>

namespace kestrune::cli {

namespace {

const char* const kCompileUsage =
    "Usage: kestrune-cli compile [--output PATH]\n"
    "Writes the batch script for the stored queue and user script, as \"Create Batch Script\"\n"
    "does in Kestrune: syntax warnings, the queue check when VerifyFiles is 1 (problem files\n"
    "are listed, none removed), the script written whole, the Totals counter increased unless\n"
    "Trial Run is set. Prints the path of the script written. Syntax warnings are printed on\n"
    "standard error and never stop the compile. An empty queue or an empty user script is\n"
    "refused: nothing is written.\n\n"
    "  --output PATH  write to PATH instead of the stored script location\n\n"
    "Exit status: 0 written, 1 not written (the reason on standard error), 2 usage error.\n";

} // namespace

int runCompile(CliContext& ctx, const QStringList& args) {
    CommandArguments line(ctx, QStringLiteral("compile"), kCompileUsage);
    line.option(QStringLiteral("output"), QStringLiteral("PATH"));
    if (const auto status = line.parse(args))
        return *status;
    if (!line.arguments().isEmpty())
        return line.usageError(QStringLiteral("unexpected argument '%1'").arg(line.arguments().first()));
    const std::optional<QString> output = line.value(QStringLiteral("output"));

    // Held from reading the Totals to storing them, so that compiles run at the same time
    // all count.
    const StoreLock lock(ctx.store.lockFilePath());
    if (!lock) {
        ctx.err << "kestrune-cli compile: " << lock.errorText() << "\n";
        return kFailed;
    }
    const std::optional<ActionInputs> stored = storedInputs(ctx, QStringLiteral("compile"));
    if (!stored)
        return kFailed;
    const ActionInputs& inputs = *stored;
    CompileTarget target;
    // A relative --output names a file below the folder the command runs in.
    if (output)
        target.path = output->isEmpty() ? *output : QFileInfo(*output).absoluteFilePath();
    CliActionFace face(ctx, inputs.settings, QStringLiteral("compile"), output.has_value());
    CliServices services;
    const ActionOutcome outcome = compileQueue(inputs, services.of(ctx), face, target);
    face.reportEnd(outcome);
    if (!outcome.done())
        return kFailed;
    ctx.out << outcome.scripts.first() << "\n";
    return kOk;
}

} // namespace kestrune::cli
