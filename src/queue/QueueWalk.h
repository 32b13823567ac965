#pragma once

#include "platform/FileWalk.h"
#include "queue/QueueProgress.h"

namespace kestrune {

class DrawingQueue;

/// The same walk into the queue. The paths of each directory are appended in one insertion
/// before the next directory starts, so entries keep arriving while the walk goes on. The
/// progress counts the files found (of no known total); when it says stop, the entries this
/// walk appended are taken out again and the result is kWalkStopped.
qint64 AddFilesRecursive(const QString& dir, const QString& pattern, DrawingQueue& queue,
                         const WalkCallbacks& callbacks = {}, const QueueProgress& progress = {});

constexpr qint64 kWalkStopped = -1;

} // namespace kestrune
