#pragma once

#include <QIcon>
#include <QString>

namespace kestrune {

/// The program's icon in every size shipped in the program folder's `icons` (the same files
/// the desktop entry installs), so that each window carries it in the title bar and the task
/// switcher. A null icon when the folder holds none.
QIcon programIcon(const QString& programDir);

} // namespace kestrune
