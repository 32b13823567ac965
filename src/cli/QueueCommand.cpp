#include "settings/Settings.h"
#include "settings/SettingsIO.h"
#include "settings/WorkingState.h"
#include "CliContext.h"
#include "CommandArguments.h"
#include "platform/NameCheck.h"
#include "platform/StoreLock.h"
#include "queue/DrawingQueue.h"
#include "queue/FileLists.h"
#include "queue/QueueWalk.h"
#include "queue/QueueChecks.h"
#include "queue/QueueSort.h"

#include <QDir>
#include <QFileInfo>

namespace kestrune::cli {

namespace {

const char* const kQueueUsage =
    "Usage: kestrune-cli queue ACTION [ARGS]\n"
    "Works on the drawing queue the program restores at its next start.\n\n"
    "Actions:\n"
    "  list                          print the queued entries, one per line\n"
    "  add PATH...                   append the paths (relative ones made absolute)\n"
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
    "and list those on standard error.\n\n"
    "Exit status: 0 done, 1 failed, 2 wrong arguments, 3 done but some paths skipped.\n";

/// The stored queue; a file that cannot be read is an error, never an empty queue that the
/// command would then write over.
std::optional<QStringList> readQueue(CliContext& ctx) {
    FileResult failure;
    std::optional<QStringList> queue = readStoredQueue(WorkingStateFiles::of(ctx.env), &failure);
    if (!queue)
        ctx.err << "kestrune-cli queue: cannot read the queue: " << failure.detail << '\n';
    return queue;
}

/// Names a batch script line cannot carry are left out of the queue; says which, on
/// standard error. kPartly when there were any.
int reportSkipped(CliContext& ctx, const QStringList& skipped) {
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
    const QString path = WorkingStateFiles::of(ctx.env).queue;
    const FileResult written = writeFileAtomically(path, queueFileBytes(queue));
    if (!written.ok()) {
        ctx.err << "kestrune-cli queue: cannot write " << QDir::toNativeSeparators(path) << ": "
                << written.detail << '\n';
        return kFailed;
    }
    return kOk;
}

QString storedPattern(CliContext& ctx) {
    Settings settings = Settings::defaults(ctx.env.host);
    readAllKeys(ctx.store, ctx.boxes, ctx.env.host, settings);
    return settings.text(Key::DWGPattern);
}

/// The file a list name stands for: NAME.LST, or NAME itself when it already names a list
/// file of DATA (as the file view shows them, extension included).
QString listFileName(const CliContext& ctx, const QString& name) {
    const QString ext = name.right(4).toUpper();
    if ((ext == QStringLiteral(".LST") || ext == QStringLiteral(".TXT")) &&
        QFileInfo(ctx.env.dataDir() + name).isFile() && !QFileInfo(fileListPath(ctx.env, name)).isFile())
        return name;
    return name + QStringLiteral(".LST");
}

const QStringList kActions = {QStringLiteral("list"),  QStringLiteral("add"),     QStringLiteral("add-tree"),
                              QStringLiteral("sort"),  QStringLiteral("reverse"), QStringLiteral("upper"),
                              QStringLiteral("lower"), QStringLiteral("dedupe"),  QStringLiteral("verify"),
                              QStringLiteral("clear"), QStringLiteral("save"),    QStringLiteral("load")};

} // namespace

int runQueue(CliContext& ctx, const QStringList& arguments) {
    // The action word first; its own options are parsed with the arguments after it.
    CommandArguments command(ctx, QStringLiteral("queue"), kQueueUsage);
    command.argumentsAsGiven();
    if (const auto status = command.parse(arguments))
        return *status;
    if (command.arguments().isEmpty())
        return command.usageError(QStringLiteral("no action given"));
    const QString action = command.arguments().first();
    if (!kActions.contains(action))
        return command.usageError(QStringLiteral("unknown action '%1'").arg(action));

    CommandArguments line(ctx, QStringLiteral("queue"), kQueueUsage);
    if (action == QStringLiteral("add-tree"))
        line.option(QStringLiteral("pattern"), QStringLiteral("P"));
    else if (action == QStringLiteral("sort"))
        line.option(QStringLiteral("descending"));
    else if (action == QStringLiteral("load"))
        line.option(QStringLiteral("append"));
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
        const std::optional<QStringList> entries = readQueue(ctx);
        if (!entries)
            return kFailed;
        for (const QString& entry : *entries)
            ctx.out << entry << '\n';
        return kOk;
    }

    // Every other action reads the queue and may write it back: one at a time, so that
    // actions run at the same time never lose each other's entries.
    const StoreLock lock(ctx.store.lockFilePath());
    if (!lock) {
        ctx.err << "kestrune-cli queue: " << lock.errorText() << '\n';
        return kFailed;
    }
    const std::optional<QStringList> stored = readQueue(ctx);
    if (!stored)
        return kFailed;

    if (action == QStringLiteral("add")) {
        if (args.isEmpty())
            return usage(QStringLiteral("add needs at least one PATH"));
        QStringList queue = *stored;
        QStringList skipped;
        for (const QString& arg : std::as_const(args)) {
            const QString path = QDir::isAbsolutePath(arg) ? arg : QDir::current().absoluteFilePath(arg);
            (scriptCanCarry(path) ? queue : skipped).append(path);
        }
        if (skipped.size() < args.size()) {
            if (const int status = writeQueue(ctx, queue); status != kOk)
                return status;
        }
        return reportSkipped(ctx, skipped);
    }

    if (action == QStringLiteral("add-tree")) {
        if (args.size() != 1)
            return usage(QStringLiteral("add-tree needs exactly one DIR"));
        const auto given = line.value(QStringLiteral("pattern"));
        const QString pattern = given ? *given : storedPattern(ctx);
        const QString dir = QDir::current().absoluteFilePath(args.first());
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
        const qint64 added = AddFilesRecursive(dir, pattern, queue, callbacks);
        const int status = writeQueue(ctx, queue);
        if (status != kOk)
            return status;
        ctx.out << added << '\n';
        for (const QString& said : std::as_const(unreadable))
            ctx.err << said << '\n';
        const int skippedStatus = reportSkipped(ctx, skipped);
        return unreadable.isEmpty() ? skippedStatus : kPartly;
    }

    if (action == QStringLiteral("sort")) {
        const bool descending = line.isSet(QStringLiteral("descending"));
        if (!noMoreArgs())
            return usage(QStringLiteral("sort takes only --descending"));
        DrawingQueue queue;
        queue.SetEntries(*stored);
        descending ? queue.SortDescending() : queue.SortAscending();
        return writeQueue(ctx, queue.Entries());
    }

    if (action == QStringLiteral("reverse") || action == QStringLiteral("upper") ||
        action == QStringLiteral("lower")) {
        if (!noMoreArgs())
            return usage(action + QStringLiteral(" takes no arguments"));
        DrawingQueue queue;
        queue.SetEntries(*stored);
        bool done = false;
        QString procedure;
        if (action == QStringLiteral("reverse")) {
            done = queue.Reverse();
            procedure = queueprocs::kReverse2;
        } else if (action == QStringLiteral("upper")) {
            done = queue.ToUpper();
            procedure = queueprocs::kUpperCase;
        } else {
            done = queue.ToLower();
            procedure = queueprocs::kLowerCase;
        }
        if (!done) {
            ctx.boxes.ok(QString(), queueTableErrorText(procedure));
            return kFailed;
        }
        return writeQueue(ctx, queue.Entries());
    }

    if (action == QStringLiteral("dedupe")) {
        if (!noMoreArgs())
            return usage(QStringLiteral("dedupe takes no arguments"));
        QStringList queue = *stored;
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
        return report.isEmpty() ? kOk : kFailed;
    }

    if (action == QStringLiteral("clear")) {
        if (!noMoreArgs())
            return usage(QStringLiteral("clear takes no arguments"));
        return writeQueue(ctx, {});
    }

    if (action == QStringLiteral("save")) {
        if (args.size() != 1 || args.first().isEmpty())
            return usage(QStringLiteral("save needs one NAME"));
        FileResult saved;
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
        return kFailed;
    }

    if (action == QStringLiteral("load")) {
        const bool append = line.isSet(QStringLiteral("append"));
        if (args.size() != 1 || args.first().isEmpty())
            return usage(QStringLiteral("load needs one NAME"));
        if (nameHoldsPathSeparator(args.first())) {
            ctx.boxes.ok(kAlertTitle, filelisttexts::badNameText());
            return kFailed;
        }
        const QString fileName = listFileName(ctx, args.first());
        FileResult read;
        const auto lines = readFileList(ctx.env, fileName, &read);
        if (!lines) {
            ctx.err << "kestrune-cli queue: cannot read "
                    << QDir::toNativeSeparators(ctx.env.dataDir() + fileName) << ": " << read.detail << '\n';
            return kFailed;
        }
        return writeQueue(ctx, append ? *stored + *lines : *lines);
    }

    return usage(QStringLiteral("unknown action '%1'").arg(action));
}

} // namespace kestrune::cli
