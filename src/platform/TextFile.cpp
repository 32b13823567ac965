#include "platform/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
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

FileError errorOfErrno(int err) {
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
        return FileError::AccessDenied;
    case ENOENT:
        return FileError::NotFound;
    case ENOTDIR:
        return FileError::PathNotFound;
    case EISDIR:
        return FileError::IsDirectory;
    default:
        return FileError::Other;
    }
}

QString notRegularText(const QString& path) {
    return QStringLiteral("%1 is not a regular file (it is a device, a FIFO or a socket); "
                          "Kestrune left it as it was.")
        .arg(path);
}

// A file name holds at most NAME_MAX bytes; the temporary name needs room of its own.
constexpr qsizetype kNameMax = 255;
constexpr qsizetype kTempNameRoom = 200;
const QByteArray kTempMark = QByteArrayLiteral(".~kestrune-");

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
        const QByteArray rest = name.mid(prefix.size());
        const qsizetype dash = rest.indexOf('-');
        bool ok = false;
        const qint64 pid = rest.left(dash).toLongLong(&ok);
        if (dash <= 0 || !ok || pid <= 0)
            continue;
        const QByteArray full = dir + '/' + name;
        struct stat st {};
        if (::lstat(full.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const bool writerGone = pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        const bool stale = now - st.st_mtime > 24 * 3600;
        if (writerGone || stale)
            ::unlink(full.constData());
    }
    ::closedir(d);
}

bool writeAll(int fd, const QByteArray& bytes, int* err) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(std::min<qsizetype>(left, qsizetype(1) << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *err = errno;
            return false;
        }
        if (n == 0) {
            *err = ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

QString atomicWriteTempPrefix(const QString& path) {
    const QFileInfo info(path);
    return info.absolutePath() + u'/' + QFile::decodeName(tempPrefixOf(QFile::encodeName(info.fileName())));
}

FileResult writeFileAtomically(const QString& path, const QByteArray& bytes, const AtomicWriteHooks* hooks) {
    if (path.isEmpty())
        return failure(FileError::NotFound, QStringLiteral("No file name was given."));
    QString targetPath = QFileInfo(path).absoluteFilePath();
    struct stat st {};
    if (::lstat(QFile::encodeName(targetPath).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Root writes past every permission: a link another user planted, or one that leads to
        // another user's file, would hand that file to root. Refused as a device is.
        struct stat named {};
        if (::geteuid() == 0 &&
            (st.st_uid != 0 || (::stat(QFile::encodeName(targetPath).constData(), &named) == 0 && named.st_uid != 0)))
            return failure(FileError::NotRegular,
                           QStringLiteral("%1 is a symbolic link that belongs to another user or leads to a file "
                                          "that belongs to another user (%2); Kestrune, running as root, left it "
                                          "as it was.")
                               .arg(targetPath, QFileInfo(targetPath).symLinkTarget()));
        // Write through a symbolic link: the file it names is replaced, the link stays.
        char* real = ::realpath(QFile::encodeName(targetPath).constData(), nullptr);
        if (!real)
            return failure(FileError::NotRegular,
                           QStringLiteral("%1 is a symbolic link to %2, which cannot be reached (%3); "
                                          "Kestrune left it as it was.")
                               .arg(targetPath, QFileInfo(targetPath).symLinkTarget(), systemReason(errno)));
        targetPath = QFile::decodeName(real);
        std::free(real);
    }
    const QFileInfo target(targetPath);
    const QString dirPath = target.absolutePath();
    const QByteArray nativeDir = QFile::encodeName(dirPath);
    const QByteArray nativeName = QFile::encodeName(target.fileName());
    const QByteArray nativeTarget = QFile::encodeName(targetPath);

    struct stat dirSt {};
    if (::stat(nativeDir.constData(), &dirSt) != 0 || !S_ISDIR(dirSt.st_mode))
        return failure(FileError::PathNotFound, QStringLiteral("The folder %1 does not exist.").arg(dirPath));
    if (nativeName.size() > kNameMax)
        return failure(
            FileError::Other,
            QStringLiteral("The file name %1 is too long: a file name may hold at most %2 bytes, "
                           "this one holds %3.")
                .arg(target.fileName(), QString::number(kNameMax), QString::number(nativeName.size())));
    const bool exists = ::stat(nativeTarget.constData(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return failure(FileError::IsDirectory, QStringLiteral("%1 is a folder.").arg(targetPath));
        if (!S_ISREG(st.st_mode))
            return failure(FileError::NotRegular, notRegularText(targetPath));
        if (isReadOnlyFile(targetPath))
            return failure(FileError::AccessDenied, QStringLiteral("%1 is read-only.").arg(targetPath));
    }

    const QByteArray prefix = tempPrefixOf(nativeName);
    removeLeftoverTemps(nativeDir, prefix);

    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        QByteArray suffix;
        for (int i = 0; i < 6; ++i)
            suffix += kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet) - 1)];
        tempPath = nativeDir + '/' + prefix + QByteArray::number(qint64(::getpid())) + '-' + suffix;
        fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST) {
            const int err = errno;
            return failure(
                errorOfErrno(err) == FileError::AccessDenied ? FileError::AccessDenied : FileError::Other,
                QStringLiteral("No file can be created in %1: %2").arg(dirPath, systemReason(err)));
        }
    }
    if (fd < 0)
        return failure(FileError::Other,
                       QStringLiteral("No temporary file could be created in %1.").arg(dirPath));

    auto discard = [&](int err) {
        ::close(fd);
        ::unlink(tempPath.constData());
        return failure(FileError::Other,
                       QStringLiteral("%1 could not be written: %2").arg(targetPath, systemReason(err)));
    };
    int err = 0;
    if (!writeAll(fd, bytes, &err))
        return discard(err);
    // Root replacing another user's file gives it back to its owner.
    if (exists && ::geteuid() == 0 && (st.st_uid != 0 || st.st_gid != 0))
        (void)!::fchown(fd, st.st_uid, st.st_gid);
    const mode_t mode = exists ? (st.st_mode & 07777) : mode_t(0644);
    ::fchmod(fd, mode);
    if (::close(fd) != 0) {
        err = errno;
        ::unlink(tempPath.constData());
        return failure(FileError::Other,
                       QStringLiteral("%1 could not be written: %2").arg(targetPath, systemReason(err)));
    }
    if (hooks && hooks->beforeReplace && !hooks->beforeReplace(QFile::decodeName(tempPath)))
        return failure(FileError::Other, QStringLiteral("Interrupted before the file was replaced."));
    if (::rename(tempPath.constData(), nativeTarget.constData()) != 0) {
        err = errno;
        ::unlink(tempPath.constData());
        return failure(err == EACCES || err == EPERM ? FileError::AccessDenied : FileError::Other,
                       systemReason(err));
    }
    return {};
}

std::optional<QByteArray> readWholeFile(const QString& path, FileResult* result, qint64 maxBytes) {
    FileResult outcome;
    std::optional<QByteArray> bytes;
    auto finish = [&]() {
        if (result)
            *result = outcome;
        return bytes;
    };
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (path.isEmpty() || ::stat(native.constData(), &st) != 0) {
        const int err = path.isEmpty() ? ENOENT : errno;
        if (err == ENOENT || err == ENOTDIR) {
            const bool dirThere = QFileInfo(QFileInfo(path).absolutePath()).isDir();
            outcome = failure(dirThere && err == ENOENT ? FileError::NotFound : FileError::PathNotFound,
                              QStringLiteral("%1 does not exist.").arg(path));
        } else {
            outcome = failure(errorOfErrno(err), systemReason(err));
        }
        return finish();
    }
    // Looked at before the open as well as after it: opening a device can have effects of its own.
    if (S_ISDIR(st.st_mode)) {
        outcome = failure(FileError::IsDirectory, QStringLiteral("%1 is a folder.").arg(path));
        return finish();
    }
    if (!S_ISREG(st.st_mode)) {
        outcome = failure(FileError::NotRegular,
                          QStringLiteral("%1 is not a regular file (it is a device, a FIFO or a socket), "
                                         "so Kestrune does not read it.")
                              .arg(path));
        return finish();
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        outcome = failure(errorOfErrno(err), systemReason(err));
        return finish();
    }
    auto tooLarge = [&]() {
        outcome =
            failure(FileError::TooLarge,
                    QStringLiteral("%1 is larger than the %2 MB Kestrune reads from a file of its kind.")
                        .arg(path, QString::number(maxBytes / readlimits::kMiB)));
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        outcome = failure(FileError::NotRegular, QStringLiteral("%1 is not a regular file.").arg(path));
    } else if (st.st_size > maxBytes) {
        tooLarge();
    } else {
        QByteArray data;
        data.resize(qsizetype(st.st_size));
        qsizetype have = 0;
        for (;;) {
            if (have == data.size()) {
                // The file grew since fstat: read on, up to the limit.
                if (have > maxBytes)
                    break;
                data.resize(std::min<qsizetype>(qsizetype(maxBytes) + 1, have + 65536));
                if (have == data.size())
                    break;
            }
            const ssize_t n = ::read(fd, data.data() + have, size_t(data.size() - have));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                outcome = failure(FileError::Other, systemReason(errno));
                break;
            }
            if (n == 0)
                break;
            have += n;
        }
        if (outcome.ok()) {
            if (have > maxBytes) {
                tooLarge();
            } else {
                data.resize(have);
                bytes = std::move(data);
            }
        }
    }
    ::close(fd);
    return finish();
}

std::optional<QByteArray> readAtMost(QIODevice& device, qint64 maxBytes) {
    QByteArray bytes;
    for (;;) {
        const qint64 room = maxBytes + 1 - bytes.size();
        if (room <= 0)
            return std::nullopt;
        // A file's read waits for data: nothing comes back only at the end (or on a failure).
        const QByteArray chunk = device.read(std::min<qint64>(room, 1 << 20));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    if (bytes.size() > maxBytes)
        return std::nullopt;
    return bytes;
}

QByteArray encodeText(const QString& text) {
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
}

QString decodeText(const QByteArray& bytes) {
    QStringDecoder decoder(QStringConverter::System);
    return decoder.decode(bytes);
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString joinLinesCrLf(const QStringList& lines) {
    QString out;
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    out.reserve(size);
    for (const QString& line : lines) {
        out += line;
        out += QStringLiteral("\r\n");
    }
    return out;
}

QByteArray textBoxFileBytes(const QString& text) {
    return encodeText(text + QStringLiteral("\r\n"));
}

std::optional<QString> textBoxFromFileText(const QString& content) {
    if (content.size() < 2)
        return std::nullopt;
    return content.left(content.size() - 2);
}

bool isReadOnlyFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & writeBits);
}

bool normalFileExists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

} // namespace kestrune
