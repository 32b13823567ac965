#include "settings/Settings.h"
#include "settings/SettingsIO.h"
#include "CliCompile.h"
#include "CliContext.h"
#include "CommandArguments.h"
#include "platform/StoreLock.h"

namespace kestrune::cli {

namespace {

const char* const kCompileUsage =
    "Usage: kestrune-cli compile [--output PATH]\n"
    "Writes the batch script for the stored queue and user script, as \"Create Batch Script\"\n"
    "does in Kestrune: syntax warnings, the queue check when VerifyFiles is 1 (problem files\n"
    "are listed, none removed), the script written whole, the Totals counter increased unless\n"
    "Trial Run is set. Prints the path of the script written.\n\n"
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
    Settings settings;
    readAllKeys(ctx.store, ctx.boxes, ctx.env.host, settings);
    const std::optional<QString> written = compileFromStore(ctx, settings, QStringLiteral("compile"), output);
    if (!written)
        return kFailed;
    ctx.out << *written << "\n";
    return kOk;
}

} // namespace kestrune::cli
