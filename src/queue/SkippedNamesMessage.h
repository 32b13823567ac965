#pragma once

#include "platform/MessageBoxes.h"

#include <QStringList>

namespace kestrune {

/// How many skipped names the window's box lists before it says how many more there are.
constexpr int kSkippedNamesListed = 10;

/// The box the window shows after an add or a drop that left drawings out because a batch
/// script line cannot carry their names (WalkCallbacks::skipped): how many, then each name in
/// printable form with its fault, at most `listed` of them and "and N more" after those.
MessageBoxRequest skippedNamesMessage(const QStringList& skipped, int listed = kSkippedNamesListed);

} // namespace kestrune
