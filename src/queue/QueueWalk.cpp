/*
 * Runs the file walk into a DrawingQueue, buffering each directory's paths and flushing them when
 * the walk enters the next directory. Each keepWalking call counts as one progress step. If
 * progress or the caller says stop, the queue is truncated back to its size before the walk.
 */
#include "queue/QueueWalk.h"

#include "queue/DrawingQueue.h"

namespace kestrune {

qint64 AddFilesRecursive(const QString& dir, const QString& pattern, DrawingQueue& queue,
                         const WalkCallbacks& callbacks, const QueueProgress& progress) {
    // Truncating back to this count also removes batches that were already flushed.
    const int before = queue.Count();
    QStringList pending;
    WalkCallbacks batched;
    batched.skipped = callbacks.skipped;
    batched.unreadable = callbacks.unreadable;
    batched.readAsWindows1252 = callbacks.readAsWindows1252;
    ProgressSteps steps(progress, 0);
    // If progress refuses at the start, keepWalking answers false on its first call.
    bool stopped = !steps.ask();
    // Asked at every folder and file: each answer counts as one step.
    batched.keepWalking = [&]() {
        // Short-circuit: once stopped, neither progress nor the caller's keepWalking is asked
        // again.
        stopped = stopped || !steps.step() || (callbacks.keepWalking && !callbacks.keepWalking());
        return !stopped;
    };
    batched.enteringDirectory = [&](const QString& d) {
        queue.AppendMany(pending);
        pending.clear();
        if (callbacks.enteringDirectory)
            callbacks.enteringDirectory(d);
    };
    const qint64 added = AddFilesRecursive(
        dir, pattern, [&pending](const QString& path) { pending.append(path); }, batched);
    if (stopped) {
        queue.TruncateTo(before);
        return kWalkStopped;
    }
    // The last directory's paths are flushed only here.
    queue.AppendMany(pending);
    return added;
}

} // namespace kestrune
