// The CAD programs found for the user: Windows programs in fake Wine prefixes of every kind
// the search knows, native programs in a fake /opt and on a fake PATH, each made a profile.

#include "shell/CadPrograms.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Builds a temporary home, opt and bin folder, points the search places at them only, and puts
// wine and env programs on the fake PATH for the profiles to name.
class CadProgramsTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        home = dir.filePath(QStringLiteral("home"));
        opt = dir.filePath(QStringLiteral("opt"));
        bin = dir.filePath(QStringLiteral("bin"));
        ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(opt) && QDir().mkpath(bin));
        places.home = home;
        places.opt = opt;
        places.path = {bin};
        program(bin + QStringLiteral("/wine"));
        program(bin + QStringLiteral("/env"));
    }

    /// An empty file, executable when asked.
    static void program(const QString& path, bool executable = true) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        // An empty file; permissions are set only when it must be executable, and then for the
        // owner alone.
        writeBytes(path, {});
        if (executable)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A path below the fake home, where the Wine prefixes are made.
    QString prefix(const QString& below) const { return home + u'/' + below; }

    QTemporaryDir dir;
    QString home;
    QString opt;
    QString bin;
    CadSearchPlaces places;
};

struct Expected {
    QString name;
    QString program;
    QString prefix;
};

TEST_F(CadProgramsTest, FindsTheWindowsProgramsOfEveryKnownPrefixAndTheNativeOnes) {
    const QString custom = prefix(QStringLiteral("cad prefix"));
    // A prefix given through the environment, outside the usual folders and with a blank in its
    // name.
    places.winePrefixEnv = custom;
    const QString acad = custom + QStringLiteral("/drive_c/Program Files/Autodesk/AutoCAD 2018/acad.exe");
    // The Windows programs are left not executable and are still found, whereas the native
    // /opt/zw/zwcad below is skipped for that reason.
    program(acad, false);
    // A console program beside this one gives only this profile console settings.
    writeBytes(custom + QStringLiteral("/drive_c/Program Files/Autodesk/AutoCAD 2018/AcCoreConsole.exe"), {});
    const QString brics = prefix(QStringLiteral(".wine/drive_c/Program Files (x86)/Bricsys/BricsCAD V21/BricsCAD.exe"));
    program(brics, false);
    const QString lt = prefix(QStringLiteral(".local/share/bottles/bottles/cad/drive_c/Program Files/Autodesk/AutoCAD LT 2020/acad.exe"));
    program(lt, false);
    const QString zw = prefix(QStringLiteral("Games/zw/drive_c/Program Files/ZWSOFT/ZWCAD 2024/ZWCAD.exe"));
    program(zw, false);
    const QString winetricks = prefix(QStringLiteral(".local/share/wineprefixes/gs/drive_c/Program Files/Gstarsoft/GstarCAD2023/gcad.exe"));
    program(winetricks, false);
    const QString pol = prefix(QStringLiteral(".PlayOnLinux/wineprefix/pc/drive_c/Program Files/progeSOFT/progeCAD 2022/icad.exe"));
    program(pol, false);
    const QString cx = prefix(QStringLiteral(".cxoffice/acad/drive_c/Program Files/Autodesk/AutoCAD 2021/acad.exe"));
    program(cx, false);
    const QString flatpak = prefix(QStringLiteral(".var/app/com.usebottles.bottles/data/bottles/bottles/b/drive_c/Program Files/Autodesk/AutoCAD 2017/acad.exe"));
    program(flatpak, false);
    // Not programs of ours: a folder without its program, a viewer, a folder with no drive_c.
    ASSERT_TRUE(QDir().mkpath(prefix(QStringLiteral(".wine/drive_c/Program Files/Autodesk/AutoCAD 2019"))));
    program(prefix(QStringLiteral(".wine/drive_c/Program Files/Autodesk/DWG TrueView 2020/dwgviewr.exe")), false);
    program(prefix(QStringLiteral("Games/nodrive/Program Files/Autodesk/AutoCAD 2015/acad.exe")), false);
    // Native: deep enough, too deep, not executable, and a PATH link to one of them.
    const QString bricsLinux = opt + QStringLiteral("/bricsys/bricscad/v23/bricscad.sh");
    program(bricsLinux);
    // A file four folders below opt is found; one six folders below is not.
    program(opt + QStringLiteral("/a/b/c/d/e/zwcad"));
    program(opt + QStringLiteral("/zw/zwcad"), false);
    // The PATH link leads to the program already found in opt, which is listed once, named after
    // its opt folder.
    ASSERT_TRUE(QFile::link(bricsLinux, bin + QStringLiteral("/bricscad.sh")));
    program(bin + QStringLiteral("/gcad"));

    // The expected order is alphabetical without regard to case. A Windows program is named by its
    // folder with its prefix, home shown as ~; a native one by its file name with its folder, or
    // PATH, and without a prefix.
    const QList<CadProfile> found = findCadPrograms(places);
    const Expected expected[] = {
        {QStringLiteral("AutoCAD 2017 (~/.var/app/com.usebottles.bottles/data/bottles/bottles/b)"), flatpak,
         prefix(QStringLiteral(".var/app/com.usebottles.bottles/data/bottles/bottles/b"))},
        {QStringLiteral("AutoCAD 2018 (~/cad prefix)"), acad, custom},
        {QStringLiteral("AutoCAD 2021 (~/.cxoffice/acad)"), cx, prefix(QStringLiteral(".cxoffice/acad"))},
        {QStringLiteral("AutoCAD LT 2020 (~/.local/share/bottles/bottles/cad)"), lt,
         prefix(QStringLiteral(".local/share/bottles/bottles/cad"))},
        {QStringLiteral("BricsCAD V21 (~/.wine)"), brics, prefix(QStringLiteral(".wine"))},
        {QStringLiteral("bricscad.sh (") + opt + QStringLiteral("/bricsys/bricscad/v23)"), bricsLinux, {}},
        {QStringLiteral("gcad (PATH)"), bin + QStringLiteral("/gcad"), {}},
        {QStringLiteral("GstarCAD2023 (~/.local/share/wineprefixes/gs)"), winetricks,
         prefix(QStringLiteral(".local/share/wineprefixes/gs"))},
        {QStringLiteral("progeCAD 2022 (~/.PlayOnLinux/wineprefix/pc)"), pol,
         prefix(QStringLiteral(".PlayOnLinux/wineprefix/pc"))},
        {QStringLiteral("ZWCAD 2024 (~/Games/zw)"), zw, prefix(QStringLiteral("Games/zw"))},
    };
    ASSERT_EQ(found.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(found.at(i).name, expected[i].name);
        EXPECT_EQ(found.at(i).program, expected[i].program);
        EXPECT_EQ(found.at(i).winePrefix, expected[i].prefix);
    }

    // A Windows program starts through env and Wine in its own prefix, paths as Z:.
    const CadProfile& autocad = found.at(1);
    EXPECT_EQ(autocad.executable, bin + QStringLiteral("/env"));
    // The switches set WINEPREFIX, call wine found on the PATH and quote the program path; the map
    // turns the root into drive Z:.
    EXPECT_EQ(autocad.switches, QStringLiteral("\"WINEPREFIX=%1\" %2/wine \"%3\"").arg(custom, bin, acad));
    EXPECT_EQ(autocad.scriptSwitch, QStringLiteral("/b"));
    EXPECT_EQ(autocad.pathMap, QStringLiteral("/=Z:\\"));
    EXPECT_EQ(autocad.consoleExecutable, bin + QStringLiteral("/env"));
    // The drawing and script placeholders are left in braces for later filling.
    EXPECT_EQ(autocad.consoleArguments,
              QStringLiteral("\"WINEPREFIX=%1\" %2/wine \"%3/drive_c/Program Files/Autodesk/AutoCAD 2018/AcCoreConsole.exe\" "
                             "/i \"{drawing}\" /s \"{script}\"")
                  .arg(custom, bin, custom));
    // Without a console program beside it, none is set.
    EXPECT_EQ(found.at(4).consoleExecutable, QString());
    // A native program is its own executable with the dash switch and no map.
    const CadProfile& native = found.at(5);
    EXPECT_EQ(native.executable, bricsLinux);
    EXPECT_EQ(native.switches, QString());
    EXPECT_EQ(native.scriptSwitch, QStringLiteral("-b"));
    EXPECT_EQ(native.pathMap, QString());
}

TEST_F(CadProgramsTest, APrefixNamedTwiceIsSearchedOnceAndNothingFoundIsAnEmptyList) {
    EXPECT_TRUE(findCadPrograms(places).isEmpty());
    program(prefix(QStringLiteral(".wine/drive_c/Program Files/Autodesk/AutoCAD 2018/acad.exe")), false);
    // The trailing slash still names ~/.wine, so the program is found once and not twice.
    places.winePrefixEnv = home + QStringLiteral("/.wine/");
    EXPECT_EQ(findCadPrograms(places).size(), 1);
    // Without Wine on the PATH the profile still names it, for the start to report.
    places.path.clear();
    const QList<CadProfile> found = findCadPrograms(places);
    ASSERT_EQ(found.size(), 1);
    // Without wine on the PATH the profile falls back to /usr/bin/env and names wine bare.
    EXPECT_EQ(found.first().executable, QStringLiteral("/usr/bin/env"));
    EXPECT_TRUE(found.first().switches.contains(QStringLiteral(" wine \""))) << found.first().switches.toStdString();
}

TEST(CadProfiles, PickedByNameAndPutIntoTheSettings) {
    CadProfile a;
    a.name = QStringLiteral("AutoCAD 2018 (~/.wine)");
    a.executable = QStringLiteral("/usr/bin/env");
    a.switches = QStringLiteral("WINEPREFIX=/h/.wine wine x.exe");
    a.scriptSwitch = QStringLiteral("/b");
    a.pathMap = QStringLiteral("/=Z:\\");
    CadProfile b = a;
    b.name = QStringLiteral("autocad 2018 (~/.WINE)");
    const QList<CadProfile> list{a, b};
    // An exact name wins; a match without case counts only when it is the one such match, and part
    // of a name finds nothing.
    EXPECT_EQ(cadProfileNamed(list, a.name)->name, a.name);
    EXPECT_FALSE(cadProfileNamed(list, QStringLiteral("AUTOCAD 2018 (~/.wine)"))) << "two match without case";
    EXPECT_EQ(cadProfileNamed({a}, QStringLiteral("AUTOCAD 2018 (~/.wine)"))->name, a.name);
    EXPECT_FALSE(cadProfileNamed(list, QStringLiteral("AutoCAD")));

    Settings settings = Settings::defaults(HostDefaults{});
    settings.setText(Key::ConsoleEXE, QStringLiteral("/keep/console"));
    // Executable, switches, script switch and path map are copied; a profile with no console
    // executable leaves ConsoleEXE as it was.
    applyCadProfile(a, settings);
    EXPECT_EQ(settings.text(Key::AutoCADEXE), a.executable);
    EXPECT_EQ(settings.text(Key::Switches), a.switches);
    EXPECT_EQ(settings.text(Key::ScriptSwitch), a.scriptSwitch);
    EXPECT_EQ(settings.text(Key::CADPathMap), a.pathMap);
    EXPECT_EQ(settings.text(Key::ConsoleEXE), QStringLiteral("/keep/console"));
    a.consoleExecutable = QStringLiteral("/usr/bin/env");
    a.consoleArguments = QStringLiteral("c.exe /i \"{drawing}\"");
    // Once the profile has a console executable, both console keys are replaced.
    applyCadProfile(a, settings);
    EXPECT_EQ(settings.text(Key::ConsoleEXE), a.consoleExecutable);
    EXPECT_EQ(settings.text(Key::ConsoleArgs), a.consoleArguments);
}

} // namespace
