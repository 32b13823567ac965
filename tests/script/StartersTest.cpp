/*
 * Tests the helpers that start outside programs. RunCommandLine splits a settings line into
 * program and arguments and reports a missing program in an Oops box. ViewBatchScript builds an
 * editor line for the script or sends the user to the options, and the folder helpers hand paths
 * to the desktop. FakeProgramStarter records each start and each opened path instead of running
 * anything, and FakeMessageBoxes records each box, so the tests compare those records. Two
 * free-standing tests cover the Windows test path and the executable check on real temporary
 * files.
 */
#include "script/Starters.h"

#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;
using kestrune::test::FakeMessageBoxes;
using kestrune::test::FakeProgramStarter;

namespace {

class StartersTest : public testing::Test {
  protected:
    FakeProgramStarter starter;
    FakeMessageBoxes boxes;
};

TEST_F(StartersTest, QuotedProgramStartsWithItsFolderAndArguments) {
    // A quoted program part may contain blanks. The quotes are removed, the rest of the line
    // becomes arguments, and the working folder is the program's own folder.
    EXPECT_EQ(RunCommandLine(starter, boxes, QStringLiteral(R"("C:\Program Files\Ed\ed.exe" C:\x.scr)"),
                             PathStyle::Windows),
              StartResult::Started);
    ASSERT_EQ(starter.starts().size(), 1);
    EXPECT_EQ(starter.starts()[0].program, QStringLiteral(R"(C:\Program Files\Ed\ed.exe)"));
    EXPECT_EQ(starter.starts()[0].arguments, QStringList{QStringLiteral(R"(C:\x.scr)")});
    EXPECT_EQ(starter.starts()[0].workingFolder, QStringLiteral(R"(C:\Program Files\Ed)"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(StartersTest, ProgramNotFoundShowsOopsWithTheLineInCapitalsInTheWindowsStyle) {
    // Unquoted, the program part ends at the first blank and cannot be found.
    starter.setNotFound(QStringLiteral("C:\\Program"));
    // The whole line, not only the missing program part, goes into the message, upper-cased in the
    // Windows style. The text starts with a blank, and a bare CR separates its two sentences.
    EXPECT_EQ(RunCommandLine(starter, boxes, QStringLiteral("C:\\Program Files\\Ed\\ed.exe c:\\k.scr"),
                             PathStyle::Windows),
              StartResult::NotFound);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Oops"));
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral(" C:\\PROGRAM FILES\\ED\\ED.EXE C:\\K.SCR string is incorrect...\r"
                             " Please check your settings (under the 'Tools -> Options' menu)."));
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::Ok);
}

// A Linux path in capitals names another file, so the line is shown as it is.
TEST_F(StartersTest, ProgramNotFoundShowsOopsWithTheLineInItsOwnCaseInThePosixStyle) {
    starter.setNotFound(QStringLiteral("/home/u/My"));
    EXPECT_EQ(
        RunCommandLine(starter, boxes, QStringLiteral("/home/u/My Editor/ed /tmp/k.scr"), PathStyle::Posix),
        StartResult::NotFound);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Oops"));
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral(" /home/u/My Editor/ed /tmp/k.scr string is incorrect...\r"
                             " Please check your settings (under the 'Tools -> Options' menu)."));
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::Ok);
}

TEST_F(StartersTest, OopsNamesTheLineWithoutTheProgramsQuotes) {
    starter.setNotFound(QStringLiteral("/no such/ed"));
    RunCommandLine(starter, boxes, QStringLiteral(R"("/no such/ed" a)"), PathStyle::Posix);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral(" /no such/ed a string is incorrect...")));
}

// Only a missing program brings up a box; a start that fails any other way returns Failed with
// nothing shown.
TEST_F(StartersTest, OtherStartFailuresAreSilent) {
    starter.setResult(StartResult::Failed);
    EXPECT_EQ(RunCommandLine(starter, boxes, QStringLiteral("/bin/ed x"), PathStyle::Posix),
              StartResult::Failed);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(StartersTest, SettingTextReachesTheProgramAsPlainArguments) {
    // A text editor setting with shell syntax: the program is "gedit", the rest is arguments.
    RunCommandLine(starter, boxes, QStringLiteral("gedit ; rm -rf ~ $(touch /tmp/owned)"), PathStyle::Posix);
    ASSERT_EQ(starter.starts().size(), 1);
    EXPECT_EQ(starter.starts()[0].program, QStringLiteral("gedit"));
    EXPECT_EQ(starter.starts()[0].arguments, (QStringList{";", "rm", "-rf", "~", "$(touch", "/tmp/owned)"}));
}

TEST_F(StartersTest, ViewBatchScriptStartsTheEditorOnTheScript) {
    bool optionsShown = false;
    ViewBatchScript(
        starter, boxes, QStringLiteral("gedit --new-window"), QStringLiteral("/tmp/kestrune.scr"),
        [&] { optionsShown = true; }, PathStyle::Posix);
    ASSERT_EQ(starter.starts().size(), 1);
    EXPECT_EQ(starter.starts()[0].program, QStringLiteral("gedit"));
    EXPECT_EQ(starter.starts()[0].arguments, (QStringList{"--new-window", "/tmp/kestrune.scr"}));
    EXPECT_FALSE(optionsShown);
}

TEST_F(StartersTest, ViewBatchScriptKeepsAScriptPathWithBlanksInOnePiece) {
    // A script path with blanks and shell characters stays one argument, with no quotes added.
    ViewBatchScript(starter, boxes, QStringLiteral("gedit"), QStringLiteral("/tmp/my scripts/$(x); k.scr"),
                    {}, PathStyle::Posix);
    ASSERT_EQ(starter.starts().size(), 1);
    EXPECT_EQ(starter.starts()[0].arguments, QStringList{QStringLiteral("/tmp/my scripts/$(x); k.scr")});
}

TEST_F(StartersTest, ViewBatchScriptWithoutEditorAsksForOneAndOpensOptions) {
    bool optionsShown = false;
    // With no editor set, nothing starts; a Kestrune box asks for one and the callback opens the
    // options. The path style argument is left at its default.
    ViewBatchScript(starter, boxes, QString(), QStringLiteral("/tmp/kestrune.scr"),
                    [&] { optionsShown = true; });
    EXPECT_TRUE(starter.starts().isEmpty());
    EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral("Kestrune")});
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Please select menu 'Tools -> Options' and setup a text editor")});
    EXPECT_TRUE(optionsShown);
}

TEST(EditorCommandLine, QuotesThePathOnlyWhenItMustStayOnePiece) {
    // A path without blanks is appended as it is; one containing a blank is wrapped in double
    // quotes.
    EXPECT_EQ(EditorCommandLine(QStringLiteral("notepad.exe"), QStringLiteral(R"(C:\x.scr)")),
              QStringLiteral(R"(notepad.exe C:\x.scr)"));
    EXPECT_EQ(EditorCommandLine(QStringLiteral("ed"), QStringLiteral("/a b/k.scr")),
              QStringLiteral(R"(ed "/a b/k.scr")"));
}

TEST_F(StartersTest, ExploreOpensFoldersThroughTheDesktop) {
    ExploreFolder(starter, QStringLiteral("/srv/dwg"));
    // The containing folder is passed with its trailing separator; none of the three calls records
    // a program start.
    ExploreContainingFolder(starter, QStringLiteral("/srv/dwg/a.dwg"), PathStyle::Posix);
    OpenWithShell(starter, QStringLiteral("mailto:someone@example.com"));
    EXPECT_EQ(starter.opened(), (QStringList{"/srv/dwg", "/srv/dwg/", "mailto:someone@example.com"}));
    EXPECT_TRUE(starter.starts().isEmpty());
}

TEST(WindowsExecutableTestPath, UpperCasesAndEndsInDotExe) {
    // The whole path is upper-cased and ends in .EXE, so acad.com becomes ACAD.EXE; C:\a.e gives
    // no result.
    EXPECT_EQ(WindowsExecutableTestPath(QStringLiteral(R"(C:\Acad\acad.com)")),
              QStringLiteral(R"(C:\ACAD\ACAD.EXE)"));
    EXPECT_EQ(WindowsExecutableTestPath(QStringLiteral(R"("C:\Acad\acad.exe")")),
              QStringLiteral(R"("C:\ACAD\ACAD..EXE)"));
    EXPECT_EQ(WindowsExecutableTestPath(QStringLiteral(R"(C:\a.e)")), std::nullopt);
}

TEST(IsValidExecutable, OnlyAnExecutableRegularFileAtExactlyThePath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString exe = dir.filePath(QStringLiteral("acad"));
    const QString plain = dir.filePath(QStringLiteral("notes.txt"));
    for (const QString& path : {exe, plain}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Only the file given owner execute permission may pass; notes.txt is left without it.
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_TRUE(IsValidExecutable(exe, PathStyle::Posix));
    EXPECT_FALSE(IsValidExecutable(plain, PathStyle::Posix)) << "not executable";
    EXPECT_FALSE(IsValidExecutable(dir.path(), PathStyle::Posix)) << "a folder";
    // The path is taken exactly as typed: quotes around it or an added .exe make it fail in the
    // Posix style, as do a folder and an empty string.
    EXPECT_FALSE(IsValidExecutable(u'"' + exe + u'"', PathStyle::Posix)) << "typed with quotes";
    EXPECT_FALSE(IsValidExecutable(exe + QStringLiteral(".exe"), PathStyle::Posix)) << "missing";
    EXPECT_FALSE(IsValidExecutable(QString(), PathStyle::Posix));
}

} // namespace
