#include "platform/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryFile>

namespace kestrune {

namespace {

FileResult failure(FileError error, const QString& detail) {
    return {error, detail};
}

FileResult classifyTarget(const QFileInfo& target) {
    const QFileInfo dir(target.absolutePath());
    if (!dir.exists() || !dir.isDir())
        return failure(FileError::PathNotFound,
                       QStringLiteral("The folder %1 does not exist.").arg(dir.filePath()));
    if (target.isDir())
        return failure(FileError::IsDirectory, QStringLiteral("%1 is a folder.").arg(target.filePath()));
    if (target.exists() && isReadOnlyFile(target.filePath()))
        return failure(FileError::AccessDenied, QStringLiteral("%1 is read-only.").arg(target.filePath()));
    return {};
}

} // namespace

FileResult writeFileAtomically(const QString& path, const QByteArray& bytes, const AtomicWriteHooks* hooks) {
    if (path.isEmpty())
        return failure(FileError::NotFound, QStringLiteral("No file name was given."));
    QFileInfo target(path);
    // Write through a symbolic link rather than replacing the link itself.
    if (target.isSymLink() && target.exists())
        target = QFileInfo(target.canonicalFilePath());
    if (FileResult problem = classifyTarget(target); !problem.ok())
        return problem;

    QTemporaryFile temp(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(false);
    if (!temp.open()) {
        const bool denied =
            temp.error() == QFileDevice::OpenError || temp.error() == QFileDevice::PermissionsError;
        return failure(denied ? FileError::AccessDenied : FileError::Other, temp.errorString());
    }
    const QString tempPath = temp.fileName();
    auto discard = [&](FileError error, const QString& detail) {
        temp.close();
        QFile::remove(tempPath);
        return failure(error, detail);
    };
    if (temp.write(bytes) != bytes.size() || !temp.flush())
        return discard(FileError::Other, temp.errorString());
    const QFileDevice::Permissions perms =
        target.exists() ? QFile::permissions(target.absoluteFilePath())
                        : (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                           QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    temp.setPermissions(perms);
    temp.close();
    if (hooks && hooks->beforeReplace && !hooks->beforeReplace(tempPath))
        return failure(FileError::Other, QStringLiteral("Interrupted before the file was replaced."));
    if (std::rename(QFile::encodeName(tempPath).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        const int err = errno;
        QFile::remove(tempPath);
        return failure(err == EACCES || err == EPERM ? FileError::AccessDenied : FileError::Other,
                       QString::fromLocal8Bit(std::strerror(err)));
    }
    return {};
}

std::optional<QByteArray> readWholeFile(const QString& path, FileResult* result) {
    const QFileInfo info(path);
    FileResult outcome;
    std::optional<QByteArray> bytes;
    if (!info.exists()) {
        outcome =
            failure(QFileInfo(info.absolutePath()).isDir() ? FileError::NotFound : FileError::PathNotFound,
                    QStringLiteral("%1 does not exist.").arg(path));
    } else if (info.isDir()) {
        outcome = failure(FileError::IsDirectory, QStringLiteral("%1 is a folder.").arg(path));
    } else {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        else
            outcome = failure(FileError::AccessDenied, file.errorString());
    }
    if (result)
        *result = outcome;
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
