#pragma once

#include <QStringList>

namespace kestrune {

/// The drive boxes of the selector and the pickers: "/" first, then the other mounted,
/// ready volumes by their root, each once.
QStringList DriveList();
/// The same rule over given roots (as the volumes report them).
QStringList DriveListOf(const QStringList& mountedRoots);

/// A folder as the directory boxes keep it: absolute, cleaned, "/" for nothing.
QString cleanDirectory(const QString& dir);
/// Whether a drive's root can be listed; a volume that cannot gives no useful tree.
bool driveResponds(const QString& root);

} // namespace kestrune
