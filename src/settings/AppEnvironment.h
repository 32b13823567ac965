#pragma once

#include "settings/SettingsSchema.h"
#include "platform/PathStyle.h"

#include <QString>

namespace kestrune {

/// Where the program runs: its directory, the user it runs for and the machine's defaults.
struct AppEnvironment {
    QString programDir; ///< the folder of the program file, without a trailing separator
    QString userName;
    PathStyle style = hostPathStyle();
    HostDefaults host;

    /// The program directory followed by one separator.
    QString programPath() const;
    /// programPath() + "DATA" + separator.
    QString dataDir() const;
    QString scriptsDir() const;
    QString lispDir() const;
    QString helpDir() const;

    /// True when the program runs from the root of a file system (or of a drive).
    bool runsFromRoot() const;
};

/// The folder of a program file as the application reports it, with the root kept as "/".
QString programDirOf(const QString& applicationDirPath, PathStyle style = hostPathStyle());

} // namespace kestrune
