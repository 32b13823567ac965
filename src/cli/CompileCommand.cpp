#include "app/Settings.h"
#include "app/SettingsIO.h"
#include "app/WorkingState.h"
#include "CliContext.h"
#include "CommandArguments.h"
#include "platform/NameCheck.h"
#include "platform/StoreLock.h"
#include "platform/UserInfo.h"
#include "queue/QueueChecks.h"
#include "script/CompileRun.h"

#include <QFileInfo>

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
    WorkingState state;
    readWorkingState(WorkingStateFiles::of(ctx.env), state);

    warnBeforeCompile(settings, state.script, ctx.boxes);

    if (settings.flag(Key::VerifyFiles)) {
        const QStringList problems = VerifyQueueFiles(state.queue);
        if (!problems.isEmpty()) {
            ctx.err << "kestrune-cli compile: these queued drawings cannot be opened or written "
                       "(they stay in the queue):\n";
            for (const QString& path : problems)
                ctx.err << "  " << printableName(path) << "\n";
        }
    }

    // A relative --output names a file below the folder the command runs in.
    QString path = output ? *output : scrOutputPath(settings);
    if (output && !output->isEmpty())
        path = QFileInfo(*output).absoluteFilePath();

    SystemUserInfo user;
    const SaveMode mode = saveModeOf(settings);
    const CompileOutcome outcome =
        compileBatchScript(settings, state.queue, state.script, mode, path, ctx.env, user, ctx.clock);
    if (!outcome.written()) {
        reportCompileOutcome(outcome, ctx.boxes);
        if (outcome.openOptionsWindow && !output)
            ctx.err << "kestrune-cli compile: set the script location with 'kestrune-cli settings set Paths "
                    << (settings.flag(Key::OutputToDefaultPath) ? "OutputNorm" : "OutputAlt")
                    << " PATH' or give --output PATH\n";
        return kFailed;
    }

    if (countsTowardTotals(mode)) {
        const qint16 before = settings.number(Key::Counter);
        const qint16 after = counterAfter(before, outcome.drawingsWritten);
        if (after != before + qint64(outcome.drawingsWritten))
            ctx.err << "kestrune-cli compile: warning: the Totals counter cannot go past 32767 and stays at "
                    << before << "\n";
        else if (after != before && !ctx.store.write(sectionName(definition(Key::Counter).section),
                                                     nameOf(Key::Counter), QString::number(after)))
            ctx.err << "kestrune-cli compile: warning: the Totals counter could not be stored: "
                    << ctx.store.lastError() << "\n";
    }

    ctx.out << outcome.path << "\n";
    return kOk;
}

} // namespace kestrune::cli
