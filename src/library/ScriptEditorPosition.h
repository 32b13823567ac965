#pragma once

#include <QPoint>

namespace kestrune {

class ISettingsStore;

/// Where the advanced script editor opens: "SCREditLeft" and "SCREditTop" in twips, 1000
/// each when absent. A stored value that is not a whole number counts as absent.
QPoint readScriptEditorPosition(const ISettingsStore& store);
/// OK of the editor: both values as decimal text.
void storeScriptEditorPosition(ISettingsStore& store, QPoint twips);

} // namespace kestrune
