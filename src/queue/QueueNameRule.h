#pragma once

#include <QStringList>

namespace kestrune {

class DrawingQueue;

/// The one gate for names entering the queue: the names a batch script line can carry
/// (scriptCanCarry), in order; the others are appended to `skipped`, for the one "not added"
/// message (skippedNamesMessage).
QStringList carriedNames(const QStringList& names, QStringList& skipped);

/// Appends the names that pass the gate to `queue` in one insertion; returns the others.
QStringList appendCarried(DrawingQueue& queue, const QStringList& names);

} // namespace kestrune
