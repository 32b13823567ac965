/*
 * Runs the scan subcommand. It checks the arguments and turns the --versions list into version
 * texts. It then walks DIR with searchForFileREV and either prints the paths found or writes them
 * into the stored queue. Problems reported by the scan callbacks, and names holding a line break,
 * are counted in one tally; when that tally is nonzero, a run that otherwise succeeded ends with
 * status kPartly. The queue is changed only while a StoreLock is held, and it is read and written
 * under that same lock so that --add keeps the entries already stored.
 */
#include "settings/WorkingState.h"
#include "platform/StoreLock.h"
#include "CliContext.h"
#include "CommandArguments.h"
#include "dwg/DwgRelease.h"
#include "dwg/DwgVersionScan.h"
#include "platform/NameCheck.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace kestrune::cli {

namespace {

// Usage text handed to CommandArguments. The exit statuses it lists describe what runScan returns,
// so the two must change together.
const char* const kScanUsage =
    "Usage: kestrune-cli scan DIR [--versions LIST] [--add | --replace]\n"
    "Finds every drawing below DIR (all folders under it) whose file format is one of LIST,\n"
    "as the DWG version scan window does.\n\n"
    "  --versions LIST  release names or version texts, separated by commas: R12, R13, R14,\n"
    "                   2000, 2004, 2007, 2010, 2013, 2018 (or AC1009, AC1012, ...);\n"
    "                   R12 when not given, as the scan window starts\n"
    "  --add            append the drawings found to the stored queue\n"
    "  --replace        replace the stored queue with the drawings found\n\n"
    "Without --add or --replace each drawing's full path is printed on a line of its own, in\n"
    "the order the scan found them, with the case it has on disk. The number found and every\n"
    "drawing that could not be read go to standard error.\n\n"
    "Exit status: 0 done, 1 failed, 2 wrong arguments, 3 done but some drawings could not be\n"
    "read or listed.\n";

} // namespace

int runScan(CliContext& ctx, const QStringList& arguments) {
    CommandArguments line(ctx, QStringLiteral("scan"), kScanUsage);
    line.option(QStringLiteral("versions"), QStringLiteral("LIST"))
        .option(QStringLiteral("add"))
        .option(QStringLiteral("replace"));
    // A status from parse ends the command at once with that status. An empty result means the
    // options and arguments are ready to be read.
    if (const auto status = line.parse(arguments))
        return *status;
    if (line.arguments().size() != 1)
        return line.usageError(QStringLiteral("scan needs exactly one DIR"));
    const bool add = line.isSet(QStringLiteral("add"));
    const bool replace = line.isSet(QStringLiteral("replace"));
    if (add && replace)
        return line.usageError(QStringLiteral("--add and --replace exclude each other"));

    QStringList versionTexts;
    // Without --versions the list is R12 alone. Each word is trimmed, so "R12, 2000" works.
    // SkipEmptyParts drops the empty items that ",," would produce.
    const QString versions = line.value(QStringLiteral("versions")).value_or(QStringLiteral("R12"));
    for (const QString& word : versions.split(u',', Qt::SkipEmptyParts)) {
        const auto release = dwgReleaseNamed(word.trimmed());
        if (!release)
            return line.usageError(QStringLiteral("unknown version '%1'").arg(word.trimmed()));
        // Two words naming the same release give the same versionText, which is kept only once.
        // The list handed to the scan therefore holds no duplicates.
        if (!versionTexts.contains(release->versionText))
            versionTexts.append(release->versionText);
    }
    // Reached when LIST yields no item at all, for example an empty value or "--versions ,",
    // because every part is skipped as empty.
    if (versionTexts.isEmpty())
        return line.usageError(QStringLiteral("--versions names no version"));

    // A relative DIR is resolved against the current folder, so the search starts from an absolute
    // path.
    const QString dir = QDir::current().absoluteFilePath(line.arguments().first());
    if (!QFileInfo(dir).isDir()) {
        ctx.err << "kestrune-cli scan: " << line.arguments().first() << " is no folder\n";
        return kFailed;
    }

    QStringList found;
    // Counts every unreadable drawing, skipped name, unreadable folder and name with a line break.
    // Any nonzero count turns a finished run into kPartly instead of kOk.
    int problems = 0;
    DwgScanCallbacks callbacks;
    // The callbacks capture ctx and problems by reference. They are held in a local and handed to
    // the search call below, within this function.
    callbacks.fileFailed = [&](const DwgScanFailure& failure) {
        ++problems;
        ctx.err << "kestrune-cli scan: cannot read " << failure.path << ": " << failure.description
                << " (error " << failure.number << ")\n";
    };
    callbacks.nameSkipped = [&](const QString& path) {
        ++problems;
        ctx.err << "kestrune-cli scan: left out, a script line cannot carry its name: " << printableName(path)
                << '\n';
    };
    callbacks.folderUnreadable = [&](const QString& folder, const QString& reason) {
        ++problems;
        ctx.err << "kestrune-cli scan: could not enter the folder " << printableName(folder) << ": " << reason
                << '\n';
    };
    // found is filled in the order the scan reports matches. That order is kept for both printing
    // and queueing.
    searchForFileREV(dir, dwgscantexts::kPattern, versionTexts, found, hostPathStyle(), callbacks);

    // One path a line, here and in the queue file: a name holding a line break cannot be
    // either, so it is reported instead of split into two entries.
    QStringList listed;
    for (const QString& path : std::as_const(found)) {
        if (path.contains(u'\n') || path.contains(u'\r')) {
            ++problems;
            ctx.err << "kestrune-cli scan: left out, its name holds a line break: " << path << '\n';
            continue;
        }
        listed.append(path);
    }

    // Both modes hold the lock until return. The StoreLock is released when it goes out of scope,
    // also on the early kFailed returns.
    if (add || replace) {
        // From the read to the write, as every writer of the queue: a `queue add` or the
        // window's save in between would be lost.
        const StoreLock lock(ctx.store.lockFilePath());
        if (!lock) {
            ctx.err << "kestrune-cli scan: " << lock.errorText() << '\n';
            return kFailed;
        }
        const WorkingStateFiles files = WorkingStateFiles::of(ctx.env);
        FileResult failure;
        // A queue that cannot be read stops the command before anything is written, so --replace
        // never overwrites a queue it failed to read.
        const std::optional<QStringList> stored = readStoredQueue(files, &failure);
        if (!stored) {
            ctx.err << "kestrune-cli scan: cannot read the queue: " << failure.detail << '\n';
            return kFailed;
        }
        // With --add, the stored entries come first and the new ones follow, with no removal of
        // duplicates: stored [a, b] plus found [b, c] gives [a, b, b, c]. With --replace, the
        // found list alone is used, which may be empty.
        const QStringList queue = add ? *stored + listed : listed;
        const FileResult written = writeFileAtomically(files.queue, queueFileBytes(queue));
        if (!written.ok()) {
            ctx.err << "kestrune-cli scan: cannot write " << files.queue << ": " << written.detail << '\n';
            return kFailed;
        }
        // The count is of drawings found and listed, not the size of the resulting queue.
        ctx.err << listed.size()
                << (add ? " drawings added to the queue\n" : " drawings now make the queue\n");
    } else {
        for (const QString& path : std::as_const(listed))
            ctx.out << path << '\n';
        ctx.err << listed.size() << " drawings found\n";
    }
    // Reaching this point means the listing or the queue write succeeded. Reported problems only
    // lower the status to kPartly.
    return problems ? kPartly : kOk;
}

} // namespace kestrune::cli
