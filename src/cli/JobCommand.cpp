/*
 * Handles `job`: the action word and the FILE are plain arguments, and the three options are
 * declared for both actions, then checked against the action chosen. save reads the stored inputs
 * under the lock, turns them into a SavedJob with jobOf, and applies --sessions or --console to
 * its run kind. It then writes the jobBytes text either to standard output or atomically to the
 * file. show loads the file through loadJob as a run would, prints it in the same text form, and
 * lists its gone drawings.
 */
#include "CliActionFace.h"
#include "CliContext.h"
#include "CommandArguments.h"
#include "JobFile.h"
#include "platform/NameCheck.h"
#include "platform/StoreLock.h"
#include "platform/TextFile.h"
#include "settings/NumberText.h"

#include <QDir>
#include <QFileInfo>

namespace kestrune::cli {

namespace {

const char* const kJobUsage =
    "Usage: kestrune-cli job save FILE [--relative] [--sessions N | --console]\n"
    "       kestrune-cli job show FILE\n"
    "A job file (.kjob) holds what a run needs: the queue, the user script, the save mode and\n"
    "SAVEAS release, the blocks and debug comments, the run kind and the CAD program. It is\n"
    "plain UTF-8 text, one 'key: value' a line, texts of several lines as '| text' lines.\n"
    "Run one with 'kestrune-cli run --job FILE' or 'kestrune-cli compile --job FILE': the\n"
    "stored queue and settings are neither used for what the job holds nor changed. A job whose\n"
    "run is 'console' runs as 'run --console' does, with the job's console settings; its run\n"
    "folder keeps the job (job.kjob) so that 'kestrune-cli runs resume' goes on with it.\n\n"
    "  save FILE     write the stored queue, user script and settings as a job ('-': standard\n"
    "                output); the run is 'window', or 'sessions N' when Startup Sessions is\n"
    "                above 1\n"
    "  --relative    write the paths below the job file's folder relative to it, so that the\n"
    "                job and its drawings can move together\n"
    "  --sessions N  the job runs N sessions (2 to 16)\n"
    "  --console     the job runs the console program once per drawing\n"
    "  show FILE     check the job ('-': standard input) and print it as it would run, every\n"
    "                path absolute; the drawings that are gone are listed on standard error\n\n"
    "Exit status: 0 done, 1 not written or not a valid job (every fault named), 2 usage error,\n"
    "3 the job is valid but some of its drawings are gone.\n";

// The lock is held only while the stored inputs are read. Option checks and the file write come
// after it is released.
int saveJob(CliContext& ctx, const CommandArguments& line, const QString& file) {
    SavedJob job;
    {
        const StoreLock lock(ctx.store.lockFilePath());
        if (!lock) {
            ctx.err << "kestrune-cli job: " << lock.errorText() << "\n";
            return kFailed;
        }
        const std::optional<ActionInputs> stored = storedInputs(ctx, QStringLiteral("job"));
        if (!stored)
            return kFailed;
        job = jobOf(*stored);
    }
    // --sessions is checked after the stored read. The bounds are checked on the 64-bit value
    // before it is narrowed to qint16: "16" is stored as 16, while "17" and "1" are refused.
    if (const auto given = line.value(QStringLiteral("sessions"))) {
        const std::optional<qint64> n = parseWholeNumber(*given);
        if (!n || *n < 2 || *n > 16)
            return line.usageError(QStringLiteral("--sessions takes a whole number from 2 to 16"));
        job.kind = JobRunKind::Sessions;
        job.settings.setNumber(Key::Sessions, qint16(*n));
    }
    // runJob refuses --sessions together with --console, so at most one of the two kind changes
    // applies.
    if (line.isSet(QStringLiteral("console")))
        job.kind = JobRunKind::Console;

    // "-" writes to standard output; for --relative, paths are then made relative to the current
    // folder instead of the file's folder.
    const bool toOutput = file == QStringLiteral("-");
    const QString folder = toOutput ? QDir::currentPath() : QFileInfo(file).absolutePath();
    // Without --relative an empty folder is passed. show passes no folder argument at all.
    const QByteArray bytes = jobBytes(job, line.isSet(QStringLiteral("relative")) ? folder : QString());
    if (toOutput) {
        ctx.out << QString::fromUtf8(bytes);
        return kOk;
    }
    // A write that fails is reported with its detail, and the result is kFailed.
    const FileResult written = writeFileAtomically(file, bytes);
    if (!written.ok()) {
        ctx.err << "kestrune-cli job: cannot write " << file << ": " << written.detail << "\n";
        return kFailed;
    }
    return kOk;
}

// show reads the job exactly as compile or run would, so a job it accepts is one they accept. Gone
// drawings go to standard error and make the result kPartly.
int showJob(CliContext& ctx, const QString& file) {
    const std::optional<SavedJob> job = loadJob(ctx, QStringLiteral("job"), file);
    if (!job)
        return kFailed;
    ctx.out << QString::fromUtf8(jobBytes(*job));
    const QStringList gone = goneDrawings(*job);
    for (const QString& path : gone)
        ctx.err << "kestrune-cli job: gone: " << printableName(path) << "\n";
    return gone.isEmpty() ? kOk : kPartly;
}

} // namespace

int runJob(CliContext& ctx, const QStringList& arguments) {
    CommandArguments line(ctx, QStringLiteral("job"), kJobUsage);
    line.option(QStringLiteral("relative"))
        .option(QStringLiteral("sessions"), QStringLiteral("N"))
        .option(QStringLiteral("console"));
    if (const auto status = line.parse(arguments))
        return *status;
    const QStringList& args = line.arguments();
    if (args.isEmpty())
        return line.usageError(QStringLiteral("no action given"));
    const QString action = args.first();
    if (action != QStringLiteral("save") && action != QStringLiteral("show"))
        return line.usageError(QStringLiteral("unknown action '%1'").arg(action));
    // Exactly the action and one FILE: "job save a.kjob b.kjob" and a bare "job show" are both
    // usage errors.
    if (args.size() != 2)
        return line.usageError(QStringLiteral("%1 takes one FILE").arg(action));
    if (action == QStringLiteral("show")) {
        // Options that only shape a save are refused with show instead of being ignored. The check
        // goes in the order relative, sessions, console.
        for (const char* saveOnly : {"relative", "sessions", "console"})
            if (line.isSet(QString::fromLatin1(saveOnly)))
                return line.usageError(QStringLiteral("--%1 goes with save").arg(QString::fromLatin1(saveOnly)));
        return showJob(ctx, args.at(1));
    }
    if (line.isSet(QStringLiteral("sessions")) && line.isSet(QStringLiteral("console")))
        return line.usageError(QStringLiteral("--sessions and --console do not go together"));
    return saveJob(ctx, line, args.at(1));
}

} // namespace kestrune::cli
