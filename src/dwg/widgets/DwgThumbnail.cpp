/*
 * Draws a drawing's stored picture on a label. setDwgFileName reads the file and keeps either the
 * picture or the reason there is none. refit then scales the kept picture to the label's current
 * size, both after a new file and on every resize of the label.
 */
#include "dwg/widgets/DwgThumbnail.h"

#include "dwg/DwgPreviewLayout.h"
#include "dwg/DwgReader.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

namespace kestrune {

// The label is the parent, so this object is destroyed along with the label.
DwgThumbnail::DwgThumbnail(QLabel* surface) : QObject(surface), m_surface(surface) {
    setObjectName(QStringLiteral("DwgThumbnail"));
    m_surface->setAlignment(Qt::AlignCenter);
    // The label must not grow to the picture: the picture is fitted to the label.
    m_surface->setMinimumSize(1, 1);
    m_surface->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_surface->installEventFilter(this);
}

bool DwgThumbnail::setDwgFileName(const QString& path) {
    m_path = path;
    // State is cleared first, so a failed read leaves no old picture behind.
    m_picture = QImage();
    m_problem.clear();
    bool accepted = true;
    if (!path.isEmpty()) {
        const DwgPreview preview = DwgReader::read(path);
        if (preview.hasPicture()) {
            m_picture = preview.picture;
        } else {
            m_problem = preview.reason;
            accepted = false;
        }
    }
    refit();
    return accepted;
}

void DwgThumbnail::refit() {
    m_shown = DwgPreviewLayout::fitted(m_picture, m_surface->size());
    if (m_shown.isNull())
        m_surface->clear();
    else
        m_surface->setPixmap(QPixmap::fromImage(m_shown));
}

bool DwgThumbnail::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_surface && event->type() == QEvent::Resize)
        refit();
    // Returning the base result lets the resize event still reach the label.
    return QObject::eventFilter(watched, event);
}

} // namespace kestrune
