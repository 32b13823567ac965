#pragma once

#include "settings/Settings.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace kestrune {

/// A CAD program found on this machine that runs AutoCAD-style scripts, and the settings
/// that start it: what the user picks instead of typing five settings.
struct CadProfile {
    QString name;       ///< "AutoCAD 2018 (~/.wine)": unique among the found ones
    QString program;    ///< the program file that was found
    QString winePrefix; ///< the Wine prefix it is installed in; empty for a native program
    QString executable; ///< AutoCADEXE
    QString switches;   ///< Switches
    QString scriptSwitch;      ///< ScriptSwitch
    QString pathMap;           ///< CADPathMap
    QString consoleExecutable; ///< ConsoleEXE; empty when it has no console program
    QString consoleArguments;  ///< ConsoleArgs
};

/// Where the search looks: the machine's own places, or a test's fake ones.
struct CadSearchPlaces {
    QString home;          ///< the user's home folder
    QString winePrefixEnv; ///< $WINEPREFIX, empty when not set
    QString opt = QStringLiteral("/opt");
    QStringList path;      ///< the folders of $PATH, in order

    static CadSearchPlaces ofThisMachine();
};

/// Every CAD program found: under the Wine prefixes ($WINEPREFIX, ~/.wine and those of the
/// common Wine front-ends: winetricks, Bottles, PlayOnLinux, Lutris, CrossOver), the
/// Windows programs in their "Program Files" folders; natively, the programs below `opt`
/// and on the PATH. Sorted by name without regard to case; a program reached twice (a PATH link into /opt) once.
QList<CadProfile> findCadPrograms(const CadSearchPlaces& places);

/// The one named `name` (exactly, or without regard to case when that is unique).
std::optional<CadProfile> cadProfileNamed(const QList<CadProfile>& profiles, const QString& name);

/// The profile's settings put into `settings`; a profile without a console program leaves
/// the console settings as they are.
void applyCadProfile(const CadProfile& profile, Settings& settings);

/// "~/x" for a path below `home`.
QString homeShortened(const QString& path, const QString& home);

} // namespace kestrune
