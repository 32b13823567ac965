#pragma once

#include <optional>
#include <QByteArray>
#include <QString>

class QFile;

namespace kestrune {

/// Why the first bytes of a file could not be read.
enum class FileHeadError {
    None,
    NotFound, ///< no such file, or a folder on the way is none
    Denied,   ///< the user may not read it
    Access,   ///< anything else: no regular file, an error of the device
    TooShort, ///< the file ends before the bytes asked for
};

struct FileHead {
    QByteArray bytes; ///< exactly the bytes asked for when error is None
    FileHeadError error = FileHeadError::None;
};

/// The first `length` bytes of a regular file, with one open and one read. The open does not
/// block (a pipe under a drawing's name must not stall a scan waiting for a writer), and
/// devices, FIFOs and sockets count as Access.
FileHead readFileHead(const QString& path, qsizetype length);

/// Reads from the open descriptor `fd` until `length` bytes are in `buffer`, the file ends or
/// a read fails (an interrupted read is tried again); the bytes read. Unix only.
qsizetype readUpTo(int fd, char* buffer, qsizetype length);

/// Opens a regular file for reading into `file`. A folder, a device, a FIFO or a socket is
/// refused before it is opened (opening one may wait for a writer, or have effects of its
/// own), and the open itself never waits. Empty on success, else why, in words naming the path.
QString openRegularFile(const QString& path, QFile& file);

/// Whether the file can be opened for reading now, without blocking: false for a missing
/// file, a folder, a file the user may not read.
bool opensForReading(const QString& path);

/// Whether the user may write the file, as access(2) reports it; nullopt when it is absent.
std::optional<bool> mayWrite(const QString& path);

/// What a save of the file would meet, found with as few system calls as the common case
/// allows (one for a file that may be written or is absent): the check runs over every
/// drawing of a queue that may hold a million.
enum class SaveAccess {
    Writable, ///< the user may write it (a folder under the name counts too)
    ReadOnly, ///< a regular file the user may not write
    Absent,   ///< no such file, or no regular file the user could be refused
};
SaveAccess saveAccessOf(const QString& path);

/// saveAccessOf over many paths in a row, as a queue lists them: the folder of the last
/// absolute path stays open, so the next path in it costs one faccessat of its name instead
/// of a look-up of every folder on the way.
class SaveAccessChecker {
  public:
    SaveAccessChecker() = default;
    ~SaveAccessChecker();
    SaveAccessChecker(const SaveAccessChecker&) = delete;
    SaveAccessChecker& operator=(const SaveAccessChecker&) = delete;

    SaveAccess of(const QString& path);

  private:
    QString m_folder; ///< the folder open as m_fd (-1: it did not open, each path goes the long way)
    int m_fd = -1;
    QByteArray m_name;
};

} // namespace kestrune
