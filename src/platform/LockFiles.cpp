#include "platform/LockFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <sys/file.h>
#include <unistd.h>

namespace kestrune {

namespace {

// How long a lock file may lack its holder's process number before it counts as left by a
// holder that died: the holder writes the number right after creating the file.
constexpr qint64 kNamelessLockGraceMs = 3000;

bool namelessAndUnheld(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool isNumber = false;
    if (file.readLine(64).trimmed().toLongLong(&isNumber) > 0 && isNumber)
        return false;
    const QDateTime modified = QFileInfo(file).lastModified();
    if (qAbs(modified.msecsTo(QDateTime::currentDateTime())) < kNamelessLockGraceMs)
        return false;
    // A living holder keeps an advisory lock on its file (QLockFile does so on Unix).
    if (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0)
        return false;
    ::flock(file.handle(), LOCK_UN);
    return true;
}

} // namespace

QString LockHolder::describe() const {
    return QStringLiteral("%1, process %2 on %3, since %4")
        .arg(program.isEmpty() ? QStringLiteral("a program") : program)
        .arg(pid)
        .arg(host.isEmpty() ? QSysInfo::machineHostName() : host,
             since.isValid() ? since.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QStringLiteral("a time unknown"));
}

bool LockHolder::elsewhere() const {
    return !host.isEmpty() && host != QSysInfo::machineHostName();
}

std::optional<LockHolder> lockHolderOf(const QString& path) {
    const QLockFile file(path);
    LockHolder holder;
    if (!file.getLockInfo(&holder.pid, &holder.host, &holder.program) || holder.pid <= 0)
        return std::nullopt;
    holder.since = QFileInfo(path).lastModified();
    return holder;
}

QString lockWriteFailure(const QString& path) {
    const QByteArray probe =
        QFile::encodeName(path) + ".probe-" + QByteArray::number(qint64(::getpid()));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // As much as a lock file holds: process number, program and machine.
    const QByteArray bytes(256, 'x');
    int err = 0;
    if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        err = errno != 0 ? errno : ENOSPC;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    ::unlink(probe.constData());
    return err ? QString::fromLocal8Bit(std::strerror(err)) : QString();
}

bool removeNamelessLock(const QString& path) {
    if (!namelessAndUnheld(path))
        return false;
    QLockFile guard(path + QStringLiteral(".rmlock"));
    return guard.tryLock(0) && namelessAndUnheld(path) && QFile::remove(path);
}

} // namespace kestrune
