/*
 * Tests that a CAD path map turns the local POSIX paths of drawings, save-as targets and path tags
 * into the paths the CAD program sees, written in the mapped drive's Windows form. The fixture
 * supplies two drawings under a home folder and a program folder, and example1Lines builds the
 * expected listing for any folder. A compile built with no map, or with the stored defaults, must
 * match that listing exactly. A path that no map entry covers, or a stored map that cannot be
 * parsed, stops the compile with the drawing's number, its path and a reason.
 */
#include "settings/Settings.h"
#include "platform/TextFile.h"
#include "script/BatchCompile.h"
#include "ScriptTestSupport.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Map text is a list of local=remote entries separated by semicolons. A parse failure is reported
// as a test failure, but an empty map is still returned so the test can go on.
CadPathMap mapOf(const char* text) {
    const CadPathMap::Parsed parsed = CadPathMap::parse(QString::fromUtf8(text));
    EXPECT_TRUE(parsed.map) << parsed.error.toStdString();
    return parsed.map.value_or(CadPathMap());
}

// Example 1 as listed, with the drawings' folder as given.
QStringList example1Lines(const QString& folder) {
    // Header lines come first, then six lines per drawing and a closing SDI 0: two drawings give 4
    // + 12 + 1 = 17 lines.
    QStringList lines{kExampleStarLine, kExampleHeaderLine, kExampleStarLine, QStringLiteral("SDI 1")};
    for (const char* name : {"A-101.dwg", "A-102.dwg"})
        lines += QStringList{QStringLiteral("_OPEN \"") + folder + QString::fromLatin1(name) + u'"',
                             QStringLiteral("ZOOM E"),
                             QStringLiteral("BLIPMODE OFF"),
                             QStringLiteral("_AUDIT"),
                             QStringLiteral("_Y"),
                             QStringLiteral("_QSAVE")};
    lines << QStringLiteral("SDI 0");
    return lines;
}

class CadPathCompileTest : public testing::Test {
  protected:
    // Posix-style inputs at the fixed example time; each test then changes only the field it is
    // about.
    void SetUp() override {
        in = exampleInputs(PathStyle::Posix, clock);
        in.Drawings = {QStringLiteral("/home/ann/DWG/A-101.dwg"), QStringLiteral("/home/ann/DWG/A-102.dwg")};
        in.Tags.ProgramFolder = QStringLiteral("/opt/Kestrune");
    }
    FixedClock clock{exampleTime()};
    CompileInputs in;
};

TEST_F(CadPathCompileTest, Example1UnderHomeWritesTheWindowsLinesOfTheMappedDrive) {
    in.PathMap = mapOf("/=Z:\\");
    const BatchScriptText script = BuildBatchScript(in);
    ASSERT_TRUE(script.ok()) << script.failure->reason.toStdString();
    EXPECT_EQ(script.bytes, encodeText(crlfLines(example1Lines(QStringLiteral("Z:\\home\\ann\\DWG\\")))));
}

// With no map, the POSIX paths go into the script unchanged.
TEST_F(CadPathCompileTest, WithoutAMapTheLocalPathsAreWrittenAsBefore) {
    const BatchScriptText script = BuildBatchScript(in);
    ASSERT_TRUE(script.ok());
    EXPECT_EQ(script.bytes, encodeText(crlfLines(example1Lines(QStringLiteral("/home/ann/DWG/")))));
}

TEST_F(CadPathCompileTest, TheStoredDefaultsWriteExample1ByteForByte) {
    // Every setting at its default (the map empty, one session), only the example's own
    // choices made: the file is the one listed, whatever was added beside it.
    Settings settings = Settings::defaults(HostDefaults{});
    // Debug comments are one of the example's own choices; the listing carries none.
    settings.setFlag(Key::DebugComments, false);
    CompileInputs fromSettings = compileInputsFromSettings(
        settings, {QStringLiteral("C:\\DWG\\A-101.dwg"), QStringLiteral("C:\\DWG\\A-102.dwg")},
        QStringLiteral("_AUDIT\r\n_Y"), in.Tags, exampleTime());
    // Version, locale and path style are pinned so the output does not depend on the machine
    // running the test.
    fromSettings.VersionText = QStringLiteral("6.0 Build 101");
    fromSettings.Locale = usEnglish();
    fromSettings.Style = PathStyle::Windows;
    fromSettings.Tags.Style = PathStyle::Windows;
    // The stored default map is empty and raises no error, so paths pass through unmapped.
    EXPECT_TRUE(fromSettings.PathMap.isEmpty());
    EXPECT_TRUE(fromSettings.PathMapError.isEmpty());
    const BatchScriptText script = BuildBatchScript(fromSettings);
    ASSERT_TRUE(script.ok());
    EXPECT_EQ(script.bytes, encodeText(crlfLines(example1Lines(QStringLiteral("C:\\DWG\\")))));
}

TEST_F(CadPathCompileTest, SaveAsWritesTheMappedTargetAndAsksTheLocalFileSystem) {
    FakeFiles files;
    files.present = {QStringLiteral("/srv/out/NEW-A-102-R14.dwg")};
    in.FileExists = files.predicate();
    in.Mode = SaveMode::SaveAs;
    in.SaveAsType = QStringLiteral("2018");
    in.SaveAsOriginalLocation = false;
    in.DWGOutFolder = QStringLiteral("/srv/out/");
    in.NamePrefix = QStringLiteral("NEW-");
    in.NameSuffix = QStringLiteral("-R14");
    // /srv/out/ falls under both entries, and the longer entry wins: the targets come out as O:\…,
    // not Z:\srv\out\….
    in.PathMap = mapOf("/=Z:\\;/srv/out/=O:\\");
    const BatchScriptText script = BuildBatchScript(in);
    ASSERT_TRUE(script.ok()) << script.failure->reason.toStdString();
    const QString text = script.text();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n_SAVEAS 2018 \"O:\\NEW-A-101-R14.dwg\"\r\n")));
    // Only the second target exists in the fake file system, so only its SAVEAS line ends with Y
    // to confirm the overwrite.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n_SAVEAS 2018 \"O:\\NEW-A-102-R14.dwg\" Y\r\n")));
    EXPECT_EQ(files.asked, 2);
}

struct TagCase {
    const char* name;
    const char* userScript;
    const char* expected; // the first drawing's expanded line
};
void PrintTo(const TagCase& c, std::ostream* os) {
    *os << c.name;
}
// Derives from the fixture, so SetUp's drawings and program folder apply to every tag case.
class CadPathTagTest : public CadPathCompileTest, public testing::WithParamInterface<TagCase> {};

TEST_P(CadPathTagTest, PathTagsShowTheDrawingAsTheCadProgramSeesIt) {
    const TagCase& c = GetParam();
    in.PathMap = mapOf("/=Z:\\");
    in.UserScript = QString::fromUtf8(c.userScript);
    const BatchScriptText script = BuildBatchScript(in);
    ASSERT_TRUE(script.ok()) << script.failure->reason.toStdString();
    // The expanded user script takes the place of _AUDIT/_Y, between the first drawing's BLIPMODE
    // OFF and its _QSAVE.
    EXPECT_TRUE(script.text().contains(QStringLiteral("BLIPMODE OFF\r\n") + QString::fromUtf8(c.expected) +
                                       QStringLiteral("\r\n_QSAVE")))
        << script.text().toStdString();
}

// $FILEPATH$ gives the mapped folder with its trailing backslash, while $KES_PATH$ keeps forward
// slashes after the drive. $FILENAME$ drops the extension, $SHEET$ gives 101 for A-101, and the
// counter is not affected by the map.
INSTANTIATE_TEST_SUITE_P(Cases, CadPathTagTest,
                         testing::Values(TagCase{"FilePath", "(setq p \"$FILEPATH$\")",
                                                 "(setq p \"Z:\\home\\ann\\DWG\\\")"},
                                         TagCase{"KesPathWithSlashes", "(load \"$KES_PATH$LISP/x.lsp\")",
                                                 "(load \"Z:/opt/Kestrune/LISP/x.lsp\")"},
                                         TagCase{"FileNameAndSheet", "$FILENAME$ $SHEET$", "A-101 101"},
                                         TagCase{"CounterUnchanged", "$COUNTER$", "1"}));

TEST_F(CadPathCompileTest, ADrawingOutsideTheMapStopsTheCompileNamingIt) {
    // The first entry covers only A-101 itself and /srv/ covers neither drawing, so the failure is
    // drawing number 2 (counted from one) and is reported under its local path.
    in.PathMap = mapOf("/home/ann/DWG/A-101.dwg=Z:\\one.dwg;/srv/=S:\\");
    const BatchScriptText script = BuildBatchScript(in);
    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.failure->number, 2);
    EXPECT_EQ(script.failure->path, QStringLiteral("/home/ann/DWG/A-102.dwg"));
    EXPECT_TRUE(script.failure->reason.contains(QStringLiteral("lies under no folder of the CAD path map")));
}

// The target folder /mnt/out/ is not under /home/, so the first drawing's save-as target fails,
// and the reason quotes the local target path.
TEST_F(CadPathCompileTest, ASaveAsFolderOutsideTheMapStopsTheCompile) {
    in.Mode = SaveMode::SaveAs;
    in.SaveAsOriginalLocation = false;
    in.DWGOutFolder = QStringLiteral("/mnt/out/");
    in.PathMap = mapOf("/home/=H:\\");
    const BatchScriptText script = BuildBatchScript(in);
    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.failure->number, 1);
    EXPECT_TRUE(script.failure->reason.contains(QStringLiteral("/mnt/out/A-101.dwg")));
}

// The program folder lies outside the map, but that only matters once a script uses the tag. The
// tag is recognised in lower case too, and the reason names it in upper case.
TEST_F(CadPathCompileTest, AProgramFolderOutsideTheMapOnlyStopsAScriptAskingForIt) {
    in.PathMap = mapOf("/home/=H:\\");
    EXPECT_TRUE(BuildBatchScript(in).ok());
    in.UserScript = QStringLiteral("(load \"$kes_path$x.lsp\")");
    const BatchScriptText script = BuildBatchScript(in);
    ASSERT_FALSE(script.ok());
    EXPECT_TRUE(script.failure->reason.startsWith(QStringLiteral("$KES_PATH$ cannot be written")));
}

TEST_F(CadPathCompileTest, AStoredMapThatCannotBeReadStopsEveryCompile) {
    Settings settings = Settings::defaults(HostDefaults{});
    // This text has no '=', so it cannot be parsed; the error travels with the compile inputs.
    settings.setText(Key::CADPathMap, QStringLiteral("/srv/projects"));
    const CompileInputs fromSettings =
        compileInputsFromSettings(settings, in.Drawings, in.UserScript, in.Tags, exampleTime());
    const BatchScriptText script = BuildBatchScript(fromSettings);
    ASSERT_FALSE(script.ok());
    // The compile fails at drawing 1 and quotes the stored text, whatever the drawings are.
    EXPECT_EQ(script.failure->number, 1);
    EXPECT_TRUE(script.failure->reason.contains(QStringLiteral("/srv/projects")));
}

} // namespace
