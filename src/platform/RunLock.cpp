#include "platform/RunLock.h"

#include <QFileInfo>
#include <QLockFile>

namespace kestrune {

RunLock::RunLock(const QString& path) : m_path(path) {
    auto file = std::make_unique<QLockFile>(m_path);
    // Only a dead holder makes a run's lock stale: a living one may run for hours.
    file->setStaleLockTime(0);
    bool taken = file->tryLock(0);
    if (!taken && file->error() == QLockFile::LockFailedError && removeNamelessLock(m_path))
        taken = file->tryLock(0);
    if (taken) {
        m_file = std::move(file);
        return;
    }
    switch (file->error()) {
    case QLockFile::LockFailedError:
        m_holder = lockHolderOf(m_path);
        if (!m_holder) {
            // Its holder is creating it at this moment, or died doing so a moment ago.
            m_holder = LockHolder{};
            m_holder->since = QFileInfo(m_path).lastModified();
        }
        m_error = m_holder->describe();
        break;
    case QLockFile::PermissionError:
        m_error = QStringLiteral("The lock %1 cannot be created: permission denied.").arg(m_path);
        break;
    case QLockFile::NoError:
    case QLockFile::UnknownError: {
        const QString why = lockWriteFailure(m_path);
        m_error = why.isEmpty() ? QStringLiteral("The lock %1 cannot be created.").arg(m_path)
                                : QStringLiteral("The lock %1 cannot be created: %2.").arg(m_path, why);
        break;
    }
    }
}

RunLock::RunLock() = default;

RunLock::~RunLock() {
    release();
}

void RunLock::release() {
    if (m_file) {
        m_file->unlock();
        m_file.reset();
    }
}

std::optional<LockHolder> RunLock::holderNow(const QString& path) {
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const RunLock probe(path);
    return probe.holder();
}

} // namespace kestrune
