#pragma once

#include <functional>
#include <QStringList>

class QEvent;

namespace kestrune {

/// Handles the drag-and-drop events of a view that takes files from the desktop's file
/// manager. Drags carrying files are offered a copy, never a move, so the file manager
/// leaves the dropped files where they are; a drop hands their local paths to `onDrop`.
/// Returns true when the event was a drag or drop event and has been dealt with.
bool handleFileDropEvent(QEvent* event, const std::function<void(const QStringList&)>& onDrop);

} // namespace kestrune
