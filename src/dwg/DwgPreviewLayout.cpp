/*
 * Sizes the preview window and its picture area after a resize, and scales the drawing's picture
 * into that area.
 */
#include "dwg/DwgPreviewLayout.h"

namespace kestrune {

DwgPreviewLayout::Sizes DwgPreviewLayout::afterResize(QSize window, QSize picture) {
    Sizes s{window, picture};
    // Subtracting 1 makes this an at-least test, so a height of exactly 2551 keeps the user's
    // size.
    if (window.height() > kMinimumSize.height() - 1)
        s.picture.setHeight(window.height() - 375);
    else
        s.window.setHeight(kMinimumSize.height());
    if (window.width() > kMinimumSize.width() - 1)
        s.picture.setWidth(window.width() - 150);
    else
        s.window.setWidth(kMinimumSize.width());
    return s;
}

QImage DwgPreviewLayout::fitted(const QImage& picture, QSize area) {
    if (picture.isNull() || area.isEmpty())
        return QImage();
    return picture.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace kestrune
