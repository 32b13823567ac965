#pragma once

#include <QString>

namespace kestrune {

/// Holds the lock file that every writer of the settings store and of the working-state
/// files takes around a read-modify-write, so that the program and kestrune-cli never lose
/// each other's changes. The lock is held from construction to destruction.
///
/// Within one process the lock counts its holders, so a function that holds it may call
/// another that takes it again. A lock whose holder died is taken over. An empty path
/// stands for "no lock needed" (stores that live in memory) and always succeeds.
class StoreLock {
  public:
    explicit StoreLock(const QString& lockPath, int timeoutMs = kDefaultTimeoutMs);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool isLocked() const { return m_locked; }
    explicit operator bool() const { return m_locked; }
    /// Words for the user when the lock could not be taken.
    QString errorText() const { return m_error; }

    /// Long enough for another process to finish a large compile.
    static constexpr int kDefaultTimeoutMs = 60000;

  private:
    QString m_path;
    bool m_locked = false;
    QString m_error;
};

} // namespace kestrune
