/*
 * Reads and writes a window's left and top through the StoredValue helpers, and picks the twips to
 * store so that an unmoved axis keeps its stored value.
 */
#include "settings/WindowPosition.h"

#include "settings/StoredValue.h"

namespace kestrune {

QPoint WindowPosition::read(const ISettingsStore& store) const {
    return {readStoredNumber(store, m_left), readStoredNumber(store, m_top)};
}

void WindowPosition::store(ISettingsStore& store, QPoint twips) const {
    writeStored(store, {{m_left, QString::number(twips.x())}, {m_top, QString::number(twips.y())}});
}

QPoint WindowPosition::twipsToStore(QPoint placedTwips, QPoint placedPixels, QPoint nowPixels,
                                    int twipsPerPixel) {
    // At 15 twips per pixel, placed from 1000 twips at pixel 66: still at 66 stores 1000, moved to
    // 70 stores 1050.
    return {nowPixels.x() == placedPixels.x() ? placedTwips.x() : nowPixels.x() * twipsPerPixel,
            nowPixels.y() == placedPixels.y() ? placedTwips.y() : nowPixels.y() * twipsPerPixel};
}

} // namespace kestrune
