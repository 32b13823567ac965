/*
 * Appends bytes to an existing regular file only while its size is still what the caller expects,
 * and either keeps them all, flushed to disk, or cuts the file back to that size. errno values map
 * to FileError; a symbolic link at the path fails through O_NOFOLLOW with ELOOP and reads as not
 * regular.
 */
#include "platform/FileAppend.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune {

namespace {

FileResult failure(int err) {
    const FileError error = err == EACCES || err == EPERM ? FileError::AccessDenied
                            : err == ENOENT               ? FileError::NotFound
                            : err == ELOOP                ? FileError::NotRegular
                                                          : FileError::Other;
    return {error, QString::fromLocal8Bit(std::strerror(err))};
}

} // namespace

FileResult appendToFile(const QString& path, qint64 expectedSize, QByteArrayView bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return failure(errno);
    struct stat st {};
    // A size other than expectedSize means another writer grew or cut the file since it was read;
    // nothing is written then.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != expectedSize) {
        const int err = errno;
        ::close(fd);
        if (!S_ISREG(st.st_mode))
            return {FileError::NotRegular, QStringLiteral("not a regular file")};
        return st.st_size != expectedSize ? FileResult{FileError::Other, QStringLiteral("the file changed")}
                                          : failure(err);
    }
    qsizetype done = 0;
    int err = 0;
    while (done < bytes.size()) {
        // pwrite writes at the fixed offset expectedSize + done, whatever the descriptor's
        // position.
        const ssize_t n =
            ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(expectedSize + done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 counts as a full disk.
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (err != 0) {
        // What was written of the new lines goes again: a reader must never meet half a name.
        while (::ftruncate(fd, off_t(expectedSize)) != 0 && errno == EINTR) {
        }
        (void)::fsync(fd);
        ::close(fd);
        return failure(err);
    }
    // A close error after a successful flush is still reported, with the new bytes in place.
    if (::close(fd) != 0)
        return failure(errno);
    return {};
}

} // namespace kestrune
