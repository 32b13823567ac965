#include "queue/QueueWalk.h"

#include "queue/DrawingQueue.h"

namespace kestrune {

qint64 AddFilesRecursive(const QString& dir, const QString& pattern, DrawingQueue& queue,
                         const WalkCallbacks& callbacks) {
    QStringList pending;
    WalkCallbacks batched;
    batched.skipped = callbacks.skipped;
    batched.unreadable = callbacks.unreadable;
    batched.enteringDirectory = [&](const QString& d) {
        queue.AppendMany(pending);
        pending.clear();
        if (callbacks.enteringDirectory)
            callbacks.enteringDirectory(d);
    };
    const qint64 added = AddFilesRecursive(
        dir, pattern, [&pending](const QString& path) { pending.append(path); }, batched);
    queue.AppendMany(pending);
    return added;
}

} // namespace kestrune
