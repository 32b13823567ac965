/*
 * Answers questions about files on disk without blocking and with few system calls. It can read a
 * file's first bytes, open a regular file into a QFile, tell whether a file can be read or
 * written, and say what a save would meet. On Unix the functions call the system directly, and
 * every open uses O_NONBLOCK and O_NOCTTY so a FIFO or terminal never stalls the process.
 * Elsewhere QFile and QFileInfo do the same work more coarsely. SaveAccessChecker keeps one folder
 * descriptor open between calls and falls back to saveAccessOf whenever a path is relative, lies
 * directly under the root, or its folder will not open.
 */
#include "platform/FileFacts.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrune {

#ifdef Q_OS_UNIX
// A read may return fewer bytes than asked, so this loops; end of file (0) or any error other than
// EINTR stops it, and a result below length means either.
qsizetype readUpTo(int fd, char* buffer, qsizetype length) {
    qsizetype got = 0;
    while (got < length) {
        const ssize_t n = ::read(fd, buffer + got, size_t(length - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}
#endif

FileHead readFileHead(const QString& path, qsizetype length) {
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type is then checked on
    // the descriptor itself, so nothing swapped in under the name is read.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // ENOENT, or ENOTDIR for a path part that is no folder, maps to NotFound; EACCES or EPERM
        // maps to Denied; any other errno maps to Access.
        return {{},
                error == ENOENT || error == ENOTDIR ? FileHeadError::NotFound
                : error == EACCES || error == EPERM ? FileHeadError::Denied
                                                    : FileHeadError::Access};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {{}, FileHeadError::Access};
    }
    // Uninitialized bytes are never exposed, because the buffer is returned only when readUpTo
    // filled all of it.
    QByteArray buffer(length, Qt::Uninitialized);
    const qsizetype got = readUpTo(fd, buffer.data(), length);
    ::close(fd);
    // A 10-byte file asked for 16 gives got 10, so TooShort with no bytes.
    if (got < length)
        return {{}, FileHeadError::TooShort};
    return {std::move(buffer), FileHeadError::None};
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{},
                file.error() == QFileDevice::OpenError && !file.exists() ? FileHeadError::NotFound
                                                                         : FileHeadError::Access};
    QByteArray bytes = file.read(length);
    if (bytes.size() < length)
        return {{}, FileHeadError::TooShort};
    return {std::move(bytes), FileHeadError::None};
#endif
}

QString openRegularFile(const QString& path, QFile& file) {
    const QString folder = QStringLiteral("%1 is a folder.").arg(path);
    const QString notRegular =
        QStringLiteral("%1 is not a regular file (it is a device, a FIFO or a socket), so "
                       "Kestrune does not read it.")
            .arg(path);
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // An empty path is reported as missing whatever errno holds, since no stat ran for it.
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0)
        return errno == ENOENT || native.isEmpty()
                   ? QStringLiteral("%1 does not exist.").arg(path)
                   : QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(::strerror(errno)));
    if (S_ISDIR(st.st_mode))
        return folder;
    if (!S_ISREG(st.st_mode))
        return notRegular;
    // The stat above refuses folders, devices, FIFOs and sockets before any open, because opening
    // one may wait or have effects of its own.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(::strerror(errno)));
    // Swapped for something else since the look above.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegular;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // With AutoCloseHandle the QFile owns the descriptor once open succeeds; on failure it is
    // closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    }
    return {};
#else
    const QFileInfo info(path);
    if (info.isDir())
        return folder;
    // A path that does not exist passes this check and fails at the open below with QFile's
    // message.
    if (info.exists() && !info.isFile())
        return notRegular;
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    return {};
#endif
}

bool opensForReading(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return false;
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    // Only a folder is refused here; a FIFO or device that opens without blocking counts as
    // readable.
    const bool isFile = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    return isFile;
#else
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
#endif
}

std::optional<bool> mayWrite(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    // ENOENT gives nullopt; every other refusal, ENOTDIR included, gives false.
    if (::access(native.constData(), W_OK) == 0)
        return true;
    if (errno == ENOENT)
        return std::nullopt;
    return false;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return info.isWritable();
#endif
}

SaveAccess saveAccessOf(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return SaveAccess::Absent;
    // One access call settles the common cases, writable or absent; only a refusal costs a stat.
    if (::access(native.constData(), W_OK) == 0)
        return SaveAccess::Writable;
    if (errno == ENOENT || errno == ENOTDIR)
        return SaveAccess::Absent;
    // Refused: only a regular file is a drawing the user cannot save.
    struct stat st {};
    // A folder or device the user may not write gives Absent, not ReadOnly.
    return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) ? SaveAccess::ReadOnly
                                                                       : SaveAccess::Absent;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return SaveAccess::Absent;
    if (info.isWritable())
        return SaveAccess::Writable;
    return info.isFile() ? SaveAccess::ReadOnly : SaveAccess::Absent;
#endif
}

SaveAccessChecker::~SaveAccessChecker() {
#ifdef Q_OS_UNIX
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

SaveAccess SaveAccessChecker::of(const QString& path) {
#ifdef Q_OS_UNIX
    const qsizetype slash = path.lastIndexOf(u'/');
    // "/a/b.kjob" has its slash at 2, so folder "/a" and name "b.kjob"; "/b.kjob" (slash 0) and
    // relative paths take saveAccessOf.
    if (slash <= 0 || !path.startsWith(u'/'))
        return saveAccessOf(path);
    const QStringView folder = QStringView(path).left(slash);
    // The folder reopens only when it differs from the last one. A failed open still records
    // m_folder with m_fd at -1, so later paths there go the long way without retrying.
    if (folder != m_folder) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_folder = folder.toString();
        // O_PATH opens the folder only as a base for the *at calls below, without needing read
        // permission on it.
        m_fd = ::open(QFile::encodeName(m_folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    const QStringView name = QStringView(path).mid(slash + 1);
    if (m_fd < 0 || name.isEmpty())
        return saveAccessOf(path);
    // Names of ASCII only (nearly all) are their own bytes; others are encoded as ever.
    m_name.resize(name.size() + 1);
    char* out = m_name.data();
    for (const QChar c : name) {
        // A non-ASCII or zero character switches to QFile's encoding, whose QByteArray is already
        // zero-terminated; a null out marks that case.
        if (c.unicode() >= 0x80 || c.unicode() == 0) {
            m_name = QFile::encodeName(name.toString());
            out = nullptr;
            break;
        }
        *out++ = char(c.unicode());
    }
    if (out)
        *out = '\0';
    const char* native = m_name.constData();
    // The same errno rules as saveAccessOf follow, so both ways give the same answer for a path.
    if (::faccessat(m_fd, native, W_OK, 0) == 0)
        return SaveAccess::Writable;
    if (errno == ENOENT || errno == ENOTDIR)
        return SaveAccess::Absent;
    struct stat st {};
    return ::fstatat(m_fd, native, &st, 0) == 0 && S_ISREG(st.st_mode) ? SaveAccess::ReadOnly
                                                                       : SaveAccess::Absent;
#else
    return saveAccessOf(path);
#endif
}

} // namespace kestrune
