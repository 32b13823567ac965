#pragma once

#include <QString>

namespace kestrune {

/// "6.0 Build 101": major, minor and build number of this release.
inline QString VersionText() {
    return QStringLiteral("%1.%2 Build %3")
        .arg(KESTRUNE_VERSION_MAJOR)
        .arg(KESTRUNE_VERSION_MINOR)
        .arg(KESTRUNE_VERSION_BUILD);
}

/// The line `--version` prints for `program` ("kestrune-cli (Kestrune) 6.0.101"), with its
/// line end.
inline QString programVersionLine(const QString& program) {
    return QStringLiteral("%1 (Kestrune) %2.%3.%4\n")
        .arg(program)
        .arg(KESTRUNE_VERSION_MAJOR)
        .arg(KESTRUNE_VERSION_MINOR)
        .arg(KESTRUNE_VERSION_BUILD);
}

/// The main window's caption, with its leading blank.
inline QString MainWindowCaption() {
    return QStringLiteral(" Kestrune v") + VersionText();
}

} // namespace kestrune
