#pragma once

#include "platform/PathStyle.h"
#include "queue/QueueWalk.h"

#include <QStringList>

class QMimeData;

namespace kestrune {

class DrawingQueue;

/// The local files a drag carries, in the order the data lists them; empty when the data
/// holds no list of files (then a drag over shows no drop effect and a drop does nothing).
QStringList droppedFiles(const QMimeData* data);

/// What a drop on the queue was, so that the window knows whether to refresh its controls.
enum class DropOutcome {
    NoFiles, ///< the dropped data held no file list: no drop effect, nothing done
    Handled, ///< every dropped path was handled
};

/// The patterns a drop applies.
struct DropPatterns {
    QString filter;                    ///< the text of `tbDwgFilter`: whole paths of dropped files
    QString dwgPattern;                ///< `DWGPattern`: the lines of a dropped .TXT list
    PathStyle style = hostPathStyle(); ///< which form a list line must have, see below
};

/// Drop on the queue, for each dropped path in order:
/// - a directory is walked with AddFilesRecursive and the filter (no message);
/// - a file whose whole path matches the filter is appended itself;
/// - else a file matching "*.TXT" is read line by line: a line whose first and last
///   characters are both double quotes loses them, and the line is appended when it matches
///   "?:\" + dwgPattern (Windows style) or "/" + dwgPattern (POSIX style);
/// - anything else is ignored.
/// A list file that cannot be read contributes nothing. The dropped files are never changed.
/// A path or list line whose name a batch script line cannot carry is not appended; it goes
/// to callbacks.skipped instead, as the walk's do.
/// An empty `paths` means the data held no file list.
DropOutcome dropOntoQueue(const QStringList& paths, const DropPatterns& patterns, DrawingQueue& queue,
                          const WalkCallbacks& callbacks = {});

/// The lines of a dropped .TXT list's text that the drop appends, in order.
QStringList listLinesToQueue(const QString& fileText, const QString& dwgPattern, PathStyle style);

} // namespace kestrune
