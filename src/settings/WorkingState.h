#pragma once

#include "settings/AppEnvironment.h"
#include "platform/TextFile.h"
#include "platform/TextLines.h"

#include <optional>
#include <QStringList>

namespace kestrune {

/// What carries over to the next run besides the settings: the drawing queue, the user
/// script and its name, kept in DATA as <user>-list.tmp, <user>-scr.tmp and <user>-s.tmp.
struct WorkingState {
    QStringList queue;
    QString script;
    QString scriptName;
    /// The queue file's bytes when it was read or last written (empty: no file), so that a
    /// save can tell whether another program changed the queue since; nullopt: not known,
    /// the save writes the queue as it is.
    std::optional<QByteArray> storedQueueBytes = {};
    /// Why the queue file that is there could not be read; while set, the file is never
    /// written: an unreadable queue is not an empty one.
    QString queueUnreadable = {};
};

struct WorkingStateFiles {
    QString queue;
    QString script;
    QString scriptName;

    static WorkingStateFiles of(const AppEnvironment& env);
};

/// Restores what the files hold: every queue line is appended unchanged; the script takes
/// the whole file less its last two characters; the name is the first line, empty when the
/// file is absent. Absent or unreadable files leave the queue and the script as they were.
/// With `undecodedQueue`, the queue file's lines go there, split but not decoded, in place
/// of being appended to state.queue.
void readWorkingState(const WorkingStateFiles& files, WorkingState& state, EncodedLines* undecodedQueue = nullptr);

/// The user script as readWorkingState restores it; nothing when its file is absent, cannot
/// be read or holds less than its final line end.
std::optional<QString> readStoredScript(const WorkingStateFiles& files);

/// Which working-state file a failed save stopped at, and why.
struct WorkingStateWriteResult {
    FileResult result;
    QString path;
    bool ok() const { return result.ok(); }
};

/// The queue file's bytes: empty when there is no file; nullopt, and why in `failure`, when a
/// file is there that cannot be read (a folder, a device, too large, not readable to the user).
std::optional<QByteArray> readStoredQueueBytes(const WorkingStateFiles& files, FileResult* failure);

/// The stored queue, or nullopt and why (readStoredQueueBytes).
std::optional<QStringList> readStoredQueue(const WorkingStateFiles& files, FileResult* failure);

/// The queue to store when `mine` was edited from `base` while another program changed the
/// stored queue to `theirs`: `mine` less the entries the other removed, then the entries it
/// added, in its order. Each entry counts as often as it occurs.
QStringList mergeQueue(const QStringList& base, const QStringList& theirs, const QStringList& mine);

/// Writes the queue file (not when queueUnreadable is set), then the script file, then the
/// name file, each replaced whole; stops at the first that cannot be written.
WorkingStateWriteResult writeWorkingState(const WorkingStateFiles& files, const WorkingState& state,
                                          const AtomicWriteHooks* hooks = nullptr);

/// The queue file's bytes: each entry followed by CR LF.
QByteArray queueFileBytes(const QStringList& queue);

/// Replaces the queue file at `path` with queueFileBytes(queue), written in pieces through a
/// temporary file (AtomicFile), so the bytes are never whole in memory.
FileResult writeQueueFile(const QString& path, const QStringList& queue, const AtomicWriteHooks* hooks = nullptr);

} // namespace kestrune
