#pragma once

#include "settings/AppEnvironment.h"
#include "platform/TextFile.h"
#include "platform/TextLines.h"

#include <QStringList>

namespace kestrune {

/// What carries over to the next run besides the settings: the drawing queue, the user
/// script and its name, kept in DATA as <user>-list.tmp, <user>-scr.tmp and <user>-s.tmp.
struct WorkingState {
    QStringList queue;
    QString script;
    QString scriptName;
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

/// Which working-state file a failed save stopped at, and why.
struct WorkingStateWriteResult {
    FileResult result;
    QString path;
    bool ok() const { return result.ok(); }
};

/// Writes the queue file, then the script file, then the name file, each replaced whole;
/// stops at the first that cannot be written.
WorkingStateWriteResult writeWorkingState(const WorkingStateFiles& files, const WorkingState& state,
                                          const AtomicWriteHooks* hooks = nullptr);

/// The queue file's bytes: each entry followed by CR LF.
QByteArray queueFileBytes(const QStringList& queue);

} // namespace kestrune
