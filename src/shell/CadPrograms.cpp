/*
 * Finds CAD programs on this machine and turns each into a CadProfile that a user can choose and
 * copy into the settings. findCadPrograms first collects Wine prefixes (WINEPREFIX, ~/.wine, the
 * front-ends' folders) and looks in each prefix's Program Files folders for the products in the
 * vendor table, starting them through env and Wine. It then adds native programs found below /opt
 * and on PATH, each file once by canonical path. The result is sorted by name without case;
 * cadProfileNamed picks one by name, and applyCadProfile writes it into Settings.
 */
#include "shell/CadPrograms.h"

#include "script/CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSet>

#include <algorithm>

namespace kestrune {

namespace {

/// A Windows CAD program: its vendor folder below "Program Files", the start of its own
/// folder's name there, its program and its console program (file names, any case).
struct WindowsCad {
    const char* vendor;
    const char* folderStart;
    const char* program;
    // Empty when the product has no console program; addWindowsPrograms tests its first character
    // to skip the console lookup.
    const char* console;
};

const WindowsCad kWindowsCads[] = {
    {"Autodesk", "AutoCAD", "acad.exe", "accoreconsole.exe"},
    {"Bricsys", "BricsCAD", "bricscad.exe", ""},
    {"ZWSOFT", "ZWCAD", "zwcad.exe", ""},
    {"Gstarsoft", "GstarCAD", "gcad.exe", ""},
    {"progeSOFT", "progeCAD", "icad.exe", ""},
};

/// The program names of the native Linux CAD programs that run AutoCAD-style scripts.
const char* const kNativeNames[] = {"bricscad", "bricscad.sh", "zwcad", "gstarcad", "gcad"};

/// How deep below /opt a native program may lie (/opt/vendor/product/version/program).
constexpr int kOptDepth = 4;

// The braced placeholders stay in the text as written; this string is only joined after the
// console program's quoted path.
const QString kDefaultConsoleArgs = QStringLiteral("/i \"{drawing}\" /s \"{script}\"");

// Lists the folder and compares names without case, so the result is the first match in listing
// order, joined to the folder as the name is spelt there; empty when the folder has no such file
// or cannot be listed.
QString fileIn(const QString& folder, const QString& name) {
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + u'/' + entry;
    }
    return {};
}

// The first PATH folder, in PATH order, that holds an executable file of that name wins.
QString onPath(const QStringList& path, const QString& name) {
    for (const QString& folder : path) {
        const QFileInfo file(folder + u'/' + name);
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    return {};
}

/// The Wine prefixes to look in, each once: a folder with a drive_c.
QStringList winePrefixes(const CadSearchPlaces& places) {
    // Order matters: WINEPREFIX first, then ~/.wine, then each front-end's prefixes by name,
    // because the de-duplication below keeps the first occurrence.
    QStringList candidates;
    if (!places.winePrefixEnv.isEmpty())
        candidates << places.winePrefixEnv;
    candidates << places.home + QStringLiteral("/.wine");
    // The front-ends keep one prefix per folder below these.
    const QString frontEnds[] = {
        QStringLiteral("/.local/share/wineprefixes"),                          // winetricks
        QStringLiteral("/.local/share/bottles/bottles"),                       // Bottles
        QStringLiteral("/.var/app/com.usebottles.bottles/data/bottles/bottles"), // Bottles (Flatpak)
        QStringLiteral("/.PlayOnLinux/wineprefix"),                            // PlayOnLinux
        QStringLiteral("/Games"),                                              // Lutris
        QStringLiteral("/.cxoffice"),                                          // CrossOver
    };
    for (const QString& frontEnd : frontEnds) {
        QDir dir(places.home + frontEnd);
        const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : names)
            candidates << dir.filePath(name);
    }
    QStringList prefixes;
    QSet<QString> seen;
    // A prefix reached by two names (a link, say) counts once by canonical path, yet the kept path
    // is the first candidate's cleaned absolute path, not the canonical one.
    for (const QString& candidate : std::as_const(candidates)) {
        const QFileInfo driveC(candidate + QStringLiteral("/drive_c"));
        if (!driveC.isDir())
            continue;
        const QString canonical = QFileInfo(candidate).canonicalFilePath();
        if (seen.contains(canonical))
            continue;
        seen.insert(canonical);
        prefixes << QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
    }
    return prefixes;
}

void addWindowsPrograms(const CadSearchPlaces& places, const QString& prefix, QList<CadProfile>& found) {
    // Falls back to /usr/bin/env when no env is on PATH.
    const QString envProgram = [&] {
        const QString env = onPath(places.path, QStringLiteral("env"));
        return env.isEmpty() ? QStringLiteral("/usr/bin/env") : env;
    }();
    // Tries wine, then wine64, then the bare name for the system to look up at start time.
    QString wine = onPath(places.path, QStringLiteral("wine"));
    if (wine.isEmpty())
        wine = onPath(places.path, QStringLiteral("wine64"));
    if (wine.isEmpty())
        wine = QStringLiteral("wine");
    // The prefix goes to Wine through env, as the start never uses a command interpreter.
    const QString winePart =
        QuoteArgument(QStringLiteral("WINEPREFIX=") + prefix) + u' ' + QuoteArgument(wine) + u' ';
    // A product installed in both folders gives two profiles with the same name.
    for (const QString& programFiles : {QStringLiteral("Program Files"), QStringLiteral("Program Files (x86)")}) {
        for (const WindowsCad& cad : kWindowsCads) {
            const QDir vendor(prefix + QStringLiteral("/drive_c/") + programFiles + u'/' +
                              QString::fromLatin1(cad.vendor));
            const QStringList folders = vendor.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& folder : folders) {
                // Folder names are matched by their start without case, so every folder of a
                // product whose name starts that way and holds its program gives its own profile.
                if (!folder.startsWith(QLatin1StringView(cad.folderStart), Qt::CaseInsensitive))
                    continue;
                const QString program = fileIn(vendor.filePath(folder), QString::fromLatin1(cad.program));
                if (program.isEmpty())
                    continue;
                CadProfile p;
                // A BricsCAD folder in /home/u/.wine with home /home/u is named "BricsCAD
                // (~/.wine)".
                p.name = folder + QStringLiteral(" (") + homeShortened(prefix, places.home) + u')';
                p.program = program;
                p.winePrefix = prefix;
                p.executable = envProgram;
                p.switches = winePart + QuoteArgument(program);
                p.scriptSwitch = QStringLiteral("/b");
                // Maps the Unix root to the Z: drive, the drive Wine by default gives to "/".
                p.pathMap = QStringLiteral("/=Z:\\");
                // Console keys are set only when the table names a console program and that file
                // is found in the same folder.
                if (*cad.console) {
                    const QString console = fileIn(vendor.filePath(folder), QString::fromLatin1(cad.console));
                    if (!console.isEmpty()) {
                        p.consoleExecutable = envProgram;
                        p.consoleArguments = winePart + QuoteArgument(console) + u' ' + kDefaultConsoleArgs;
                    }
                }
                found << p;
            }
        }
    }
}

bool isNativeName(const QString& fileName) {
    for (const char* name : kNativeNames) {
        if (fileName.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

/// The native programs in `folder` and up to `depth` folders below it; a large /opt is
/// never walked whole.
void collectNative(const QString& folder, int depth, QStringList& programs) {
    // NoSymLinks skips linked files and folders alike, so no link can lead the walk in a circle.
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Executable | QDir::Dirs |
                                                    QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (entry.isDir()) {
            // From /opt with depth 4, a program at /opt/vendor/product/version/program is found:
            // the version folder is listed at depth 1 but none of its subfolders is entered.
            if (depth > 1)
                collectNative(entry.filePath(), depth - 1, programs);
        } else if (isNativeName(entry.fileName())) {
            programs << entry.filePath();
        }
    }
}

// Native profiles carry no switches, path map or console program.
CadProfile nativeProfile(const QString& program, const QString& where) {
    CadProfile p;
    p.name = QFileInfo(program).fileName() + QStringLiteral(" (") + where + u')';
    p.program = program;
    p.executable = program;
    // Linux programs take their switches with a dash.
    p.scriptSwitch = QStringLiteral("-b");
    return p;
}

void addNativePrograms(const CadSearchPlaces& places, QList<CadProfile>& found, QSet<QString>& seen) {
    QStringList programs;
    collectNative(places.opt, kOptDepth, programs);
    // Sorted so that when two paths lead to one file, the one kept (and its profile name) does not
    // depend on listing order.
    programs.sort();
    for (const QString& program : std::as_const(programs)) {
        const QString canonical = QFileInfo(program).canonicalFilePath();
        if (seen.contains(canonical))
            continue;
        seen.insert(canonical);
        found << nativeProfile(program, QFileInfo(program).absolutePath());
    }
    // PATH comes after /opt, so a program already found under /opt is not added again under the
    // name "PATH".
    for (const QString& folder : places.path) {
        for (const char* name : kNativeNames) {
            const QFileInfo file(folder + u'/' + QString::fromLatin1(name));
            if (!file.isFile() || !file.isExecutable() || seen.contains(file.canonicalFilePath()))
                continue;
            seen.insert(file.canonicalFilePath());
            found << nativeProfile(file.absoluteFilePath(), QStringLiteral("PATH"));
        }
    }
}

} // namespace

CadSearchPlaces CadSearchPlaces::ofThisMachine() {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    CadSearchPlaces places;
    places.home = QDir::homePath();
    places.winePrefixEnv = env.value(QStringLiteral("WINEPREFIX"));
    // Empty pieces, as in "a::b" or a trailing colon, are dropped rather than meaning the current
    // folder.
    places.path = env.value(QStringLiteral("PATH")).split(u':', Qt::SkipEmptyParts);
    return places;
}

QString homeShortened(const QString& path, const QString& home) {
    // The trailing slash keeps "/home/user2" from being shortened by home "/home/user"; the home
    // itself, with no slash after it, stays unshortened.
    if (!home.isEmpty() && path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return path;
}

QList<CadProfile> findCadPrograms(const CadSearchPlaces& places) {
    QList<CadProfile> found;
    for (const QString& prefix : winePrefixes(places))
        addWindowsPrograms(places, prefix, found);
    QSet<QString> seen;
    addNativePrograms(places, found, seen);
    // A stable sort keeps discovery order (Wine prefixes, then /opt, then PATH) among names equal
    // without case.
    std::stable_sort(found.begin(), found.end(),
                     [](const CadProfile& a, const CadProfile& b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
    return found;
}

// An exact match returns at once wherever it stands; otherwise a match without case counts only
// when there is exactly one, so two loose matches give nullopt.
std::optional<CadProfile> cadProfileNamed(const QList<CadProfile>& profiles, const QString& name) {
    std::optional<CadProfile> loose;
    int looseCount = 0;
    for (const CadProfile& p : profiles) {
        if (p.name == name)
            return p;
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
            loose = p;
            ++looseCount;
        }
    }
    return looseCount == 1 ? loose : std::nullopt;
}

void applyCadProfile(const CadProfile& profile, Settings& settings) {
    settings.setText(Key::AutoCADEXE, profile.executable);
    settings.setText(Key::Switches, profile.switches);
    settings.setText(Key::ScriptSwitch, profile.scriptSwitch);
    settings.setText(Key::CADPathMap, profile.pathMap);
    // Without a console program the stored console keys keep their earlier values; program and
    // winePrefix are never written.
    if (!profile.consoleExecutable.isEmpty()) {
        settings.setText(Key::ConsoleEXE, profile.consoleExecutable);
        settings.setText(Key::ConsoleArgs, profile.consoleArguments);
    }
}

} // namespace kestrune
