#pragma once

#include <optional>
#include <QDateTime>
#include <QString>

namespace kestrune {

/// Who holds a lock file, as the holder wrote it (QLockFile's form: process number, program,
/// machine) and since when (the file's time).
struct LockHolder {
    qint64 pid = 0;
    QString program;
    QString host;
    QDateTime since;

    /// "kestrune-cli, process 1234 on cadpc, since 2024-05-01 10:22:03".
    QString describe() const;
    /// Held on a machine other than this one: whether it still runs cannot be seen from here.
    bool elsewhere() const;
};

/// The holder the lock file at `path` names; none when there is no such file or it names no
/// process.
std::optional<LockHolder> lockHolderOf(const QString& path);

/// Why no lock file can be written where `path` lies, in the system's words ("No space left
/// on device"), found by writing a few bytes there; empty when that write succeeds.
QString lockWriteFailure(const QString& path);

/// Removes a lock file that names no process, is old enough and that no process holds: its
/// holder died between creating it and writing its number. Under the guard file QLockFile
/// takes to remove a stale lock, so that two takers never remove a lock one has just taken.
bool removeNamelessLock(const QString& path);

} // namespace kestrune
