#pragma once

#include "platform/FileFacts.h"

#include <functional>
#include <optional>
#include <QString>
#include <QStringList>

namespace kestrune {

/// The "+" add's report: title "Scan Complete", text the count followed by
/// " Files Added to Queue.".
inline const QString kScanCompleteTitle = QStringLiteral("Scan Complete");
QString scanCompleteText(qint64 count);

/// What a walk hands back to the window while it runs.
struct WalkCallbacks {
    /// Called at the start of every directory, before it is listed; the window lets pending
    /// events run here so that it repaints during a long walk.
    std::function<void(const QString& dir)> enteringDirectory;
    /// Called for every path that would have been added but whose name a batch script line
    /// cannot carry (see scriptNameFault; a name on disk that is not valid UTF-8 counts as
    /// NotText). Such a path is never added nor counted. A directory whose name is not valid
    /// UTF-8 cannot be walked and is reported here too, with a separator at its end.
    std::function<void(const QString& path)> skipped;
    /// Called for a dropped list file that was no UTF-8 and was read as Windows-1252.
    std::function<void(const QString& file)> readAsWindows1252;
    /// Called for every folder below the start that cannot be entered (no permission, gone
    /// meanwhile), with the system's reason; its files are not added.
    std::function<void(const QString& dir, const QString& reason)> unreadable;
    /// Asked before each folder and each file found: false ends the walk there. The paths
    /// appended until then stay appended; the caller takes them back if it must.
    std::function<bool()> keepWalking;
};

/// `AddFilesRecursive` (dir, pattern, list): depth first, entries in the order the file
/// system returns them (hidden ones included); every file whose name has at least as many
/// characters as the pattern and matches it by the wildcard match is passed to `append` as
/// dir + separator + name and counted. Directories are walked,
/// never appended, even when their names match. A directory that cannot be listed is
/// skipped and reported to `unreadable`. Symbolic links to directories are followed, but no directory is
/// walked twice, so links that form a cycle end the descent there. An empty `dir` walks nothing (it would
/// otherwise become the root of the whole file system).
///
/// Returns the number of paths this call appended.
qint64 AddFilesRecursive(const QString& dir, const QString& pattern,
                         const std::function<void(const QString&)>& append,
                         const WalkCallbacks& callbacks = {});

/// A file the walk found whose name matched, handed over while its folder is still open, so
/// that a caller reading every such file (the version scan) opens it relative to the folder:
/// the system does not look up the whole path again, and no path is built unless wanted.
struct FoundFile {
    enum class Kind {
        Regular, ///< the folder listing (or a look at a link's target) says a regular file
        Other,   ///< a FIFO, a device, a socket, a broken link: what it is shows on opening
    };
    const QString& folder; ///< as walked, ending in a separator
    const QString& name;
    Kind kind = Kind::Other;
    int folderFd = -1;               ///< the open folder, or -1: `native` is then the whole path
    const char* native = nullptr;    ///< the name as the system spells it (POSIX only)
    const char* readAhead = nullptr; ///< the head the walk read already, or null
    FileHeadError readAheadError = FileHeadError::None;

    QString path() const { return folder + name; }
    /// The first `length` bytes into `buffer`, as readFileHead reports them. A regular file
    /// costs an open, a read and a close (no look at the type: the listing told it), nothing
    /// when the walk read it ahead.
    FileHeadError readHead(char* buffer, qsizetype length) const;
};

/// The walk of AddFilesRecursive, each file that would be appended handed to `found`. With a
/// `readAheadLength` (at most 16), the walk reads that many first bytes of a folder's regular
/// files before it hands them over, on two threads where there are two processors; the
/// callbacks still come in the walk's order and on the calling thread.
qint64 walkFiles(const QString& dir, const QString& pattern,
                 const std::function<void(const FoundFile&)>& found, const WalkCallbacks& callbacks = {},
                 qsizetype readAheadLength = 0);

/// The same walk into a string list.
qint64 AddFilesRecursive(const QString& dir, const QString& pattern, QStringList& list,
                         const WalkCallbacks& callbacks = {});

/// `PathExists` (path, directory flag): false for an empty path. With the flag, true when
/// the path names an existing directory or file (a path ending in a separator only a
/// directory); without it, true when it names a normal file. The last part of the path may
/// hold the wildcards * and ?; then any match counts. Any failure gives false.
bool PathExists(const QString& path, bool directory);

/// `FileNameMatches` (path, name): looks for the path (its last part may hold * and ?) and
/// compares the name of the first file found with `name`, both upper-cased. False when no
/// file is found; nullopt when the search itself fails (the folder cannot be read), which
/// the caller handles as it handles any failure of its own.
std::optional<bool> FileNameMatches(const QString& path, const QString& name);

} // namespace kestrune
