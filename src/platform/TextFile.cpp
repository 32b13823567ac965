/*
 * Reads regular files up to a size limit with POSIX calls. Folders, devices, FIFOs and sockets are
 * refused before any data is read, and errno is mapped to a FileError with words for the user.
 * readWholeFile builds on readFileInPieces: it reserves room from the size that fstat gives and
 * appends every piece. The remaining helpers convert text to and from the locale's encoding, split
 * and join lines, round-trip a text box through a file, and test whether a file can be written.
 */
#include "platform/TextFile.h"

#include "platform/LineStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>
#include <sys/stat.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace kestrune {

namespace {

FileResult failure(FileError error, const QString& detail) {
    return {error, detail};
}

QString systemReason(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// EROFS counts as access denied, like a permission error. Every errno not listed here becomes
// Other.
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

} // namespace

// The path is checked with stat, opened, checked again with fstat and compared with maxBytes.
// After that, opened gets the size if it is set, and piece gets every chunk read. The outcome is
// copied into result when one is given, and the return value says whether it succeeded.
bool readFileInPieces(const QString& path, FileResult* result, qint64 maxBytes,
                      const std::function<void(qint64 expectedSize)>& opened,
                      const std::function<void(QByteArrayView piece)>& piece) {
    FileResult outcome;
    auto finish = [&]() {
        if (result)
            *result = outcome;
        return outcome.ok();
    };
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (path.isEmpty() || ::stat(native.constData(), &st) != 0) {
        // An empty path is treated as ENOENT without calling stat.
        const int err = path.isEmpty() ? ENOENT : errno;
        if (err == ENOENT || err == ENOTDIR) {
            // NotFound needs ENOENT and a parent folder that exists. So a missing /tmp/x.txt gives
            // NotFound, while /nope/x.txt, or any ENOTDIR, gives PathNotFound.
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
    // O_NONBLOCK keeps open from waiting for a writer if the path has become a FIFO since the
    // stat. O_NOCTTY keeps a terminal from becoming the controlling terminal.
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
    // The fstat on the descriptor catches a path that was swapped for something else between the
    // stat and the open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        outcome = failure(FileError::NotRegular, QStringLiteral("%1 is not a regular file.").arg(path));
    } else if (st.st_size > maxBytes) {
        tooLarge();
    } else {
        if (opened)
            opened(qint64(st.st_size));
        // The file may grow while it is read: read on, up to the limit.
        constexpr qsizetype kPiece = 1 << 20;
        // A buffer of maxBytes + 1 bytes lets one read show that a small limit is exceeded. For
        // example, a limit of 100 gives a 101-byte buffer.
        QByteArray buffer(qsizetype(std::min<qint64>(kPiece, maxBytes + 1)), Qt::Uninitialized);
        qint64 have = 0;
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
            // A read cut short by a signal is simply retried.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                outcome = failure(FileError::Other, systemReason(errno));
                break;
            }
            if (n == 0)
                break;
            have += n;
            // The limit is checked before the piece is handed on, so piece never receives more
            // than maxBytes bytes in total, even from a file that grows.
            if (have > maxBytes) {
                tooLarge();
                break;
            }
            piece(QByteArrayView(buffer.constData(), n));
        }
    }
    ::close(fd);
    return finish();
}

namespace {

/// Room for a file of `size` bytes. A large one (a queue of a million drawings is 40 MB) is
/// asked for in huge pages where the system gives them on request: filling 4 KiB pages one
/// fault at a time cost more than reading the file.
void reserveFor(QByteArray& data, qint64 size) {
    data.reserve(qsizetype(size));
#ifdef Q_OS_LINUX
    // kHuge is 2 MiB, and advice is given only from 4 MiB up. The start is rounded up and the end
    // rounded down to 2 MiB boundaries, so only whole huge pages inside the buffer are advised.
    // For a 5 MiB buffer that starts 1 MiB past a boundary, the advised span runs from that
    // boundary + 2 MiB to + 6 MiB.
    constexpr qint64 kHuge = 2 << 20;
    if (size >= 2 * kHuge) {
        const auto begin = (quintptr(data.data()) + kHuge - 1) & ~quintptr(kHuge - 1);
        const auto end = (quintptr(data.data()) + quintptr(size)) & ~quintptr(kHuge - 1);
        if (end > begin)
            ::madvise(reinterpret_cast<void*>(begin), size_t(end - begin), MADV_HUGEPAGE);
    }
#endif
}

} // namespace

std::optional<QByteArray> readWholeFile(const QString& path, FileResult* result, qint64 maxBytes) {
    // On failure the data read so far is dropped, and result carries the reason.
    QByteArray data;
    if (!readFileInPieces(
            path, result, maxBytes, [&data](qint64 size) { reserveFor(data, size); },
            [&data](QByteArrayView piece) { data.append(piece); }))
        return std::nullopt;
    return data;
}

std::optional<QByteArray> readAtMost(QIODevice& device, qint64 maxBytes) {
    QByteArray bytes;
    for (;;) {
        // One byte beyond the limit is allowed in, which is what tells "exactly maxBytes" apart
        // from "more". With maxBytes 10, an 11-byte device makes room 0 and gives nullopt.
        const qint64 room = maxBytes + 1 - bytes.size();
        if (room <= 0)
            return std::nullopt;
        // A file's read waits for data: nothing comes back only at the end (or on a failure).
        const QByteArray chunk = device.read(std::min<qint64>(room, 1 << 20));
        // An empty chunk ends the loop.
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    if (bytes.size() > maxBytes)
        return std::nullopt;
    return bytes;
}

QByteArray encodeText(const QString& text) {
    // QStringConverter::System is the locale's encoding.
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
}

QString decodeText(const QByteArray& bytes) {
    QStringDecoder decoder(QStringConverter::System);
    return decoder.decode(bytes);
}

QStringList splitLines(const QString& text) {
    // "a\r\n\rb\n" gives "a", "" and "b": the CR LF pair counts as one end, the lone CR ends an
    // empty line, and no line follows the final LF. An empty text gives an empty list.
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
    // Two extra characters per line make room for its CR LF.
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
    // The last two characters are dropped without checking that they are CR LF. This undoes
    // textBoxFileBytes once the bytes are decoded.
    return content.left(content.size() - 2);
}

bool isReadOnlyFile(const QString& path) {
    const QFileInfo info(path);
    // A file that does not exist is not read-only.
    if (!info.exists())
        return false;
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & writeBits);
}

bool normalFileExists(const QString& path) {
    const QFileInfo info(path);
    // Only an existing, visible regular file counts; a folder or a hidden file does not.
    return info.exists() && info.isFile() && !info.isHidden();
}

} // namespace kestrune
