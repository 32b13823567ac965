#pragma once

#include <QString>

namespace kestrune {

// The titles of the program's message boxes that name the program: one constant for each
// title, whichever area shows the box.

/// Title of boxes that bring none of their own.
inline const QString kAppTitle = QStringLiteral("Kestrune for AutoCAD");
inline const QString kAlertTitle = QStringLiteral("Kestrune Alert");
inline const QString kSetupAlertTitle = QStringLiteral("Kestrune Setup Alert");
inline const QString kMessageTitle = QStringLiteral("Kestrune Message");
/// The program's name alone.
inline const QString kNameTitle = QStringLiteral("Kestrune");

} // namespace kestrune
