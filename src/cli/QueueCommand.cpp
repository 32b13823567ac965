#include "app/Settings.h"
#include "app/SettingsIO.h"
#include "app/WorkingState.h"
#include "CliContext.h"
#include "platform/StoreLock.h"
#include "queue/DrawingQueue.h"
#include "queue/FileLists.h"
#include "queue/FileWalk.h"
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
    "Exit status: 0 done, 1 failed, 2 wrong arguments.\n";

int usage(CliContext& ctx, const QString& problem) {
    ctx.err << "kestrune-cli queue: " << problem << "\n\n" << kQueueUsage;
    return kUsage;
}

QStringList readQueue(const CliContext& ctx) {
    WorkingState state;
    readWorkingState(WorkingStateFiles::of(ctx.env), state);
    return state.queue;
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

/// Takes a "--flag" out of the arguments; true when it was there.
bool takeFlag(QStringList& args, const QString& flag) {
    return args.removeAll(flag) > 0;
}

} // namespace

int runQueue(CliContext& ctx, const QStringList& arguments) {
    QStringList args = arguments;
    if (args.isEmpty())
        return usage(ctx, QStringLiteral("no action given"));
    const QString action = args.takeFirst();
    if (action == QStringLiteral("--help") || action == QStringLiteral("-h")) {
        ctx.out << kQueueUsage;
        return kOk;
    }

    // Every action reads the queue and may write it back: one at a time, so that actions
    // run at the same time never lose each other's entries.
    const StoreLock lock(ctx.store.lockFilePath());
    if (!lock) {
        ctx.err << "kestrune-cli queue: " << lock.errorText() << '\n';
        return kFailed;
    }

    auto noMoreArgs = [&]() { return args.isEmpty(); };

    if (action == QStringLiteral("list")) {
        if (!noMoreArgs())
            return usage(ctx, QStringLiteral("list takes no arguments"));
        for (const QString& entry : readQueue(ctx))
            ctx.out << entry << '\n';
        return kOk;
    }

    if (action == QStringLiteral("add")) {
        if (args.isEmpty())
            return usage(ctx, QStringLiteral("add needs at least one PATH"));
        QStringList queue = readQueue(ctx);
        for (const QString& path : std::as_const(args))
            queue.append(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
        return writeQueue(ctx, queue);
    }

    if (action == QStringLiteral("add-tree")) {
        QString pattern;
        bool patternGiven = false;
        const qsizetype at = args.indexOf(QStringLiteral("--pattern"));
        if (at >= 0) {
            if (at + 1 >= args.size())
                return usage(ctx, QStringLiteral("--pattern needs a value"));
            pattern = args.at(at + 1);
            patternGiven = true;
            args.remove(at, 2);
        }
        if (args.size() != 1)
            return usage(ctx, QStringLiteral("add-tree needs exactly one DIR"));
        if (!patternGiven)
            pattern = storedPattern(ctx);
        const QString dir = QDir::current().absoluteFilePath(args.first());
        QStringList queue = readQueue(ctx);
        RecursiveAddCount() = 0;
        AddFilesRecursive(dir, pattern, queue);
        const int status = writeQueue(ctx, queue);
        if (status == kOk)
            ctx.out << RecursiveAddCount() << '\n';
        return status;
    }

    if (action == QStringLiteral("sort")) {
        const bool descending = takeFlag(args, QStringLiteral("--descending"));
        if (!noMoreArgs())
            return usage(ctx, QStringLiteral("sort takes only --descending"));
        DrawingQueue queue;
        queue.SetEntries(readQueue(ctx));
        descending ? queue.SortDescending() : queue.SortAscending();
        return writeQueue(ctx, queue.Entries());
    }

    if (action == QStringLiteral("reverse") || action == QStringLiteral("upper") ||
        action == QStringLiteral("lower")) {
        if (!noMoreArgs())
            return usage(ctx, action + QStringLiteral(" takes no arguments"));
        DrawingQueue queue;
        queue.SetEntries(readQueue(ctx));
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
            return usage(ctx, QStringLiteral("dedupe takes no arguments"));
        QStringList queue = readQueue(ctx);
        const int removed = removeDuplicateEntries(queue);
        const int status = removed > 0 ? writeQueue(ctx, queue) : kOk;
        if (status == kOk)
            ctx.out << removed << '\n';
        return status;
    }

    if (action == QStringLiteral("verify")) {
        if (!noMoreArgs())
            return usage(ctx, QStringLiteral("verify takes no arguments"));
        const QStringList report = VerifyQueueFiles(readQueue(ctx));
        for (const QString& path : report)
            ctx.out << path << '\n';
        return report.isEmpty() ? kOk : kFailed;
    }

    if (action == QStringLiteral("clear")) {
        if (!noMoreArgs())
            return usage(ctx, QStringLiteral("clear takes no arguments"));
        return writeQueue(ctx, {});
    }

    if (action == QStringLiteral("save")) {
        if (args.size() != 1 || args.first().isEmpty())
            return usage(ctx, QStringLiteral("save needs one NAME"));
        FileResult saved;
        switch (saveFileList(ctx.env, args.first(), readQueue(ctx), ctx.boxes, &saved)) {
        case FileListSave::Saved:
            return kOk;
        case FileListSave::EmptyName:
            return usage(ctx, QStringLiteral("save needs one NAME"));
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
        const bool append = takeFlag(args, QStringLiteral("--append"));
        if (args.size() != 1 || args.first().isEmpty())
            return usage(ctx, QStringLiteral("load needs one NAME"));
        if (nameHoldsPathSeparator(args.first())) {
            ctx.boxes.ok(filelisttexts::kAlertTitle, filelisttexts::badNameText());
            return kFailed;
        }
        const QString fileName = listFileName(ctx, args.first());
        const auto lines = readFileList(ctx.env, fileName);
        if (!lines) {
            ctx.err << "kestrune-cli queue: cannot read "
                    << QDir::toNativeSeparators(ctx.env.dataDir() + fileName) << '\n';
            return kFailed;
        }
        return writeQueue(ctx, append ? readQueue(ctx) + *lines : *lines);
    }

    return usage(ctx, QStringLiteral("unknown action '%1'").arg(action));
}

} // namespace kestrune::cli
