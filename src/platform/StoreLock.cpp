#include "platform/StoreLock.h"

#include <map>
#include <memory>
#include <mutex>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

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
    if (!file->tryLock(timeoutMs)) {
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
