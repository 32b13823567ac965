#include "platform/StoreLock.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <sys/file.h>

namespace kestrune {

namespace {

struct Held {
    std::unique_ptr<QLockFile> file;
    int depth = 0;
};

std::mutex& heldMutex() {
    static std::mutex m;
    return m;
}

std::map<QString, Held>& heldLocks() {
    static std::map<QString, Held> held;
    return held;
}

// How long a lock file may lack its holder's process number before it counts as left by a
// holder that died: the holder writes the number right after creating the file.
constexpr qint64 kNamelessLockGraceMs = 3000;
// How often a waiting writer looks for such a file.
constexpr int kLookEveryMs = 500;

/// A lock file without its holder's process number, old enough, that no process holds. Its
/// holder died between creating the file and writing the number into it (killed, or the
/// machine went down before the content reached the disk). QLockFile cannot tell whether
/// such a holder lives, so it would wait for it for ever, and every later save would fail.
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

/// Removes such a file, under the same guard file QLockFile takes to remove a stale lock, so
/// that two waiting writers never remove a lock that one of them has just taken.
bool removeNamelessLock(const QString& path) {
    if (!namelessAndUnheld(path))
        return false;
    QLockFile guard(path + QStringLiteral(".rmlock"));
    return guard.tryLock(0) && namelessAndUnheld(path) && QFile::remove(path);
}

} // namespace

StoreLock::StoreLock(const QString& lockPath, int timeoutMs) : m_path(lockPath) {
    if (m_path.isEmpty()) {
        m_locked = true;
        return;
    }
    std::lock_guard guard(heldMutex());
    Held& held = heldLocks()[m_path];
    if (held.depth > 0) {
        ++held.depth;
        m_locked = true;
        return;
    }
    const QString dir = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(dir)) {
        m_error = QStringLiteral("The folder %1 could not be created.").arg(dir);
        heldLocks().erase(m_path);
        return;
    }
    auto file = std::make_unique<QLockFile>(m_path);
    // Only a dead holder makes a lock stale: a live one may be busy with a long compile.
    file->setStaleLockTime(0);
    QElapsedTimer waited;
    waited.start();
    bool taken = false;
    for (int look = 0;; ++look) {
        const qint64 left = timeoutMs - waited.elapsed();
        taken = file->tryLock(look == 0 ? 0 : int(std::clamp<qint64>(left, 0, kLookEveryMs)));
        if (taken || file->error() != QLockFile::LockFailedError)
            break;
        if (removeNamelessLock(m_path))
            continue;
        if (waited.elapsed() >= timeoutMs)
            break;
    }
    if (!taken) {
        switch (file->error()) {
        case QLockFile::LockFailedError:
            m_error = QStringLiteral("Another Kestrune program holds the lock %1; try again when it has "
                                     "finished.")
                          .arg(m_path);
            break;
        case QLockFile::PermissionError:
            m_error = QStringLiteral("The lock %1 cannot be created: permission denied.").arg(m_path);
            break;
        default:
            m_error = QStringLiteral("The lock %1 cannot be created.").arg(m_path);
            break;
        }
        heldLocks().erase(m_path);
        return;
    }
    held.file = std::move(file);
    held.depth = 1;
    m_locked = true;
}

StoreLock::~StoreLock() {
    if (!m_locked || m_path.isEmpty())
        return;
    std::lock_guard guard(heldMutex());
    auto it = heldLocks().find(m_path);
    if (it == heldLocks().end())
        return;
    if (--it->second.depth == 0) {
        it->second.file->unlock();
        heldLocks().erase(it);
    }
}

} // namespace kestrune
