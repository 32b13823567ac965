#pragma once

#include <functional>
#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

namespace kestrune {

/// Why a file could not be read or written; the callers turn these into their own messages.
enum class FileError { None, NotFound, PathNotFound, AccessDenied, IsDirectory, NotRegular, TooLarge, Other };

struct FileResult {
    FileError error = FileError::None;
    QString detail; ///< the system's own words, for messages

    bool ok() const { return error == FileError::None; }
};

/// Test hook for writeFileAtomically: return false from beforeReplace to stop as a killed
/// program would, with the temporary file written and the target not yet replaced. `sync`
/// stands in for fsync(2): it gets the descriptor of the temporary file (folder false) or of
/// the target's folder (folder true) and returns what fsync would.
struct AtomicWriteHooks {
    std::function<bool(const QString& tempPath)> beforeReplace;
    std::function<int(int fd, bool folder)> sync;
};

/// Writes bytes to a temporary file in the target's folder and renames it over the target,
/// so that a reader never sees a half-written file. A symbolic link is followed to the
/// regular file it names, which is replaced in its own folder; a link to nothing, and a
/// target that is no regular file (device, FIFO, socket, folder), are refused untouched
/// (NotRegular, IsDirectory). Run as root, a link is followed only when it and the file it
/// names belong to root (NotRegular otherwise), and a replaced file keeps its owner. An
/// existing target that the user may not write is left alone
/// (AccessDenied), as it would be by an ordinary write. Temporary files left beside the
/// target by writes that were killed are removed first. The temporary file is flushed to the
/// disk before the rename and the folder after it, so that a power cut leaves the old file
/// or the new one, never an empty one; a failed flush of the file keeps the old one.
FileResult writeFileAtomically(const QString& path, const QByteArray& bytes,
                               const AtomicWriteHooks* hooks = nullptr);

/// The temporary file names of writeFileAtomically for `path` start with this text.
QString atomicWriteTempPrefix(const QString& path);

/// How much each kind of file the program reads may hold: enough for any real file of that
/// kind, and a stop for a link to an endless device or a runaway file.
namespace readlimits {
inline constexpr qint64 kMiB = 1024 * 1024;
inline constexpr qint64 kSettingsStore = 256 * kMiB;
inline constexpr qint64 kQueue = 512 * kMiB;  ///< the queue and file lists
inline constexpr qint64 kTextBox = 64 * kMiB; ///< user scripts, names, favourites
inline constexpr qint64 kDefault = kQueue;
/// A drawing taken from standard input, which cannot seek and so is held whole.
inline constexpr qint64 kDrawingOnStandardInput = 256 * kMiB;
} // namespace readlimits

/// Reads the device to its end, but never more than maxBytes: nullopt when it holds more (a
/// device or a pipe that never ends), or when it fails.
std::optional<QByteArray> readAtMost(QIODevice& device, qint64 maxBytes);

/// Reads a whole regular file of at most maxBytes. Anything else (a device, a FIFO, a
/// socket, a folder) is refused at once without waiting for data (NotRegular, IsDirectory),
/// a longer file with TooLarge.
std::optional<QByteArray> readWholeFile(const QString& path, FileResult* result = nullptr,
                                        qint64 maxBytes = readlimits::kDefault);

/// Text files are 8-bit text in the locale's encoding with CR LF line ends.
QByteArray encodeText(const QString& text);
QString decodeText(const QByteArray& bytes);

/// Splits text into lines: CR LF, a lone CR or a lone LF ends a line, empty lines are kept,
/// and no line starts after a final line end.
QStringList splitLines(const QString& text);

/// Joins lines with CR LF after each one.
QString joinLinesCrLf(const QStringList& lines);

/// A text box saved to a file: its text plus one CR LF.
QByteArray textBoxFileBytes(const QString& text);

/// A text box read back: the whole content less its last two characters; nullopt when the
/// file holds fewer than two characters (the box then keeps what it had).
std::optional<QString> textBoxFromFileText(const QString& content);

/// True when the file may not be written: the user lacks write permission, or no write bit
/// is set at all (a file marked read-only stays read-only even for the administrator, as
/// the read-only attribute does on Windows).
bool isReadOnlyFile(const QString& path);

/// True when a normal file (not a directory, not hidden) of exactly that name exists.
bool normalFileExists(const QString& path);

} // namespace kestrune
