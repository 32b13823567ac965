/*
 * Drives a real ScriptPanel inside a shown host widget, with fakes for settings, message boxes,
 * the clock and the desktop. A temporary program directory supplies the SCRIPTS folder that the
 * panel lists by default. Tests act as the user does, clicking buttons and list rows found by
 * object name. They then check the panel's text, name, changed mark and listing, the files on
 * disk, the boxes the fake recorded and the signals caught by QSignalSpy. Answers to questions are
 * queued on the fake before the click that asks them, and the rules covered are when a load asks
 * first, how the two modes merge, where saves go and which buttons only emit signals.
 */
#include "library/widgets/ScriptPanel.h"

#include "gui/FormBuilder.h"
#include "support/DesktopDoubles.h"
#include "support/FakeMessageBoxes.h"
#include "support/MemorySettingsStore.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class ScriptPanelTest : public ::testing::Test {
  protected:
    // services is built from the members above it, which are declared earlier and so already exist
    // when this initializer runs. The fixed clock gives every test the same time.
    ScriptPanelTest()
        : clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
          services{store, boxes, clock, prog.env(), desktop.user, desktop.starter, desktop.clipboard} {}

    // The panel is created for each test under the host, and the host is shown so that clicks
    // reach real, laid-out widgets.
    void SetUp() override {
        host.resize(600, 230);
        panel = std::make_unique<ScriptPanel>(services, &host);
        host.show();
    }

    // With no name, this is the SCRIPTS folder itself.
    QString scripts(const QString& name = {}) const { return prog.file(QStringLiteral("SCRIPTS/") + name); }
    void writeScript(const QString& name, const QByteArray& bytes) { writeBytes(scripts(name), bytes); }

    // Controls are looked up by their object name under the host.
    template <class W> W* get(const char* name) { return control<W>(&host, name); }
    void click(const char* name) { QTest::mouseClick(get<QAbstractButton>(name), Qt::LeftButton); }

    // Clicks the list entry of that file name, as the user does.
    void clickEntry(const QString& fileName) {
        // Refreshing first makes files written since the last listing appear, and the view's row
        // is taken to match the file's index in listedScripts().
        panel->refreshList();
        const int row = int(panel->listedScripts().indexOf(fileName));
        ASSERT_GE(row, 0) << fileName.toStdString();
        auto* list = get<QListView>("File2");
        const QModelIndex index = list->model()->index(row, 0);
        // Scrolling first keeps the row's rectangle inside the viewport, so the click lands on it.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

    // Members are destroyed in reverse order, so panel goes before host and before the services it
    // was given.
    TempProgramDir prog;
    MemorySettingsStore store;
    FakeMessageBoxes boxes;
    FixedClock clock;
    DesktopDoubles desktop;
    AppServices services;
    QWidget host;
    std::unique_ptr<ScriptPanel> panel;
};

// Where the controls sit and what they say is checked for every window in gui/WindowLayoutTest.
TEST_F(ScriptPanelTest, StartsInEditModeListingTheProgramsScripts) {
    // A new panel is in edit mode with the drawing-directory option off, so it lists the program's
    // own SCRIPTS folder.
    EXPECT_TRUE(get<QRadioButton>("optEdit")->isChecked());
    EXPECT_FALSE(get<QCheckBox>("chkProjDir")->isChecked());
    EXPECT_EQ(panel->listDirectory(), QDir::cleanPath(scripts()));
}

TEST_F(ScriptPanelTest, SaveThenLoadInEditModeRoundTripsTheBytes) {
    panel->setScriptText("ZOOM E");
    // Setting text marks the script changed; saving clears the mark and refreshes the listing.
    EXPECT_TRUE(panel->isChanged());
    get<QLineEdit>("Text2")->setText("Z1");
    click("cmdSAVESCR");
    EXPECT_EQ(readBytes(scripts("Z1.scr")), QByteArray("ZOOM E\r\n"));
    EXPECT_FALSE(panel->isChanged());
    EXPECT_EQ(panel->listedScripts(), QStringList{"Z1.scr"});

    click("cmdClearSCREditor");
    EXPECT_EQ(panel->scriptText(), "");
    EXPECT_EQ(panel->scriptName(), "");
    // The panel is unchanged after the clear, so this edit-mode load replaces the text without a
    // question, as the empty box log confirms.
    clickEntry("Z1.scr");
    EXPECT_EQ(panel->scriptText(), "ZOOM E");
    EXPECT_EQ(panel->scriptName(), "Z1");
    EXPECT_FALSE(panel->isChanged());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ScriptPanelTest, MultiLineScriptIsSavedWithCrLf) {
    panel->setScriptText("LINE\r\n0,0\r\n1,1\r\n");
    panel->setScriptName("L");
    click("cmdSAVESCR");
    EXPECT_EQ(readBytes(scripts("L.scr")), QByteArray("LINE\r\n0,0\r\n1,1\r\n\r\n"));
    // Saving adds the final CR LF only to the file and leaves the panel's text as typed.
    EXPECT_EQ(panel->scriptText(), "LINE\r\n0,0\r\n1,1\r\n");
}

TEST_F(ScriptPanelTest, NameWithASeparatorIsRefusedAndChangedMarkStays) {
    QDir(prog.path()).mkdir(QStringLiteral("SCRIPTS/sub"));
    panel->setScriptText("ZOOM E");
    for (const char* name : {"../outside", "sub/inner"}) {
        // Each attempt must show exactly one alert, so the fake is emptied first.
        boxes.clear();
        panel->setScriptName(QString::fromLatin1(name));
        click("cmdSAVESCR");
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].title, "Kestrune Alert");
        EXPECT_TRUE(
            boxes.shown()[0].text.startsWith("File names cannot contain the following characters..."));
        // A refused save keeps the changed mark, unlike a save with an empty name.
        EXPECT_TRUE(panel->isChanged());
    }
    EXPECT_FALSE(QFile::exists(prog.file("outside.scr")));
    EXPECT_FALSE(QFile::exists(scripts("sub/inner.scr")));
}

TEST_F(ScriptPanelTest, SaveWithEmptyNameOnlyClearsTheChangedMark) {
    panel->setScriptText("ZOOM E");
    // With no name, the click writes nothing and shows nothing but still clears the changed mark.
    click("cmdSAVESCR");
    EXPECT_FALSE(panel->isChanged());
    EXPECT_TRUE(QDir(scripts()).entryList(QDir::Files).isEmpty());
}

TEST_F(ScriptPanelTest, EditLoadOverChangesAsksAndNoKeepsTheText) {
    writeScript("A.scr", "AAA\r\n");
    panel->setScriptText("MINE");
    // The answer is queued before the click, since the question is asked during the load.
    boxes.queueAnswer(MsgAnswer::No);
    clickEntry("A.scr");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, " Discard Changes?");
    EXPECT_TRUE(boxes.shown()[0].text.contains("\"UNNAMED\""));
    EXPECT_EQ(panel->scriptText(), "MINE");
    EXPECT_TRUE(panel->isChanged());
    // With no name, the name box has nothing to select.
    EXPECT_EQ(get<QLineEdit>("Text2")->selectedText(), "");

    // With a name: the question names it and No leaves it selected for renaming.
    panel->setScriptName("N1");
    boxes.clear();
    boxes.queueAnswer(MsgAnswer::No);
    clickEntry("A.scr");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains("\"N1\" user-script?"));
    // After No, the name is selected so the user can type over it.
    EXPECT_EQ(get<QLineEdit>("Text2")->selectedText(), "N1");
    EXPECT_EQ(panel->scriptText(), "MINE");

    // The fake is not cleared here, so this Yes answers a third question; the load then takes text
    // and name from A.scr and clears the changed mark.
    boxes.queueAnswer(MsgAnswer::Yes);
    clickEntry("A.scr");
    EXPECT_EQ(panel->scriptText(), "AAA");
    EXPECT_EQ(panel->scriptName(), "A");
    EXPECT_FALSE(panel->isChanged());
}

TEST_F(ScriptPanelTest, AppendModeJoinsScriptsAndCountsAsChanged) {
    writeScript("A.scr", "A\r\n");
    writeScript("B.scr", "B\r\n");
    panel->setScriptName("OLD");
    // Switching to append empties the name box.
    click("optAppend");
    EXPECT_FALSE(panel->editMode());
    EXPECT_EQ(panel->scriptName(), "");
    // Cleared so that the check below proves appending itself marks the script changed.
    panel->markUnchanged();
    clickEntry("A.scr");
    clickEntry("B.scr");
    // The second file is joined to the first with one CR LF, and each file's own final CR LF is
    // cut on load.
    EXPECT_EQ(panel->scriptText(), "A\r\nB");
    EXPECT_EQ(panel->scriptName(), "");
    EXPECT_TRUE(panel->isChanged());
    EXPECT_TRUE(boxes.shown().isEmpty()); // Append never asks
}

TEST_F(ScriptPanelTest, SettingTheModeShownRunsNothing) {
    panel->setScriptName("KEEP");
    // Only a real change of mode has an effect: edit mode set while already in edit mode keeps the
    // name, the switch to append clears it, and append set again keeps the new name.
    panel->setEditMode(true);
    EXPECT_EQ(panel->scriptName(), "KEEP");
    panel->setEditMode(false);
    EXPECT_EQ(panel->scriptName(), "");
    panel->setScriptName("AGAIN");
    panel->setEditMode(false);
    EXPECT_EQ(panel->scriptName(), "AGAIN");
}

TEST_F(ScriptPanelTest, ShortFileLoadsNothing) {
    writeScript("S.scr", "A");
    writeScript("T.scr", "AB\r\n");
    panel->setScriptText("KEEP");
    panel->markUnchanged();
    // One byte is below the two-character minimum, so the load is refused and the old text stays.
    clickEntry("S.scr");
    EXPECT_EQ(panel->scriptText(), "KEEP");
    // The same click on a file with a line in it does load (so the first click really ran).
    clickEntry("T.scr");
    EXPECT_EQ(panel->scriptText(), "AB");
}

TEST_F(ScriptPanelTest, DeleteAsksThenRemovesSelectedFileAndEmptiesThePanel) {
    writeScript("A.scr", "A\r\n");
    writeScript("B.scr", "B\r\n");
    // Loading B.scr selects it, and the later text edit does not change which file is selected.
    clickEntry("B.scr");
    panel->setScriptText("SOMETHING ELSE");
    boxes.queueAnswer(MsgAnswer::No);
    // With No queued, the file is kept.
    click("cmdDELETEscr");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Confirm Delete");
    EXPECT_EQ(boxes.shown()[0].text, "Are you sure you want to delete B.scr?");
    EXPECT_TRUE(QFile::exists(scripts("B.scr")));

    // Yes deletes only the selected file, empties the panel, clears its changed mark and refreshes
    // the list.
    boxes.queueAnswer(MsgAnswer::Yes);
    click("cmdDELETEscr");
    EXPECT_FALSE(QFile::exists(scripts("B.scr")));
    EXPECT_TRUE(QFile::exists(scripts("A.scr")));
    EXPECT_EQ(panel->scriptText(), "");
    EXPECT_EQ(panel->scriptName(), "");
    EXPECT_FALSE(panel->isChanged());
    EXPECT_EQ(panel->listedScripts(), QStringList{"A.scr"});
}

TEST_F(ScriptPanelTest, DeleteWithNothingSelectedAsksNothing) {
    writeScript("A.scr", "A\r\n");
    // After a refresh no row is selected, so delete has nothing to ask about.
    panel->refreshList();
    click("cmdDELETEscr");
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(QFile::exists(scripts("A.scr")));
}

TEST_F(ScriptPanelTest, ClearEmptiesWithoutAskingAndDisablesCompile) {
    // A queue count of three is set first so that the text alone decides the compile signal.
    panel->setQueueCount(3);
    QSignalSpy compile(panel.get(), &ScriptPanel::compileButtonsEnabled);
    panel->setScriptText("ZOOM E");
    ASSERT_FALSE(compile.isEmpty());
    EXPECT_TRUE(compile.last().at(0).toBool());
    panel->setScriptName("Z");
    click("cmdClearSCREditor");
    // Clearing emits the signal again with false, because the text is now empty.
    EXPECT_FALSE(compile.last().at(0).toBool());
    EXPECT_EQ(panel->scriptText(), "");
    EXPECT_EQ(panel->scriptName(), "");
    EXPECT_FALSE(panel->isChanged());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ScriptPanelTest, EveryTextChangeAppliesTheCompileRule) {
    QSignalSpy compile(panel.get(), &ScriptPanel::compileButtonsEnabled);
    QSignalSpy changed(panel.get(), &ScriptPanel::scriptTextChanged);
    panel->setScriptText("A");
    // A non-empty script with an empty queue still disables compile.
    EXPECT_FALSE(compile.last().at(0).toBool()); // empty queue
    panel->setQueueCount(1);
    get<QPlainTextEdit>("Text1")->setFocus();
    // Typing into the box applies the rule the same way setScriptText does.
    QTest::keyClicks(get<QPlainTextEdit>("Text1"), "B");
    EXPECT_TRUE(compile.last().at(0).toBool());
    // One change comes from setScriptText and one from the key press; setQueueCount adds no text
    // change.
    EXPECT_EQ(changed.size(), 2);
    panel->setScriptText("");
    EXPECT_FALSE(compile.last().at(0).toBool());
}

TEST_F(ScriptPanelTest, UndoIsSingleLevel) {
    auto* box = get<QPlainTextEdit>("Text1");
    panel->setScriptText("ZOOM");
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, " E");
    ASSERT_EQ(panel->scriptText(), "ZOOM E");
    // Undo swaps between the last two states, so a second click restores the typing and a third
    // takes it away again.
    click("Command2");
    EXPECT_EQ(panel->scriptText(), "ZOOM");
    click("Command2");
    EXPECT_EQ(panel->scriptText(), "ZOOM E");
    click("Command2");
    EXPECT_EQ(panel->scriptText(), "ZOOM");
}

TEST_F(ScriptPanelTest, FilterNarrowsTheListAndLabelClickEmptiesIt) {
    for (const char* n : {"PLOT1.scr", "MYPLOT.scr", "PLT.scr"})
        writeScript(QString::fromLatin1(n), "X\r\n");
    // Typing the filter relists at once, and PLT.scr lacks the PLOT sequence.
    QTest::keyClicks(get<QLineEdit>("scrFilter"), "PLOT");
    EXPECT_EQ(panel->filter(), "PLOT");
    EXPECT_EQ(panel->listedScripts(), (QStringList{"MYPLOT.scr", "PLOT1.scr"}));
    // A click on the filter's label empties the filter and the full list returns.
    QTest::mouseClick(get<QLabel>("lblScrFilter"), Qt::LeftButton);
    EXPECT_EQ(panel->filter(), "");
    EXPECT_EQ(panel->listedScripts().size(), 3);
}

TEST_F(ScriptPanelTest, DrawingDirectoryOptionMovesTheListAndSave) {
    QTemporaryDir drawings;
    // Giving a drawing directory does not move the list until the option is checked.
    panel->setDrawingDirectory(drawings.path());
    EXPECT_EQ(panel->listDirectory(), QDir::cleanPath(scripts()));
    click("chkProjDir");
    EXPECT_EQ(panel->listDirectory(), drawings.path());
    panel->setScriptText("ZOOM E");
    panel->setScriptName("HERE");
    click("cmdSAVESCR");
    EXPECT_EQ(readBytes(drawings.path() + "/HERE.scr"), QByteArray("ZOOM E\r\n"));
    QTemporaryDir other;
    // While the option is checked, a new drawing directory moves the list at once.
    panel->setDrawingDirectory(other.path());
    EXPECT_EQ(panel->listDirectory(), other.path());
    click("chkProjDir");
    EXPECT_EQ(panel->listDirectory(), QDir::cleanPath(scripts()));
}

TEST_F(ScriptPanelTest, UnknownDrawingDirectoryNeverSendsSavesElsewhere) {
    // Checking the option with no drawing directory known keeps both the list and saves in
    // SCRIPTS, and nothing lands in the process's current directory.
    click("chkProjDir");
    EXPECT_EQ(panel->listDirectory(), QDir::cleanPath(scripts()));
    panel->setScriptText("ZOOM E");
    panel->setScriptName("STAYS");
    click("cmdSAVESCR");
    EXPECT_EQ(readBytes(scripts("STAYS.scr")), QByteArray("ZOOM E\r\n"));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("STAYS.scr")));
}

TEST_F(ScriptPanelTest, LoadFromAVanishedListDirectoryReportsAndAsksSelectorToMove) {
    auto drawings = std::make_unique<QTemporaryDir>();
    writeBytes(drawings->path() + "/G.scr", "G\r\n");
    panel->setDrawingDirectory(drawings->path());
    click("chkProjDir");
    ASSERT_EQ(panel->listedScripts(), QStringList{"G.scr"});
    QSignalSpy move(panel.get(), &ScriptPanel::selectorDirectoryRequested);
    auto* list = get<QListView>("File2");
    // Deleting the temporary directory after the listing leaves a row whose folder no longer
    // exists. The row is clicked directly because clickEntry would refresh the list and lose it.
    drawings.reset();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    // One error box is shown, the selector is asked to move to the process's current directory,
    // and the panel loads nothing.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, " Error #76 was generated by Kestrune.");
    ASSERT_EQ(move.size(), 1);
    EXPECT_EQ(move[0].at(0).toString(), QDir::currentPath());
    EXPECT_EQ(panel->scriptText(), "");
}

TEST_F(ScriptPanelTest, LaterWindowButtonsOnlySignal) {
    QSignalSpy editor(panel.get(), &ScriptPanel::editorRequested);
    QSignalSpy browse(panel.get(), &ScriptPanel::browseRequested);
    QSignalSpy capture(panel.get(), &ScriptPanel::captureRequested);
    // These buttons open other windows; the panel only emits one signal for each and asks nothing.
    click("cmdSCREditOpen");
    click("cmdBrowse");
    click("cmdCCU");
    EXPECT_EQ(editor.size(), 1);
    EXPECT_EQ(browse.size(), 1);
    EXPECT_EQ(capture.size(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
