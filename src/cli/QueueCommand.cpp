/*
 * Handles `queue` in two parsing passes. The first pass takes only the action word and keeps the
 * rest as given, and a second CommandArguments then declares just that action's options. list
 * reads the queue bytes without a lock and prints entry by entry, and every other action holds the
 * store lock. add cleans the given paths and keeps only those a script line can carry and that
 * exist. It appends them through appendToStoredQueue, with a read, merge and write fallback. The
 * remaining actions read the whole queue, change it and write it back whole through writeQueue.
 * The exit status is the larger of the partial results.
 */
#include "settings/QueueAppend.h"
#include "settings/Settings.h"
#include "settings/SettingsIO.h"
#include "settings/StoredQueueNames.h"
#include "settings/WorkingState.h"
#include "CliContext.h"
#include "CommandArguments.h"
#include "platform/NameCheck.h"
#include "platform/PathHelpers.h"
#include "platform/StoreLock.h"
#include "platform/TextEncoding.h"
#include "platform/TextLines.h"
#include "queue/DrawingQueue.h"
#include "queue/FileLists.h"
#include "queue/QueueWalk.h"
#include "queue/QueueChecks.h"
#include "queue/QueueNameRule.h"
#include "queue/QueueSort.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace kestrune::cli {

namespace {

const char* const kQueueUsage =
    "Usage: kestrune-cli queue ACTION [ARGS]\n"
    "Works on the drawing queue the program restores at its next start.\n\n"
    "Actions:\n"
    "  list [-0]                     print the queued entries, one per line (ended by LF,\n"
    "                                or by NUL with -0/--null)\n"
    "  add PATH...                   append the paths, each made absolute and clean (no .\n"
    "                                or .. parts, no doubled /), so that one file is one\n"
    "                                entry: a path already queued is not added again\n"
    "  add [-0] -                    the same for the paths on standard input, one a line\n"
    "                                (NUL-separated with -0/--null, as find -print0 gives)\n"
    "  add-tree DIR [--pattern P]    append every file below DIR matching P (default: the\n"
    "                                stored DWGPattern); prints the number added\n"
    "  sort [--descending]           sort without regard to case\n"
    "  reverse                       reverse the order\n"
    "  upper | lower                 change the case of every entry\n"
    "  dedupe                        remove duplicates (the last of each stays); prints the\n"
    "                                number removed\n"
    "  verify                        print the entries that cannot be opened or written;\n"
    "                                exit status 1 when there are any\n"
    "  clear                         empty the queue\n"
    "  save NAME                     save the queue as the file list DATA/NAME.LST\n"
    "  load NAME [--append]          load DATA/NAME.LST (or DATA/NAME when it names a .LST\n"
    "                                or .TXT file), replacing the queue or appending to it\n\n"
    "add and add-tree skip every path whose name a batch script line cannot carry (a double\n"
    "quote, a line break or another control character, or bytes that are not valid UTF-8)\n"
    "and list those on standard error; add also skips, and lists, every path that does not\n"
    "exist.\n\n"
    "Exit status: 0 done, 1 failed, 2 wrong arguments, 3 done but some paths skipped (the\n"
    "others were queued).\n";

/// The stored queue; a file that cannot be read is an error, never an empty queue that the
/// command would then write over.
std::optional<QStringList> readQueue(CliContext& ctx) {
    // A read failure is printed with its detail. The caller gets nothing and returns kFailed
    // rather than working on an empty list.
    FileResult failure;
    std::optional<QStringList> queue = readStoredQueue(WorkingStateFiles::of(ctx.env), &failure);
    if (!queue)
        ctx.err << "kestrune-cli queue: cannot read the queue: " << failure.detail << '\n';
    return queue;
}

/// Names a batch script line cannot carry are left out of the queue; says which, on
/// standard error. kPartly when there were any.
int reportSkipped(CliContext& ctx, const QStringList& skipped) {
    // Each skipped path is printed with the reason scriptNameFault finds for it, for example a
    // double quote in the name.
    if (skipped.isEmpty())
        return kOk;
    ctx.err << "kestrune-cli queue: " << skipped.size()
            << (skipped.size() == 1 ? " drawing was" : " drawings were")
            << " not added: a batch script line cannot carry the name\n";
    for (const QString& path : skipped)
        ctx.err << "  " << printableName(path) << " (" << nameFaultText(scriptNameFault(path)) << ")\n";
    return kPartly;
}

/// Only the queue file changes: the script and its name stay as they are on disk.
int writeQueue(CliContext& ctx, const QStringList& queue) {
    // The whole list is written in one call. On failure the native-separator path and the detail
    // are printed, and the result is kFailed.
    const QString path = WorkingStateFiles::of(ctx.env).queue;
    const FileResult written = writeQueueFile(path, queue);
    if (!written.ok()) {
        ctx.err << "kestrune-cli queue: cannot write " << QDir::toNativeSeparators(path) << ": "
                << written.detail << '\n';
        return kFailed;
    }
    return kOk;
}

// An unset DWGPattern falls back to the default, since the stored keys are read over
// Settings::defaults.
QString storedPattern(CliContext& ctx) {
    Settings settings = Settings::defaults(ctx.env.host);
    readAllKeys(ctx.store, ctx.boxes, ctx.env.host, settings);
    return settings.text(Key::DWGPattern);
}

/// The file a list name stands for: NAME.LST, or NAME itself when it already names a list
/// file of DATA (as the file view shows them, extension included).
QString listFileName(const CliContext& ctx, const QString& name) {
    // The name is kept as it is only when it ends in .LST or .TXT in any case, is a file in DATA,
    // and fileListPath for that name is not a file. So "old.txt" is kept when DATA holds it, and
    // "jobs" becomes "jobs.LST".
    const QString ext = name.right(4).toUpper();
    if ((ext == QStringLiteral(".LST") || ext == QStringLiteral(".TXT")) &&
        QFileInfo(ctx.env.dataDir() + name).isFile() && !QFileInfo(fileListPath(ctx.env, name)).isFile())
        return name;
    return name + QStringLiteral(".LST");
}

/// Paths that do not exist are left out of the queue; says which. kPartly when there were any.
int reportMissing(CliContext& ctx, const QStringList& missing) {
    // Every missing path gets its own line. Any at all make the result kPartly.
    for (const QString& path : missing)
        ctx.err << "kestrune-cli queue: not added, no such file: " << printableName(path) << '\n';
    return missing.isEmpty() ? kOk : kPartly;
}

/// The names on standard input: one a line (a CR before the LF is no part of the name) or,
/// with `nul`, ended by NUL bytes. Empty names are passed over; nothing when the input is
/// larger than a queue may be.
std::optional<QStringList> namesFromInput(CliContext& ctx, bool nul) {
    // The input is read in 64 KiB chunks until a read returns nothing, and the size is checked
    // after each chunk. The input is refused as soon as it passes readlimits::kQueue. Without a
    // device there are no names.
    QIODevice* input = ctx.in.device();
    QByteArray bytes;
    while (input) {
        const QByteArray chunk = input->read(65536);
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (bytes.size() > readlimits::kQueue) {
            ctx.err << "kestrune-cli queue: standard input holds more than the "
                    << readlimits::kQueue / readlimits::kMiB << " MB a queue may hold\n";
            return std::nullopt;
        }
    }
    QStringList names;
    // Lines of "a\r\nb\n\n" give "a" and "b": the CR is cut and empty parts are dropped. Each name
    // is decoded with QFile::decodeName.
    for (QByteArray name : bytes.split(nul ? '\0' : '\n')) {
        if (!nul && name.endsWith('\r'))
            name.chop(1);
        if (!name.isEmpty())
            names.append(QFile::decodeName(name));
    }
    return names;
}

// The action is checked against this list before the second parse, so an unknown action is
// reported ahead of any option error.
const QStringList kActions = {QStringLiteral("list"),  QStringLiteral("add"),     QStringLiteral("add-tree"),
                              QStringLiteral("sort"),  QStringLiteral("reverse"), QStringLiteral("upper"),
                              QStringLiteral("lower"), QStringLiteral("dedupe"),  QStringLiteral("verify"),
                              QStringLiteral("clear"), QStringLiteral("save"),    QStringLiteral("load")};

} // namespace

int runQueue(CliContext& ctx, const QStringList& arguments) {
    // The action word first; its own options are parsed with the arguments after it.
    CommandArguments command(ctx, QStringLiteral("queue"), kQueueUsage);
    // Without this, "-0" after "add" would be refused as an unknown option of the first pass.
    command.argumentsAsGiven();
    if (const auto status = command.parse(arguments))
        return *status;
    if (command.arguments().isEmpty())
        return command.usageError(QStringLiteral("no action given"));
    const QString action = command.arguments().first();
    if (!kActions.contains(action))
        return command.usageError(QStringLiteral("unknown action '%1'").arg(action));

    CommandArguments line(ctx, QStringLiteral("queue"), kQueueUsage);
    // "-0" and "--null" are one option, and isSet("null") answers for either spelling.
    const QStringList nulOption{QStringLiteral("0"), QStringLiteral("null")};
    if (action == QStringLiteral("list") || action == QStringLiteral("add"))
        line.option(nulOption);
    if (action == QStringLiteral("add-tree"))
        line.option(QStringLiteral("pattern"), QStringLiteral("P"));
    else if (action == QStringLiteral("sort"))
        line.option(QStringLiteral("descending"));
    else if (action == QStringLiteral("load"))
        line.option(QStringLiteral("append"));
    // For "queue add -0 -", this second pass sees only "-0" and "-".
    if (const auto status = line.parse(command.arguments().mid(1)))
        return *status;
    const QStringList& args = line.arguments();
    auto usage = [&line](const QString& problem) { return line.usageError(problem); };

    auto noMoreArgs = [&]() { return args.isEmpty(); };

    // Every writer replaces the file whole, so a reader alone needs no lock (and works on a
    // disk that takes no lock file).
    if (action == QStringLiteral("list")) {
        if (!noMoreArgs())
            return usage(QStringLiteral("list takes no arguments"));
        // Decoded one entry at a time as it is printed: a million entries never stand in
        // memory as text beside the file's bytes.
        FileResult failure;
        // The raw bytes are read; failure is reported as for readQueue.
        std::optional<QByteArray> bytes = readStoredQueueBytes(WorkingStateFiles::of(ctx.env), &failure);
        if (!bytes) {
            ctx.err << "kestrune-cli queue: cannot read the queue: " << failure.detail << '\n';
            return kFailed;
        }
        const char end = line.isSet(QStringLiteral("null")) ? '\0' : '\n';
        // An entry holding a line break is printed whole, as every other command reads it.
        if (mayHoldUncarriedEntries(*bytes)) {
            for (const QString& entry : storedQueueEntries(*bytes))
                ctx.out << entry << end;
            return kOk;
        }
        // EncodedLines keeps the bytes and hands out one decoded entry per index.
        const EncodedLines entries(std::move(*bytes));
        for (qsizetype i = 0; i < entries.count(); ++i)
            ctx.out << entries.at(i) << end;
        return kOk;
    }

    // Every other action reads the queue and may write it back: one at a time, so that
    // actions run at the same time never lose each other's entries.
    const StoreLock lock(ctx.store.lockFilePath());
    // Without the lock, no action other than list reads or writes anything.
    if (!lock) {
        ctx.err << "kestrune-cli queue: " << lock.errorText() << '\n';
        return kFailed;
    }
    if (action == QStringLiteral("add")) {
        const bool nul = line.isSet(QStringLiteral("null"));
        // "add -0" with no PATH means standard input. "add - -" is refused, and so is "add -0
        // a.dwg", because -0 applies only to standard input.
        QStringList given = args;
        if (nul && given.isEmpty())
            given.append(QStringLiteral("-"));
        if (given.isEmpty())
            return usage(QStringLiteral("add needs at least one PATH, or - for standard input"));
        if (given.count(QStringLiteral("-")) > 1)
            return usage(QStringLiteral("- may be given once"));
        if (nul && !given.contains(QStringLiteral("-")))
            return usage(QStringLiteral("-0 reads the paths from standard input: give - as the PATH"));
        QStringList names;
        // Standard input is read where "-" stands, so "add a.dwg - b.dwg" keeps that order. An
        // input over the limit ends the command with kFailed before anything is written.
        for (const QString& arg : std::as_const(given)) {
            if (arg != QStringLiteral("-")) {
                names.append(arg);
            } else if (const auto read = namesFromInput(ctx, nul)) {
                names += *read;
            } else {
                return kFailed;
            }
        }
        QStringList skipped;
        QStringList missing;
        const QString here = QDir::currentPath();
        QStringList cleaned;
        cleaned.reserve(names.size());
        // Each name is made absolute from the current folder with its . and .. parts removed, for
        // example "sub/../x.dwg" becomes "<current>/x.dwg".
        for (const QString& name : std::as_const(names))
            cleaned.append(CleanAbsolutePath(name, here));
        // The same gate as the window's adds, so that both refuse the same names.
        QStringList present;
        // carriedNames passes the names a script line can carry and puts the others in `skipped`.
        // The existence check then splits what is left into present and missing.
        for (const QString& path : carriedNames(cleaned, skipped)) {
            if (!QFileInfo::exists(path))
                missing.append(path);
            else
                present.append(path);
        }
        // A long queue grows by appending; only an unusual file is read and written whole.
        const QueueAppend appended = appendToStoredQueue(WorkingStateFiles::of(ctx.env).queue, present);
        // A failed append ends the command before any missing or skipped path is reported.
        if (appended.outcome == QueueAppendOutcome::Failed) {
            ctx.err << "kestrune-cli queue: cannot write "
                    << QDir::toNativeSeparators(WorkingStateFiles::of(ctx.env).queue) << ": "
                    << appended.failure.detail << '\n';
            return kFailed;
        }
        if (appended.outcome == QueueAppendOutcome::NotAppendable) {
            std::optional<QStringList> stored = readQueue(ctx);
            if (!stored)
                return kFailed;
            QStringList queue = std::move(*stored);
            const qsizetype before = queue.size();
            // The set is seeded with the entries already queued and updated as paths are added. An
            // exact string match drops paths already in the queue and repeats within this add
            // alike.
            QSet<QString> queued(queue.cbegin(), queue.cend());
            for (const QString& path : std::as_const(present)) {
                if (!queued.contains(path)) {
                    queued.insert(path);
                    queue.append(path);
                }
            }
            // The queue file is written only when at least one path was new.
            if (queue.size() > before) {
                if (const int status = writeQueue(ctx, queue); status != kOk)
                    return status;
            }
        }
        const int missingStatus = reportMissing(ctx, missing);
        const int skippedStatus = reportSkipped(ctx, skipped);
        // kOk is 0 and kPartly is 3, so either report being non-empty makes the result 3.
        return std::max(missingStatus, skippedStatus);
    }

    // Every action below works on the whole stored queue read under the lock.
    std::optional<QStringList> stored = readQueue(ctx);
    if (!stored)
        return kFailed;

    if (action == QStringLiteral("add-tree")) {
        if (args.size() != 1)
            return usage(QStringLiteral("add-tree needs exactly one DIR"));
        const auto given = line.value(QStringLiteral("pattern"));
        // --pattern takes precedence over the stored DWGPattern.
        const QString pattern = given ? *given : storedPattern(ctx);
        const QString dir = CleanAbsolutePath(args.first(), QDir::currentPath());
        // The two cases get different messages: an existing path that is not a folder, and a path
        // that does not exist.
        if (!QFileInfo(dir).isDir()) {
            ctx.err << "kestrune-cli queue: the folder " << printableName(dir)
                    << (QFileInfo::exists(dir) ? " is not a folder\n" : " does not exist\n");
            return kFailed;
        }
        QStringList queue = *stored;
        QStringList skipped;
        WalkCallbacks callbacks;
        callbacks.skipped = [&skipped](const QString& path) { skipped.append(path); };
        QStringList unreadable;
        callbacks.unreadable = [&](const QString& folder, const QString& reason) {
            unreadable << QStringLiteral("kestrune-cli queue: could not enter the folder %1: %2")
                              .arg(printableName(folder), reason);
        };
        // AddFilesRecursive appends to `queue` and returns how many it added. Names it refuses go
        // to `skipped`, and folders it cannot enter go to `unreadable`.
        const qint64 added = AddFilesRecursive(dir, pattern, queue, callbacks);
        // The queue is written even when nothing was added. The count and the reports follow only
        // after a good write.
        const int status = writeQueue(ctx, queue);
        if (status != kOk)
            return status;
        ctx.out << added << '\n';
        for (const QString& said : std::as_const(unreadable))
            ctx.err << said << '\n';
        const int skippedStatus = reportSkipped(ctx, skipped);
        // A folder that could not be entered makes the result kPartly even when no name was
        // skipped.
        return unreadable.isEmpty() ? skippedStatus : kPartly;
    }

    if (action == QStringLiteral("sort")) {
        const bool descending = line.isSet(QStringLiteral("descending"));
        if (!noMoreArgs())
            return usage(QStringLiteral("sort takes only --descending"));
        DrawingQueue queue;
        queue.SetEntries(std::move(*stored));
        // DrawingQueue does both the sorting and the order change. The result is written back
        // whole.
        descending ? queue.SortDescending() : queue.SortAscending();
        return writeQueue(ctx, queue.Entries());
    }

    if (action == QStringLiteral("reverse") || action == QStringLiteral("upper") ||
        action == QStringLiteral("lower")) {
        if (!noMoreArgs())
            return usage(action + QStringLiteral(" takes no arguments"));
        DrawingQueue queue;
        queue.SetEntries(std::move(*stored));
        if (action == QStringLiteral("reverse"))
            queue.Reverse();
        else if (action == QStringLiteral("upper"))
            queue.ToUpper();
        else
            queue.ToLower();
        return writeQueue(ctx, queue.Entries());
    }

    if (action == QStringLiteral("dedupe")) {
        if (!noMoreArgs())
            return usage(QStringLiteral("dedupe takes no arguments"));
        QStringList queue = std::move(*stored);
        // The file is written only when something was removed. The count is printed whenever the
        // command succeeds, including "0".
        const int removed = removeDuplicateEntries(queue);
        const int status = removed > 0 ? writeQueue(ctx, queue) : kOk;
        if (status == kOk)
            ctx.out << removed << '\n';
        return status;
    }

    if (action == QStringLiteral("verify")) {
        if (!noMoreArgs())
            return usage(QStringLiteral("verify takes no arguments"));
        const QStringList report = VerifyQueueFiles(*stored);
        for (const QString& path : report)
            ctx.out << path << '\n';
        // Each reported entry goes to standard output. Any report at all makes the exit status
        // kFailed, as the usage text says.
        return report.isEmpty() ? kOk : kFailed;
    }

    if (action == QStringLiteral("clear")) {
        if (!noMoreArgs())
            return usage(QStringLiteral("clear takes no arguments"));
        // clear writes an empty list rather than deleting the queue file.
        return writeQueue(ctx, {});
    }

    if (action == QStringLiteral("save")) {
        if (args.size() != 1 || args.first().isEmpty())
            return usage(QStringLiteral("save needs one NAME"));
        FileResult saved;
        // BadName ends with kFailed and no message here; saveFileList is handed ctx.boxes. Only
        // Failed prints the target path and detail.
        switch (saveFileList(ctx.env, args.first(), *stored, ctx.boxes, &saved)) {
        case FileListSave::Saved:
            return kOk;
        case FileListSave::EmptyName:
            return usage(QStringLiteral("save needs one NAME"));
        case FileListSave::BadName:
            return kFailed;
        case FileListSave::Failed:
            ctx.err << "kestrune-cli queue: cannot write "
                    << QDir::toNativeSeparators(fileListPath(ctx.env, args.first())) << ": " << saved.detail
                    << '\n';
            return kFailed;
        }
        // Reached only for a result the switch does not list.
        return kFailed;
    }

    if (action == QStringLiteral("load")) {
        const bool append = line.isSet(QStringLiteral("append"));
        if (args.size() != 1 || args.first().isEmpty())
            return usage(QStringLiteral("load needs one NAME"));
        // A NAME holding a path separator is refused through ctx.boxes before any file is read.
        if (nameHoldsPathSeparator(args.first())) {
            ctx.boxes.ok(kAlertTitle, filelisttexts::badNameText());
            return kFailed;
        }
        const QString fileName = listFileName(ctx, args.first());
        FileResult read;
        bool windows1252 = false;
        // A list read as Windows-1252 only adds a notice on standard error, and the load goes on.
        const auto lines = readFileList(ctx.env, fileName, &read, &windows1252);
        if (!lines) {
            ctx.err << "kestrune-cli queue: cannot read "
                    << QDir::toNativeSeparators(ctx.env.dataDir() + fileName) << ": " << read.detail << '\n';
            return kFailed;
        }
        if (windows1252)
            ctx.err << "kestrune-cli queue: "
                    << windows1252Notice(QDir::toNativeSeparators(ctx.env.dataDir() + fileName)) << '\n';
        // --append concatenates the lists as they are, so entries already queued can appear twice.
        return writeQueue(ctx, append ? *stored + *lines : *lines);
    }

    return usage(QStringLiteral("unknown action '%1'").arg(action));
}

} // namespace kestrune::cli
