#pragma once

#include "platform/FileWalk.h"

namespace kestrune {

class DrawingQueue;

/// The same walk into the queue. The paths of each directory are appended in one insertion
/// before the next directory starts, so entries keep arriving while the walk goes on.
qint64 AddFilesRecursive(const QString& dir, const QString& pattern, DrawingQueue& queue,
                         const WalkCallbacks& callbacks = {});

} // namespace kestrune
