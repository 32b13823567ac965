#pragma once

#include <QStringList>

namespace kestrune {

/// The drive boxes of the selector and the pickers: "/" first, then the other mounted,
/// ready volumes by their root, each once.
QStringList DriveList();
/// The same rule over given roots (as the volumes report them).
QStringList DriveListOf(const QStringList& mountedRoots);

} // namespace kestrune
