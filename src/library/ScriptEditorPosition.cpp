/*
 * Reads and writes the script editor's position as two stored numbers: X under SCREditLeft and Y
 * under SCREditTop.
 */
#include "library/ScriptEditorPosition.h"

#include "settings/StoredValue.h"

namespace kestrune {

QPoint readScriptEditorPosition(const ISettingsStore& store) {
    return {readStoredNumber(store, OtherKey::SCREditLeft), readStoredNumber(store, OtherKey::SCREditTop)};
}

void storeScriptEditorPosition(ISettingsStore& store, QPoint twips) {
    writeStoredNumber(store, OtherKey::SCREditLeft, twips.x());
    writeStoredNumber(store, OtherKey::SCREditTop, twips.y());
}

} // namespace kestrune
