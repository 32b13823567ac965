/*
 * Checks the script library's pure helpers and its file operations in a temporary directory.
 * mergeLoadedScript is driven by a table of MergeCase rows; each row gives the panel state before
 * a load and the text, name and caret the merge should produce. The directory tests write files
 * with writeBytes, call the list, save, read and delete functions, and compare the results with
 * readBytes or QDir listings. The save test feeds readScriptFile's content back into
 * mergeLoadedScript, so the CR LF added on save and the two characters cut on load are checked as
 * a pair. The message-box builders and the compile-button rule are compared with exact strings and
 * values.
 */
#include "library/UserScriptLibrary.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;
using kestrune::test::readBytes;
using kestrune::test::writeBytes;

namespace {

// One load into the script panel: the panel's mode, its current text and name, the file's bytes
// and name, and the text, name and caret flag the merge should give.
struct MergeCase {
    // Used as the test's name by the generator lambda and by PrintTo, so each row needs a distinct
    // name that gtest accepts.
    const char* what;
    // True for edit mode, where the file replaces the panel, and false for append mode.
    bool edit;
    QString currentText;
    QString currentName;
    QString content;
    QString fileName;
    std::optional<QString> text; ///< nullopt: nothing is loaded
    QString name;
    bool caretToEnd;
};

// Lets gtest print a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.what;
}

class MergeLoadedScript : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeLoadedScript, PutsTheBodyIntoThePanelByMode) {
    const MergeCase& c = GetParam();
    const auto loaded = mergeLoadedScript(c.edit, c.currentText, c.currentName, c.content, c.fileName);
    // A row with nullopt expects the merge to refuse the file, and the other expected fields are
    // then not checked.
    ASSERT_EQ(loaded.has_value(), c.text.has_value());
    if (!loaded)
        return;
    EXPECT_EQ(loaded->text, *c.text);
    EXPECT_EQ(loaded->name, c.name);
    EXPECT_EQ(loaded->caretToEnd, c.caretToEnd);
}

// Traced rows: in edit mode, "ZOOM E\r\n" loses its last two characters to give "ZOOM E", and the
// name "Z1" comes from "Z1.scr" with its case kept. Without a final line end, the same cut gives
// "ZOOM". Content under two characters loads nothing, while "\r\n" alone loads an empty script. In
// append mode, text already in the panel gets a CR LF and then the body, the name stays as it was
// and the caret moves to the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeLoadedScript,
    ::testing::Values(
        MergeCase{"edit_replaces_text_and_names_after_file", true, "OLD", "OLDNAME", "ZOOM E\r\n", "Z1.scr",
                  QString("ZOOM E"), "Z1", false},
        MergeCase{"edit_without_final_line_end_loses_two_chars", true, "", "", "ZOOM E", "Z.scr",
                  QString("ZOOM"), "Z", false},
        MergeCase{"content_shorter_than_two_loads_nothing", true, "KEEP", "K", "A", "A.scr", std::nullopt, "",
                  false},
        MergeCase{"empty_file_loads_nothing", false, "KEEP", "K", "", "A.scr", std::nullopt, "", false},
        MergeCase{"exactly_crlf_loads_empty_script", true, "OLD", "O", "\r\n", "E.scr", QString(""), "E",
                  false},
        MergeCase{"append_to_empty_box_keeps_name", false, "", "", "A\r\n", "A.scr", QString("A"), "", false},
        MergeCase{"append_to_text_adds_line_and_moves_caret", false, "A", "", "B\r\n", "B.scr",
                  QString("A\r\nB"), "", true},
        MergeCase{"append_keeps_existing_name", false, "A", "KEPT", "B\r\nC\r\n", "B.scr",
                  QString("A\r\nB\r\nC"), "KEPT", true},
        MergeCase{"edit_name_keeps_case_of_file", true, "", "", "X\r\n", "MyPlot.SCR", QString("X"), "MyPlot",
                  false}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.what); });

// The filter is wrapped in asterisks in front of the fixed extension, so an empty filter gives a
// double asterisk that still matches every script.
TEST(ScriptListPattern, IsFilterBetweenAsterisksBeforeTheExtension) {
    EXPECT_EQ(scriptListPattern(""), "**.scr");
    EXPECT_EQ(scriptListPattern("PLOT"), "*PLOT*.scr");
}

// Each test gets its own temporary directory, and touch writes a three-byte script into it.
class ScriptDir : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    QString path(const QString& name) const { return tmp.path() + u'/' + name; }
    void touch(const QString& name) { writeBytes(path(name), "X\r\n"); }
    QTemporaryDir tmp;
};

// PLOT.txt and PLOTscr lack the .scr extension and PLOTDIR.scr is a directory, so none of them is
// listed. plotter.SCR shows that the match ignores case, and so does the order: "plotter.SCR"
// sorts before "PLT.scr", which a byte-wise sort would reverse. "P?OT" shows that ? stands for one
// character.
TEST_F(ScriptDir, FilterMatchesAnywhereInTheNameWithoutRegardToCase) {
    for (const char* n : {"PLOT1.scr", "MYPLOT.scr", "PLT.scr", "plotter.SCR", "PLOT.txt", "PLOTscr"})
        touch(QString::fromLatin1(n));
    QDir(tmp.path()).mkdir(QStringLiteral("PLOTDIR.scr"));
    EXPECT_EQ(listScriptFiles(tmp.path(), "PLOT"), (QStringList{"MYPLOT.scr", "PLOT1.scr", "plotter.SCR"}));
    EXPECT_EQ(listScriptFiles(tmp.path(), ""),
              (QStringList{"MYPLOT.scr", "PLOT1.scr", "plotter.SCR", "PLT.scr"}));
    EXPECT_EQ(listScriptFiles(tmp.path(), "P?OT"), (QStringList{"MYPLOT.scr", "PLOT1.scr", "plotter.SCR"}));
    EXPECT_EQ(listScriptFiles(tmp.path(), "NONE"), QStringList{});
}

// A directory that does not exist gives an empty list rather than an error.
TEST_F(ScriptDir, MissingDirectoryListsNothing) {
    EXPECT_TRUE(listScriptFiles(path("gone"), "").isEmpty());
}

TEST_F(ScriptDir, SaveWritesTextAndOneCrLfAndLoadsBackUnchanged) {
    // The file holds the text plus exactly one CR LF.
    ASSERT_EQ(saveScriptFile(tmp.path(), "Z1", "ZOOM E"), ScriptSaveOutcome::Written);
    EXPECT_EQ(readBytes(path("Z1.scr")), QByteArray("ZOOM E\r\n"));
    const ScriptFileRead read = readScriptFile(tmp.path(), "Z1.scr");
    ASSERT_EQ(read.error, ScriptReadError::None);
    // Loading cuts those two bytes again, so a save followed by a load gives back the typed text.
    EXPECT_EQ(mergeLoadedScript(true, "", "", read.content, "Z1.scr")->text, "ZOOM E");

    // Replaced without asking; several lines keep their CR LF; the name is used as typed.
    ASSERT_EQ(saveScriptFile(tmp.path(), "Z1", "LINE\r\n0,0\r\n\r\n"), ScriptSaveOutcome::Written);
    // Text that already ends in CR LF still gets one more, which leaves a blank final line in the
    // file.
    EXPECT_EQ(readBytes(path("Z1.scr")), QByteArray("LINE\r\n0,0\r\n\r\n\r\n"));
    ASSERT_EQ(saveScriptFile(tmp.path(), " My Name ", "X"), ScriptSaveOutcome::Written);
    EXPECT_EQ(readBytes(path(" My Name .scr")), QByteArray("X\r\n"));
}

// An empty name or empty text returns NothingToWrite, and the empty listing shows that no file was
// created.
TEST_F(ScriptDir, EmptyNameOrTextWritesNothing) {
    EXPECT_EQ(saveScriptFile(tmp.path(), "", "ZOOM E"), ScriptSaveOutcome::NothingToWrite);
    EXPECT_EQ(saveScriptFile(tmp.path(), "Z1", ""), ScriptSaveOutcome::NothingToWrite);
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ScriptDir, NameWithAPathSeparatorIsRefusedAndNothingIsWrittenAnywhere) {
    QDir(tmp.path()).mkpath(QStringLiteral("list/sub"));
    const QString list = path("list");
    // Both slash kinds are refused, whether the separator leads, sits inside or ends the name.
    for (const char* bad : {"../escape", "sub/inner", "..\\escape", "/tmp/abs", "a/"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(saveScriptFile(list, QString::fromLatin1(bad), "ZOOM E"), ScriptSaveOutcome::BadName);
    }
    // Neither the parent directory nor the sub directory receives a file.
    EXPECT_FALSE(QFile::exists(path("escape.scr")));
    EXPECT_FALSE(QFile::exists(path("list/sub/inner.scr")));
    EXPECT_TRUE(QDir(list).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
}

// A missing list directory gets the same outcome as a bad name, and no directory is created for
// it.
TEST_F(ScriptDir, SaveIntoAMissingListDirectoryIsRefusedAsABadName) {
    EXPECT_EQ(saveScriptFile(path("gone"), "Z1", "ZOOM E"), ScriptSaveOutcome::BadName);
    EXPECT_FALSE(QFile::exists(path("gone/Z1.scr")));
}

// FileNotFound means the directory exists but the file does not; PathNotFound means the directory
// itself is missing.
TEST_F(ScriptDir, ReadTellsMissingFileFromMissingDirectory) {
    EXPECT_EQ(readScriptFile(tmp.path(), "none.scr").error, ScriptReadError::FileNotFound);
    EXPECT_EQ(readScriptFile(path("gone"), "none.scr").error, ScriptReadError::PathNotFound);
}

TEST_F(ScriptDir, DeleteRemovesOnlyThatFile) {
    touch("A.scr");
    touch("B.scr");
    // The second call on the same name returns false because the file is already gone.
    EXPECT_TRUE(deleteScriptFile(tmp.path(), "A.scr"));
    EXPECT_FALSE(deleteScriptFile(tmp.path(), "A.scr"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"B.scr"});
}

TEST(ScriptBoxes, TextsAreExact) {
    // An empty script name is shown as "UNNAMED", and the question's default button is No.
    const MessageBoxRequest discard = discardChangesQuestion("");
    EXPECT_EQ(discard.title, " Discard Changes?");
    EXPECT_EQ(discard.text, "Are you sure you want to discard changes in \"UNNAMED\" user-script?\r\n\r\n"
                            "Pressing YES will DISCARD your changes...\r\nPressing NO will allow you to "
                            "Save/Rename your script...");
    EXPECT_EQ(discard.buttons, MsgButtons::YesNo);
    EXPECT_EQ(discard.icon, MsgIcon::Warning);
    EXPECT_EQ(discard.defaultButton, MsgAnswer::No);
    EXPECT_TRUE(discardChangesQuestion("Z1").text.contains("\"Z1\" user-script?"));

    const MessageBoxRequest del = confirmDeleteQuestion("Z1.scr");
    EXPECT_EQ(del.title, "Confirm Delete");
    EXPECT_EQ(del.text, "Are you sure you want to delete Z1.scr?");
    EXPECT_EQ(del.buttons, MsgButtons::YesNo);

    const MessageBoxRequest bad = badScriptNameMessage();
    EXPECT_EQ(bad.title, "Kestrune Alert");
    // section("\r\n", 2) takes everything from the third CR LF-separated part onward; the first
    // part is the heading and the second is empty.
    const QString last = bad.text.section("\r\n", 2);
    // Worked count: 23 spaces, plus eight characters each followed by two spaces (8 × 3 = 24),
    // make 47.
    EXPECT_EQ(last.size(), 47);
    EXPECT_EQ(last, QString(23, u' ') + "\\  /  :  *  ?  <  >  |  ");
    EXPECT_TRUE(bad.text.startsWith("File names cannot contain the following characters...\r\n\r\n"));

    const MessageBoxRequest gone = workingPathUnavailableMessage();
    EXPECT_EQ(gone.title, " Error #76 was generated by Kestrune.");
    // This text separates its two sentences with a bare CR, not CR LF.
    EXPECT_EQ(gone.text, " The previously saved working-path is unavailable (possibly renamed)...\r Please "
                         "reselect your working path");
}

// Enabling needs both a non-empty script and at least one entry, and either one missing disables
// the buttons.
TEST(CompileButtonsRule, NeedsAScriptAndAnEntry) {
    EXPECT_TRUE(compileButtonsRule("ZOOM E", 1));
    EXPECT_FALSE(compileButtonsRule("", 1));
    EXPECT_FALSE(compileButtonsRule("ZOOM E", 0));
}

} // namespace
