#include "platform/StoreLock.h"

#include "platform/LockFiles.h"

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

// How often a waiting writer looks for a lock file left without its holder's number.
constexpr int kLookEveryMs = 500;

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
        // Whether a holder on another machine still runs cannot be seen from here: waiting
        // for it would only make every write wait its full time and then fail.
        if (const auto holder = lockHolderOf(m_path); holder && holder->elsewhere()) {
            m_error = QStringLiteral("The lock %1 is held on another machine (%2). Try again when that "
                                     "program has ended; if it no longer runs, delete the lock file.")
                          .arg(m_path, holder->describe());
            heldLocks().erase(m_path);
            return;
        }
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
        default: {
            // QLockFile keeps the system's words to itself; a full disk must say so.
            const QString why = lockWriteFailure(m_path);
            m_error = why.isEmpty() ? QStringLiteral("The lock %1 cannot be created.").arg(m_path)
                                    : QStringLiteral("The lock %1 cannot be created: %2.").arg(m_path, why);
            break;
        }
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
