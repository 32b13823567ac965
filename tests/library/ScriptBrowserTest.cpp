/*
 * Tests the script browser's file helpers and message requests: joining a folder and a file name,
 * the text a script file shows in the viewer, the recursive walk that appends script paths to a
 * queue list, and the questions and notices it asks to show. A fixture gives every test its own
 * temporary folder. file() writes a file there after making its parent folders, and collected()
 * walks a folder into an empty list and sorts the result so that no walk order is assumed.
 */
#include "library/ScriptBrowser.h"

#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

using namespace kestrune;
using kestrune::test::writeBytes;

namespace {

class ScriptBrowserTest : public ::testing::Test {
  protected:
    QString root() const { return tmp.path(); }
    // The default content is a one-line script; mkpath makes the missing folders of a nested
    // relative path.
    void file(const QString& relative, const QByteArray& bytes = "ZOOM\r\n") {
        const QString path = root() + u'/' + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeBytes(path, bytes);
    }
    QStringList collected(const QString& dir) {
        QStringList paths;
        ScriptBrowser::collectSubScripts(dir, paths);
        paths.sort();
        return paths;
    }

    // The folder is removed with its contents when the fixture ends, so each test starts from an
    // empty folder.
    QTemporaryDir tmp;
};

// A separator is added only when the folder does not already end in one: "/" and "a.scr" give
// "/a.scr", not "//a.scr".
TEST_F(ScriptBrowserTest, FileListPathAddsOneSeparator) {
    EXPECT_EQ(ScriptBrowser::fileListPath("/dwg", "a.scr", PathStyle::Posix), "/dwg/a.scr");
    EXPECT_EQ(ScriptBrowser::fileListPath("/", "a.scr", PathStyle::Posix), "/a.scr");
    EXPECT_EQ(ScriptBrowser::fileListPath("C:\\", "a.scr", PathStyle::Windows), "C:\\a.scr");
    EXPECT_EQ(ScriptBrowser::fileListPath("C:\\DWG", "a.scr", PathStyle::Windows), "C:\\DWG\\a.scr");
}

struct ViewerCase {
    const char* what;
    QByteArray bytes;
    QString shown;
};

class ViewerText : public ScriptBrowserTest, public ::testing::WithParamInterface<ViewerCase> {};

// The last two bytes are dropped whatever they are: "ZOOM E" without a line end shows as "ZOOM",
// and one byte or none shows as empty text.
TEST_P(ViewerText, IsTheContentLessItsLastTwoCharacters) {
    file("s.scr", GetParam().bytes);
    const auto text = ScriptBrowser::viewerTextOf(root() + "/s.scr");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewerText,
                         ::testing::Values(ViewerCase{"zoom", "ZOOM E\r\n", "ZOOM E"},
                                           ViewerCase{"two_lines", "ZOOM\r\nE\r\n", "ZOOM\r\nE"},
                                           ViewerCase{"no_final_line_end", "ZOOM E", "ZOOM"},
                                           ViewerCase{"one_character", "Z", ""}, ViewerCase{"empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ScriptBrowserTest, DeletedFileLeavesTheViewerAsItWas) {
    // A missing file gives no value at all rather than empty text.
    EXPECT_FALSE(ScriptBrowser::viewerTextOf(root() + "/gone.scr").has_value());
}

// The extension is matched in any letter case, .scrx and .txt files are skipped, and a folder
// named like a script is walked, so four of the files count.
TEST_F(ScriptBrowserTest, PlusCollectsEveryScriptBelowTheFolderAndAppends) {
    file("a.scr");
    file("sub/b.SCR");
    file("sub/deeper/c.Scr");
    file("sub/notes.txt");
    file("sub/.scr");                      // four characters: too short
    file("sub/x.scrx");                    // not a script
    QDir().mkpath(root() + "/folder.scr"); // a folder is walked, never listed
    file("folder.scr/d.scr");

    // The walk appends to whatever the list already holds and returns only the number of paths it
    // added.
    QStringList paths{"kept-from-before"};
    const qint64 added = ScriptBrowser::collectSubScripts(root(), paths);
    EXPECT_EQ(added, 4);
    ASSERT_EQ(paths.size(), 5);
    EXPECT_EQ(paths.first(), "kept-from-before");
    QStringList found = paths.mid(1);
    found.sort();
    EXPECT_EQ(found, (QStringList{root() + "/a.scr", root() + "/folder.scr/d.scr", root() + "/sub/b.SCR",
                                  root() + "/sub/deeper/c.Scr"}));
    EXPECT_EQ(ScriptBrowser::scanCompleteMessage(added).text, "4 Files Added to Queue.");

    // Pressed again, every file is listed a second time and the count starts afresh.
    EXPECT_EQ(ScriptBrowser::collectSubScripts(root(), paths), 4);
    EXPECT_EQ(paths.size(), 9);
}

TEST_F(ScriptBrowserTest, TwoScriptsInFolderAndSubfolder) {
    file("a.scr");
    file("sub/b.SCR");
    QStringList paths;
    const qint64 added = ScriptBrowser::collectSubScripts(root(), paths);
    const MessageBoxRequest box = ScriptBrowser::scanCompleteMessage(added);
    EXPECT_EQ(box.title, "Scan Complete");
    EXPECT_EQ(box.text, "2 Files Added to Queue.");
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
}

// No path through back-to-top is expected, so nothing is listed by way of the link back up the
// tree and the walk ends. The write-only folder is skipped without stopping the walk.
TEST_F(ScriptBrowserTest, LinkCycleEndsAndUnreadableFolderIsSkipped) {
    file("top/a.scr");
    file("top/inner/b.scr");
    ASSERT_TRUE(QFile::link(root() + "/top", root() + "/top/inner/back-to-top"));
    file("locked/c.scr");
    QFile::setPermissions(root() + "/locked", QFileDevice::WriteOwner);
    // This is checked with access() because a process running as root still reads the folder
    // despite its permissions.
    const bool lockedReadable = ::access(QFile::encodeName(root() + "/locked").constData(), R_OK) == 0;

    const QStringList paths = collected(root());
    // Permissions are restored before the checks so that the temporary folder can be removed.
    QFile::setPermissions(root() + "/locked",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QStringList expected{root() + "/top/a.scr", root() + "/top/inner/b.scr"};
    // The path is prepended because "locked" sorts before "top".
    if (lockedReadable) // root reads every folder
        expected.prepend(root() + "/locked/c.scr");
    EXPECT_EQ(paths, expected);
}

TEST_F(ScriptBrowserTest, EmptyFolderTextWalksNothing) {
    QStringList paths;
    EXPECT_EQ(ScriptBrowser::collectSubScripts(QString(), paths), 0);
    EXPECT_TRUE(paths.isEmpty());
}

TEST(ScriptBrowserHandOver, OverwriteQuestionDefaultsToNo) {
    const MessageBoxRequest q = ScriptBrowser::overwriteQuestion();
    EXPECT_EQ(q.title, "Overwrite?");
    EXPECT_EQ(q.text, "Are you sure you want to overwrite the existing script in Kestrune?");
    EXPECT_EQ(q.icon, MsgIcon::Warning);
    EXPECT_EQ(q.buttons, MsgButtons::YesNo);
    EXPECT_EQ(q.defaultButton, MsgAnswer::No);
}

// Only the last extension is dropped, so "a.b.scr" gives "a.b", and a name with no dot gives empty
// text.
TEST(ScriptBrowserHandOver, ScriptNameIsTheFileNameLessItsExtension) {
    EXPECT_EQ(ScriptBrowser::scriptNameOf("/home/u/scripts/ZOOM-E.scr", PathStyle::Posix), "ZOOM-E");
    EXPECT_EQ(ScriptBrowser::scriptNameOf("C:\\S\\PURGE.SCR", PathStyle::Windows), "PURGE");
    EXPECT_EQ(ScriptBrowser::scriptNameOf("/s/a.b.scr", PathStyle::Posix), "a.b");
    EXPECT_EQ(ScriptBrowser::scriptNameOf("/s/ab", PathStyle::Posix), "");
}

} // namespace
