/*
 * Turns a drag-and-drop onto the queue into queue entries. droppedFiles takes the local paths, in
 * native separators, out of the mime data. dropOntoQueue then routes each path: directories go to
 * the recursive walk, and filter matches are appended directly. .TXT list files are read, decoded
 * and filtered line by line through listLinesToQueue. Every name goes through scriptCanCarry
 * before it enters the queue, and a rejected name goes to callbacks.skipped.
 */
#include "queue/QueueDrop.h"

#include "platform/NameCheck.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"
#include "queue/DrawingQueue.h"
#include "platform/Wildcard.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace kestrune {

QStringList droppedFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    // URLs that are not local files are dropped silently.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.append(QDir::toNativeSeparators(url.toLocalFile()));
    return files;
}

QStringList listLinesToQueue(const QString& fileText, const QString& dwgPattern, PathStyle style) {
    // Each line is matched against the pattern with this prefix in front, e.g. Windows style with
    // "*.dwg" tests lines against "?:\*.dwg".
    const QString prefix = style == PathStyle::Windows ? QStringLiteral("?:\\") : QStringLiteral("/");
    const WildcardPattern pattern(QString(prefix + dwgPattern));
    QStringList kept;
    for (QString line : splitLines(fileText)) {
        // A lone quote is not a quoted line: it is kept as it is (and matches no path), so
        // one stray character does not end the whole drop.
        if (line.size() >= 2 && line.startsWith(u'"') && line.endsWith(u'"'))
            line = line.mid(1, line.size() - 2);
        if (pattern.matches(line))
            kept.append(line);
    }
    return kept;
}

DropOutcome dropOntoQueue(const QStringList& paths, const DropPatterns& patterns, DrawingQueue& queue,
                          const WalkCallbacks& callbacks) {
    // An empty list means the data held no files, which lets the window skip refreshing its
    // controls.
    if (paths.isEmpty())
        return DropOutcome::NoFiles;
    const WildcardPattern filter(patterns.filter);
    const WildcardPattern listFile(u"*.TXT");
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // A path that no longer exists is not a directory, so it is judged by the patterns alone.
        if (info.isDir()) {
            // No progress is passed, so this walk cannot be stopped; its own skipped names go to
            // the same callbacks.
            AddFilesRecursive(path, patterns.filter, queue, callbacks);
        } else if (filter.matches(path)) {
            if (scriptCanCarry(path))
                queue.Append(path);
            else if (callbacks.skipped)
                callbacks.skipped(path);
        } else if (listFile.matches(path)) {
            const auto bytes = readWholeFile(path);
            // An unreadable list is passed over without any report, and the loop goes on with the
            // next dropped path.
            if (!bytes)
                continue;
            const DecodedText decoded = decodeInputText(*bytes);
            if (decoded.windows1252 && callbacks.readAsWindows1252)
                callbacks.readAsWindows1252(path);
            QStringList lines = listLinesToQueue(decoded.text, patterns.dwgPattern, patterns.style);
            // Rejected lines are reported one by one, and the remaining lines then enter the queue
            // in a single AppendMany.
            lines.removeIf([&callbacks](const QString& line) {
                if (scriptCanCarry(line))
                    return false;
                if (callbacks.skipped)
                    callbacks.skipped(line);
                return true;
            });
            queue.AppendMany(lines);
        }
    }
    return DropOutcome::Handled;
}

} // namespace kestrune
