#include "settings/WindowPosition.h"

#include "platform/SettingsStore.h"

namespace kestrune {

namespace {
int readTwips(const ISettingsStore& store, OtherKey key) {
    const SettingDef& def = definition(key);
    const QString fallback = QString::fromUtf16(def.defaultText);
    bool ok = false;
    const int value =
        store.read(sectionName(def.section), QString::fromUtf16(def.name), fallback).trimmed().toInt(&ok);
    return ok ? value : fallback.toInt();
}

SettingValue valueOf(OtherKey key, int twips) {
    const SettingDef& def = definition(key);
    return {sectionName(def.section), QString::fromUtf16(def.name), QString::number(twips)};
}
} // namespace

QPoint WindowPosition::read(const ISettingsStore& store) const {
    return {readTwips(store, m_left), readTwips(store, m_top)};
}

void WindowPosition::store(ISettingsStore& store, QPoint twips) const {
    store.writeMany({valueOf(m_left, twips.x()), valueOf(m_top, twips.y())});
}

QPoint WindowPosition::twipsToStore(QPoint placedTwips, QPoint placedPixels, QPoint nowPixels,
                                    int twipsPerPixel) {
    return {nowPixels.x() == placedPixels.x() ? placedTwips.x() : nowPixels.x() * twipsPerPixel,
            nowPixels.y() == placedPixels.y() ? placedTwips.y() : nowPixels.y() * twipsPerPixel};
}

} // namespace kestrune
