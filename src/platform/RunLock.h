#pragma once

#include "platform/LockFiles.h"

#include <memory>
#include <optional>
#include <QString>

class QLockFile;

namespace kestrune {

/// The lock a run holds for as long as it runs, so that a second run over the same drawings
/// or the same script is refused instead of running every drawing twice. Unlike StoreLock it
/// never waits (a run may take hours) and is never shared: a second RunLock of the same file
/// is refused in the same process too. A lock whose holder died on this machine is taken over;
/// one held on another machine is reported with that machine.
class RunLock {
  public:
    /// Tries once to take the lock file at `path`.
    explicit RunLock(const QString& path);
    /// Holds nothing: for a run with no folder to keep a lock in.
    RunLock();
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    bool isHeld() const { return m_file != nullptr; }
    /// Another run holds it (as opposed to: no lock file could be made there).
    bool isBusy() const { return m_holder.has_value(); }
    /// Who holds it, when busy.
    const std::optional<LockHolder>& holder() const { return m_holder; }
    /// Why it was not taken, in words for the user.
    QString errorText() const { return m_error; }
    const QString& path() const { return m_path; }
    void release();

    /// Who holds the lock at `path` now; none when nobody does (then the file is left as it
    /// was, or absent). For readers that must know whether a run still goes.
    static std::optional<LockHolder> holderNow(const QString& path);

  private:
    QString m_path;
    std::unique_ptr<QLockFile> m_file;
    std::optional<LockHolder> m_holder;
    QString m_error;
};

} // namespace kestrune
