/*
 * Replaces a file in one step: open() follows a symbolic link to the file it names and checks the
 * folder, the name's length and the kind of file. It records the mode, and for root the owner, to
 * give back, sweeps leftover temporaries of the same target and creates a fresh temporary beside
 * it. write() appends bytes to that temporary, and commit() sets owner and mode, flushes, closes
 * and renames it over the target, then flushes the folder. A failure is kept in m_failed; once the
 * descriptor is closed, later write or commit calls return that result. writeFileAtomically runs
 * the three calls in order.
 */
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune {

namespace {

FileResult failure(FileError error, const QString& detail) {
    return {error, detail};
}

QString systemReason(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// A file name holds at most NAME_MAX bytes; the temporary name needs room of its own.
constexpr qsizetype kNameMax = 255;
// Bytes of the target name kept in a temporary name; the rest of NAME_MAX holds the 11-byte
// marker, up to 20 digits of process number, a dash and a 6-letter suffix, 238 bytes at most.
constexpr qsizetype kTempNameRoom = 200;
const QByteArray kTempMark = QByteArrayLiteral(".~kestrune-");

// Names of up to 200 bytes are kept whole. A longer name is cut and then loses its trailing
// continuation bytes and a lead byte, so a multi-byte character at the end of the cut goes whole:
// a three-byte character starting at byte 198 leaves two bytes in the cut, both go, and 198 bytes
// remain.
QByteArray tempPrefixOf(const QByteArray& fileName) {
    QByteArray head = fileName;
    if (head.size() > kTempNameRoom) {
        head.truncate(kTempNameRoom);
        // Never end in the middle of a UTF-8 sequence.
        while (!head.isEmpty() && (uchar(head.back()) & 0xC0) == 0x80)
            head.chop(1);
        if (!head.isEmpty() && uchar(head.back()) >= 0xC0)
            head.chop(1);
    }
    return head + kTempMark;
}

// Removes what killed writes left: temporary files of this target whose writer has ended
// (or that are a day old, in case the process number was taken by another program).
void removeLeftoverTemps(const QByteArray& dir, const QByteArray& prefix) {
    DIR* d = ::opendir(dir.constData());
    if (!d)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (!name.startsWith(prefix))
            continue;
        // What follows the prefix must be a process number and a dash: "1234-ab12cd" gives pid
        // 1234; no dash, a dash first, a non-number or zero skips the file.
        const QByteArray rest = name.mid(prefix.size());
        const qsizetype dash = rest.indexOf('-');
        bool ok = false;
        const qint64 pid = rest.left(dash).toLongLong(&ok);
        if (dash <= 0 || !ok || pid <= 0)
            continue;
        const QByteArray full = dir + '/' + name;
        struct stat st {};
        // lstat and S_ISREG keep links, folders and special files out of the unlink, whatever
        // their name.
        if (::lstat(full.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // Signal 0 only probes, and ESRCH means no process has that number. This process's own
        // number never counts as gone, so temporaries of other AtomicFile objects in it stay
        // unless stale.
        const bool writerGone = pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        // A temporary untouched for more than 24 * 3600 seconds, one day, goes even when its
        // process number is in use.
        const bool stale = now - st.st_mtime > 24 * 3600;
        if (writerGone || stale)
            ::unlink(full.constData());
    }
    ::closedir(d);
}

} // namespace

// The same prefix open() uses, made absolute, so callers can match temporaries of a target against
// it; no symbolic link is followed here.
QString atomicWriteTempPrefix(const QString& path) {
    const QFileInfo info(path);
    return info.absolutePath() + u'/' + QFile::decodeName(tempPrefixOf(QFile::encodeName(info.fileName())));
}

AtomicFile::~AtomicFile() {
    discard();
}

// Acts only while a temporary is open; commit clears m_fd before renaming, so a committed file is
// never unlinked here.
void AtomicFile::discard() {
    if (m_fd < 0)
        return;
    ::close(m_fd);
    ::unlink(m_tempPath.constData());
    m_fd = -1;
}

// Used by write(): the temporary goes, and the result stays in m_failed for every later call.
FileResult AtomicFile::fail(int err) {
    discard();
    m_failed = failure(FileError::Other,
                       QStringLiteral("%1 could not be written: %2").arg(m_targetPath, systemReason(err)));
    return m_failed;
}

FileResult AtomicFile::open(const QString& path) {
    // A second open drops the temporary of the first and forgets its failure.
    discard();
    m_failed = {};
    if (path.isEmpty())
        return m_failed = failure(FileError::NotFound, QStringLiteral("No file name was given."));
    QString targetPath = QFileInfo(path).absoluteFilePath();
    struct stat st {};
    // lstat looks at the link itself; stat further down sees the file it leads to.
    if (::lstat(QFile::encodeName(targetPath).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Root writes past every permission: a link another user planted, or one that leads to
        // another user's file, would hand that file to root. Refused as a device is.
        struct stat named {};
        if (::geteuid() == 0 &&
            (st.st_uid != 0 || (::stat(QFile::encodeName(targetPath).constData(), &named) == 0 && named.st_uid != 0)))
            return m_failed = failure(
                       FileError::NotRegular,
                       QStringLiteral("%1 is a symbolic link that belongs to another user or leads to a file "
                                      "that belongs to another user (%2); Kestrune, running as root, left it "
                                      "as it was.")
                           .arg(targetPath, QFileInfo(targetPath).symLinkTarget()));
        // Write through a symbolic link: the file it names is replaced, the link stays.
        char* real = ::realpath(QFile::encodeName(targetPath).constData(), nullptr);
        if (!real)
            return m_failed = failure(
                       FileError::NotRegular,
                       QStringLiteral("%1 is a symbolic link to %2, which cannot be reached (%3); "
                                      "Kestrune left it as it was.")
                           .arg(targetPath, QFileInfo(targetPath).symLinkTarget(), systemReason(errno)));
        // realpath resolves every link into an absolute path allocated with malloc, hence the free
        // below.
        targetPath = QFile::decodeName(real);
        std::free(real);
    }
    const QFileInfo target(targetPath);
    const QString dirPath = target.absolutePath();
    const QByteArray nativeDir = QFile::encodeName(dirPath);
    const QByteArray nativeName = QFile::encodeName(target.fileName());
    // From here on the resolved path is the target: messages name it and commit renames over it.
    m_targetPath = targetPath;
    m_nativeTarget = QFile::encodeName(targetPath);

    struct stat dirSt {};
    if (::stat(nativeDir.constData(), &dirSt) != 0 || !S_ISDIR(dirSt.st_mode))
        return m_failed =
                   failure(FileError::PathNotFound, QStringLiteral("The folder %1 does not exist.").arg(dirPath));
    // Measured in bytes of the file system encoding: 100 characters of three UTF-8 bytes each are
    // 300 bytes and refused.
    if (nativeName.size() > kNameMax)
        return m_failed = failure(
                   FileError::Other,
                   QStringLiteral("The file name %1 is too long: a file name may hold at most %2 bytes, "
                                  "this one holds %3.")
                       .arg(target.fileName(), QString::number(kNameMax), QString::number(nativeName.size())));
    // A missing target is accepted; the rename creates it.
    const bool exists = ::stat(m_nativeTarget.constData(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return m_failed = failure(FileError::IsDirectory, QStringLiteral("%1 is a folder.").arg(targetPath));
        if (!S_ISREG(st.st_mode))
            return m_failed = failure(FileError::NotRegular,
                                      QStringLiteral("%1 is not a regular file (it is a device, a FIFO or a "
                                                     "socket); Kestrune left it as it was.")
                                          .arg(targetPath));
        if (isReadOnlyFile(targetPath))
            return m_failed =
                       failure(FileError::AccessDenied, QStringLiteral("%1 is read-only.").arg(targetPath));
    }
    // Keeps all permission bits, setuid, setgid and sticky included; a new file gets 0644.
    m_mode = exists ? (st.st_mode & 07777) : 0644;
    m_owner.reset();
    // Root replacing another user's file gives it back to its owner.
    if (exists && ::geteuid() == 0 && (st.st_uid != 0 || st.st_gid != 0))
        m_owner = std::pair<unsigned, unsigned>(st.st_uid, st.st_gid);

    // The sweep runs before the new temporary exists and skips this process's number, so it cannot
    // remove the file about to be made.
    const QByteArray prefix = tempPrefixOf(nativeName);
    removeLeftoverTemps(nativeDir, prefix);

    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Only EEXIST, a name already taken, leads to another of the 64 tries; any other error ends
    // open at once. Six places over 36 characters give about 2.2 billion suffixes.
    for (int attempt = 0; attempt < 64 && m_fd < 0; ++attempt) {
        QByteArray suffix;
        for (int i = 0; i < 6; ++i)
            suffix += kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet) - 1)];
        m_tempPath = nativeDir + '/' + prefix + QByteArray::number(qint64(::getpid())) + '-' + suffix;
        // O_EXCL makes an existing name fail with EEXIST instead of being opened, O_NOFOLLOW
        // refuses a link there, and 0600 keeps the file private until commit sets the real mode.
        m_fd = ::open(m_tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0 && errno != EEXIST) {
            const int err = errno;
            // EROFS, a read-only file system, is reported with EACCES and EPERM as AccessDenied.
            const bool denied = err == EACCES || err == EPERM || err == EROFS;
            return m_failed = failure(denied ? FileError::AccessDenied : FileError::Other,
                                      QStringLiteral("No file can be created in %1: %2").arg(dirPath, systemReason(err)));
        }
    }
    if (m_fd < 0)
        return m_failed =
                   failure(FileError::Other, QStringLiteral("No temporary file could be created in %1.").arg(dirPath));
    return {};
}

FileResult AtomicFile::write(QByteArrayView bytes) {
    if (m_fd < 0)
        return m_failed.ok() ? failure(FileError::Other, QStringLiteral("The file is not open.")) : m_failed;
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // Each call asks for at most 1 << 30 bytes (1 GiB), and short writes loop, so 3 GiB takes
        // at least three calls.
        const ssize_t n = ::write(m_fd, p, size_t(std::min<qsizetype>(left, qsizetype(1) << 30)));
        if (n < 0) {
            // An interrupted call wrote nothing and is repeated.
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        // A call that writes nothing makes no progress; it is reported as a full disk instead of
        // looping forever.
        if (n == 0)
            return fail(ENOSPC);
        p += n;
        left -= n;
    }
    return {};
}

FileResult AtomicFile::commit(const AtomicWriteHooks* hooks) {
    if (m_fd < 0)
        return m_failed.ok() ? failure(FileError::Other, QStringLiteral("The file is not open.")) : m_failed;
    // The (void)! silences the unused-result warning; a failed chown leaves the owner the file was
    // created with.
    if (m_owner)
        (void)!::fchown(m_fd, uid_t(m_owner->first), gid_t(m_owner->second));
    ::fchmod(m_fd, mode_t(m_mode));
    // hooks->sync stands in for fsync, the flag telling whether a folder is flushed; on non-zero
    // it must leave errno set, since the callers read it.
    auto sync = [hooks](int descriptor, bool folder) {
        if (hooks && hooks->sync)
            return hooks->sync(descriptor, folder);
        int result;
        do
            result = ::fsync(descriptor);
        while (result != 0 && errno == EINTR);
        return result;
    };
    // m_fd is cleared before any step that can fail, so discard() and the destructor never close
    // fd again; fd is closed below on every path.
    const int fd = m_fd;
    m_fd = -1;
    // The data must be on the disk before the name points at it: a rename that reaches the
    // disk first leaves an empty file after a power cut.
    if (sync(fd, false) != 0) {
        // errno is saved before close and unlink can change it.
        const int err = errno;
        ::close(fd);
        ::unlink(m_tempPath.constData());
        return m_failed = failure(FileError::Other,
                                  QStringLiteral("%1 could not be written: %2").arg(m_targetPath, systemReason(err)));
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(m_tempPath.constData());
        return m_failed = failure(FileError::Other,
                                  QStringLiteral("%1 could not be written: %2").arg(m_targetPath, systemReason(err)));
    }
    // The hook sees the finished temporary, flushed and closed; false stops before the rename and
    // leaves the target untouched.
    if (hooks && hooks->beforeReplace && !hooks->beforeReplace(QFile::decodeName(m_tempPath)))
        return m_failed = failure(FileError::Other, QStringLiteral("Interrupted before the file was replaced."));
    // The temporary sits in the target's folder, so both names are on one file system and rename
    // swaps them in one step.
    if (::rename(m_tempPath.constData(), m_nativeTarget.constData()) != 0) {
        const int err = errno;
        ::unlink(m_tempPath.constData());
        return m_failed = failure(err == EACCES || err == EPERM ? FileError::AccessDenied : FileError::Other,
                                  systemReason(err));
    }
    // The rename itself lives in the folder. The new file is in place whatever this gives:
    // some file systems cannot flush a folder at all.
    const QByteArray nativeDir = QFile::encodeName(QFileInfo(QFile::decodeName(m_nativeTarget)).absolutePath());
    // O_DIRECTORY makes this open fail unless the path is a folder.
    const int dirFd = ::open(nativeDir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)sync(dirFd, true);
        ::close(dirFd);
    }
    return {};
}

// On an early return the AtomicFile destructor removes the temporary.
FileResult writeFileAtomically(const QString& path, const QByteArray& bytes, const AtomicWriteHooks* hooks) {
    AtomicFile file;
    if (FileResult r = file.open(path); !r.ok())
        return r;
    if (FileResult r = file.write(bytes); !r.ok())
        return r;
    return file.commit(hooks);
}

} // namespace kestrune
