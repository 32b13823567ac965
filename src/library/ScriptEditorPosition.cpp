#include "library/ScriptEditorPosition.h"

#include "settings/SettingsSchema.h"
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

void writeTwips(ISettingsStore& store, OtherKey key, int value) {
    const SettingDef& def = definition(key);
    store.write(sectionName(def.section), QString::fromUtf16(def.name), QString::number(value));
}
} // namespace

QPoint readScriptEditorPosition(const ISettingsStore& store) {
    return {readTwips(store, OtherKey::SCREditLeft), readTwips(store, OtherKey::SCREditTop)};
}

void storeScriptEditorPosition(ISettingsStore& store, QPoint twips) {
    writeTwips(store, OtherKey::SCREditLeft, twips.x());
    writeTwips(store, OtherKey::SCREditTop, twips.y());
}

} // namespace kestrune
