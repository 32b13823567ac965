/*
 * Filters drag and drop events for views that accept files. Drags without URLs are ignored, yet
 * still reported as handled, so the caller does no more with them. A drop hands the paths that
 * droppedFiles extracts to the callback.
 */
#include "gui/FileDropEvents.h"

#include "queue/QueueDrop.h"

#include <QDropEvent>
#include <QMimeData>

namespace kestrune {

bool handleFileDropEvent(QEvent* event, const std::function<void(const QStringList&)>& onDrop) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasUrls()) {
            drop->ignore();
            return true;
        }
        // The copy action is set on every drag event, so the source keeps its files.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (event->type() == QEvent::Drop)
            onDrop(droppedFiles(drop->mimeData()));
        return true;
    }
    default:
        return false;
    }
}

} // namespace kestrune
