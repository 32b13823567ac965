// The file lists window over a started main window: lists saved from the queue byte for byte,
// loaded back by a double-click (replacing or appending), shown in the editor, renamed with
// the extension question, deleted, and "Show TXT Files".
#include "queue/widgets/frmFileLists.h"

#include "app/widgets/MainWindowHarness.h"
#include "gui/FormBuilder.h"
#include "queue/FileLists.h"
#include "queue/widgets/frmFileListRename.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Three queue entries, one with a blank and one with an upper-case extension; the save test
// expects them back byte for byte, so neither case nor blanks may be changed on the way to disk.
const QStringList kThree = {QStringLiteral("/dwg/A1.dwg"), QStringLiteral("/dwg/B 2.dwg"),
                            QStringLiteral("/dwg/c3.DWG")};

// Each test gets a fresh harness and a started main window; the settings are put before start() so
// the started window reads them.
class FileListsWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        h.put(QStringLiteral("Startup"), QStringLiteral("TipsShow"), QStringLiteral("0"));
        h.put(QStringLiteral("Programs"), QStringLiteral("TextEditor"), QStringLiteral("/usr/bin/my-editor"));
        main = h.start();
        ASSERT_TRUE(main);
        // Clearing here drops any box shown while starting, so each later check of boxes.shown()
        // sees only the boxes the test itself caused.
        h.boxes.clear();
    }
    /// The window as the program makes it, shown without its modal loop.
    frmFileLists* window() {
        // The controller keeps one window and returns the same object on each call (checked at the
        // end of this file); show() stands in for the modal loop so the test can drive the
        // controls directly.
        frmFileLists* w = h.controller->fileLists();
        w->show();
        return w;
    }
    QString data(const QString& name) const { return h.dir.dataFile(name); }
    template <class W> W* get(QWidget* w, const char* name) { return control<W>(w, name); }
    void click(QWidget* w, const char* name) { get<QPushButton>(w, name)->click(); }
    // "File1" is the list of saved files that every selecting and double-clicking helper works on.
    QListWidget* files(QWidget* w) { return get<QListWidget>(w, "File1"); }
    void select(QWidget* w, const QString& name) {
        // An exact match must find one item; a failed ASSERT in this void helper ends only the
        // helper, and the test then goes on.
        const QList<QListWidgetItem*> found = files(w)->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        files(w)->setCurrentItem(found.first());
    }
    void doubleClick(QWidget* w, const QString& name) {
        const QList<QListWidgetItem*> found = files(w)->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        // Emitting the signal runs the window's load handler as a real double-click would, without
        // needing item geometry or mouse events.
        emit files(w)->itemDoubleClicked(found.first());
    }
    bool enabled(QWidget* w, const char* name) { return get<QWidget>(w, name)->isEnabled(); }
    void saveAs(QWidget* w, const QString& name) {
        get<QLineEdit>(w, "txtbxListName")->setText(name);
        click(w, "cmdSaveNew");
    }
    // Sorted names of every file in the data folder, used to prove that an action left no extra or
    // missing files.
    QStringList dataFiles() const { return QDir(h.dir.env().dataDir()).entryList(QDir::Files, QDir::Name); }

    MainWindowHarness h;
    frmMain* main = nullptr;
};

// Each entry is followed by CRLF, the last one too, and a later save under the same name replaces
// the file silently.
TEST_F(FileListsWindowTest, SavesTheQueueAsCrLfLinesAndOverwritesWithoutAsking) {
    h.controller->queue().SetEntries(kThree);
    frmFileLists* w = window();
    saveAs(w, QStringLiteral("JOB1"));
    EXPECT_EQ(readBytes(data(QStringLiteral("JOB1.LST"))),
              QByteArray("/dwg/A1.dwg\r\n/dwg/B 2.dwg\r\n/dwg/c3.DWG\r\n"));
    // The list of files is read again after a save, so the new list shows up at once.
    EXPECT_TRUE(w->listedFiles().contains(QStringLiteral("JOB1.LST"))) << "the view is read again";
    // The window stays open and keeps the name.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(get<QLineEdit>(w, "txtbxListName")->text(), QStringLiteral("JOB1"));

    h.controller->queue().SetEntries({QStringLiteral("/dwg/only.dwg")});
    saveAs(w, QStringLiteral("JOB1"));
    EXPECT_EQ(readBytes(data(QStringLiteral("JOB1.LST"))), QByteArray("/dwg/only.dwg\r\n"));
    EXPECT_TRUE(h.boxes.shown().isEmpty()) << "no question before overwriting";

    // The extension is added even when the name already has one; an empty name saves nothing.
    saveAs(w, QStringLiteral("JOB1.lst"));
    EXPECT_TRUE(QFile::exists(data(QStringLiteral("JOB1.lst.LST"))));
    // The snapshot lets the empty-name save be checked as leaving the folder exactly as it was,
    // with no box either.
    const QStringList before = dataFiles();
    saveAs(w, QString());
    EXPECT_EQ(dataFiles(), before);
    EXPECT_TRUE(h.boxes.shown().isEmpty());
}

TEST_F(FileListsWindowTest, SaveNewFollowsTheQueueWhenTheWindowOpens) {
    // Runs once with an empty queue and once with three entries, opening the window each time
    // through the main window's button.
    for (const bool withEntries : {false, true}) {
        SCOPED_TRACE(withEntries);
        h.controller->queue().SetEntries(withEntries ? kThree : QStringList());
        // Both flags start at the value the check would reject, so if the modal never appeared the
        // expectations below fail instead of passing by default.
        bool saveEnabled = !withEntries;
        bool shown = false;
        // The callback runs while the modal loop is open, reads its state, then closes it through
        // "cmdExit" so the click below returns.
        auto watch = whenModalShown([&](QWidget* modal) {
            shown = modal->objectName() == QStringLiteral("frmFileLists");
            saveEnabled = enabled(modal, "cmdSaveNew");
            click(modal, "cmdExit");
        });
        // The main window's "File&Lists" button opens it.
        get<QPushButton>(main, "cmdFileList")->click();
        EXPECT_TRUE(shown);
        EXPECT_EQ(saveEnabled, withEntries);
        // After "cmdExit" the window is hidden but still owned by the controller.
        EXPECT_FALSE(h.controller->fileLists()->isVisible());
    }
}

// append is the state set on "chkClearList"; file is the exact bytes of the list; before and after
// are the queue around the double-click.
struct LoadCase {
    const char* what;
    bool append;
    QByteArray file;
    QStringList before;
    QStringList after;
};

TEST_F(FileListsWindowTest, DoubleClickLoadsTheListReplacingOrAppending) {
    // The cases pin how lines are split: CRLF ends a line, an empty line between two CRLFs is kept
    // as an empty entry, a lone CR also ends a line, and a last line without an ending is still an
    // entry.
    const LoadCase cases[] = {
        {"replaces", false, "/x/1.dwg\r\n/x/2.dwg\r\n", kThree, {"/x/1.dwg", "/x/2.dwg"}},
        {"appends_duplicates_too",
         true,
         "/dwg/A1.dwg\r\n/x/2.dwg\r\n",
         {"/dwg/A1.dwg"},
         {"/dwg/A1.dwg", "/dwg/A1.dwg", "/x/2.dwg"}},
        {"empty_line_is_an_entry", false, "a\r\n\r\nc\r\n", {}, {"a", "", "c"}},
        {"last_line_unterminated_lone_cr", false, "a\rb", {}, {"a", "b"}},
    };
    h.put(QStringLiteral("Startup"), QStringLiteral("TipsShow"), QStringLiteral("0"));
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(data(QStringLiteral("LOAD.LST")), c.file);
        h.controller->queue().SetEntries(c.before);
        // Brings the main window's queue buttons in line with "before", so the check at the end
        // shows the load itself updated them.
        main->refreshQueueControls();
        frmFileLists* w = window();
        // The list file was written after the window was made, so the view is read again before it
        // can be double-clicked.
        w->refreshView();
        // The case table pairs a checked box with appending and an unchecked one with replacing.
        get<QCheckBox>(w, "chkClearList")->setChecked(c.append);
        doubleClick(w, QStringLiteral("LOAD.LST"));
        EXPECT_EQ(h.controller->queue().Entries(), c.after);
        EXPECT_FALSE(w->isVisible()) << "a load hides the window";
        // The queue's controls follow the loaded list.
        EXPECT_TRUE(enabled(main, "cmdRemoveAllDwg"));
    }
}

// The compile buttons are enabled after a load only when the queue has entries and a user script
// is set; an empty list file replacing the queue leaves no entries.
TEST_F(FileListsWindowTest, LoadingEnablesTheCompileButtonsOnlyWithAScriptAndEntries) {
    const struct {
        const char* what;
        QByteArray file;
        QString script;
        bool compile;
    } rows[] = {
        {"entries_and_script", "/x/1.dwg\r\n", QStringLiteral("ZOOM E"), true},
        {"entries_no_script", "/x/1.dwg\r\n", QString(), false},
        {"empty_list_replaces_with_nothing", "", QStringLiteral("ZOOM E"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        writeBytes(data(QStringLiteral("L.LST")), row.file);
        // The queue starts full and the box is unchecked below, so each load replaces it.
        h.controller->queue().SetEntries(kThree);
        main->replaceUserScript(row.script);
        frmFileLists* w = window();
        w->refreshView();
        get<QCheckBox>(w, "chkClearList")->setChecked(false);
        doubleClick(w, QStringLiteral("L.LST"));
        EXPECT_EQ(enabled(main, "Command1_Compile"), row.compile);
        EXPECT_EQ(enabled(main, "cmdCreateAndRun"), row.compile);
    }
}

// The file is removed after the view was read; the double-click then changes nothing and shows no
// box.
TEST_F(FileListsWindowTest, AListGoneSinceTheViewWasReadLeavesQueueAndWindow) {
    writeBytes(data(QStringLiteral("GONE.LST")), "/x/1.dwg\r\n");
    h.controller->queue().SetEntries(kThree);
    frmFileLists* w = window();
    w->refreshView();
    QFile::remove(data(QStringLiteral("GONE.LST")));
    doubleClick(w, QStringLiteral("GONE.LST"));
    EXPECT_EQ(h.controller->queue().Entries(), kThree);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(h.boxes.shown().isEmpty());
}

TEST_F(FileListsWindowTest, ShowTxtFilesListsTextFilesThatLoadLikeLists) {
    // The contents have no ending after the last line, which still loads as a second entry.
    for (const char* n : {"A.LST", "b.lst", "N.TXT", "m.txt", "other.dat"})
        writeBytes(data(QString::fromLatin1(n)), "/t/1.dwg\r\n/t/2.dwg");
    frmFileLists* w = window();
    w->refreshView();
    // Only .LST names show by default, in either case; the .dat file never shows.
    EXPECT_EQ(w->listedFiles(), (QStringList{"A.LST", "b.lst"}));
    select(w, QStringLiteral("A.LST"));
    EXPECT_TRUE(enabled(w, "cmdView"));
    get<QCheckBox>(w, "chkShowTXT")->click();
    // "m.txt" before "N.TXT" shows the listing ignores case when ordering names.
    EXPECT_EQ(w->listedFiles(), (QStringList{"m.txt", "N.TXT"}));
    // With text files shown, View, Rename and Delete stay disabled even though a list was selected
    // before the switch.
    for (const char* b : {"cmdView", "cmdRename", "cmdDelete"})
        EXPECT_FALSE(enabled(w, b)) << b;
    // A text file loads exactly like a list, replacing the empty queue.
    doubleClick(w, QStringLiteral("N.TXT"));
    EXPECT_EQ(h.controller->queue().Entries(), (QStringList{"/t/1.dwg", "/t/2.dwg"}));
    get<QCheckBox>(w, "chkShowTXT")->click();
    EXPECT_EQ(w->listedFiles(), (QStringList{"A.LST", "b.lst"}));
}

// The three file buttons need a selection, and closing the window disables them again for the next
// opening.
TEST_F(FileListsWindowTest, FileButtonsFollowTheSelectionAndWaitAfterEachAction) {
    writeBytes(data(QStringLiteral("A.LST")), "x\r\n");
    frmFileLists* w = window();
    w->refreshView();
    for (const char* b : {"cmdView", "cmdRename", "cmdDelete"})
        EXPECT_FALSE(enabled(w, b)) << "at the start: " << b;
    select(w, QStringLiteral("A.LST"));
    for (const char* b : {"cmdView", "cmdRename", "cmdDelete"})
        EXPECT_TRUE(enabled(w, b)) << b;
    click(w, "cmdExit");
    EXPECT_FALSE(w->isVisible());
    for (const char* b : {"cmdView", "cmdRename", "cmdDelete"})
        EXPECT_FALSE(enabled(w, b)) << "after Close: " << b;
}

TEST_F(FileListsWindowTest, ViewStartsTheTextEditorOnTheList) {
    writeBytes(data(QStringLiteral("JOB 1.LST")), "x\r\n");
    frmFileLists* w = window();
    w->refreshView();
    select(w, QStringLiteral("JOB 1.LST"));
    click(w, "cmdView");
    // The harness records program starts instead of running them; the program is the TextEditor
    // setting put in SetUp.
    ASSERT_EQ(h.starter.starts().size(), 1);
    EXPECT_EQ(h.starter.starts()[0].program, QStringLiteral("/usr/bin/my-editor"));
    // A blank in the name does not split it into two files.
    EXPECT_EQ(h.starter.starts()[0].arguments, QStringList{data(QStringLiteral("JOB 1.LST"))});
    EXPECT_TRUE(h.boxes.shown().isEmpty());
}

// Delete needs no confirmation; the view is read again and no item is selected afterwards, so the
// buttons go back to disabled.
TEST_F(FileListsWindowTest, DeleteRemovesTheSelectedListAtOnce) {
    for (const char* n : {"A.LST", "B.LST"})
        writeBytes(data(QString::fromLatin1(n)), "x\r\n");
    frmFileLists* w = window();
    w->refreshView();
    select(w, QStringLiteral("A.LST"));
    click(w, "cmdDelete");
    EXPECT_EQ(dataFiles().filter(QStringLiteral(".LST")), QStringList{"B.LST"});
    EXPECT_EQ(w->listedFiles(), QStringList{"B.LST"});
    EXPECT_TRUE(h.boxes.shown().isEmpty()) << "no confirmation";
    for (const char* b : {"cmdView", "cmdRename", "cmdDelete"})
        EXPECT_FALSE(enabled(w, b)) << b;
    // With nothing chosen (an empty view), "&Delete" does nothing.
    get<QPushButton>(w, "cmdDelete")->setEnabled(true);
    click(w, "cmdDelete");
    EXPECT_EQ(dataFiles().filter(QStringLiteral(".LST")), QStringList{"B.LST"});
}

// answer is set only when the extension question must come; result is the one file left in the
// data folder; inLstView says whether that name shows in the default .LST view.
struct RenameCase {
    const char* what;
    QString newName;
    std::optional<MsgAnswer> answer; ///< set when the extension question must come
    QString result;
    bool inLstView;
};

TEST_F(FileListsWindowTest, RenameAsksForTheExtensionWhenItIsMissing) {
    // The question is asked only when the new name has no extension; "Yes" adds ".LST" and "No"
    // keeps the bare name, which then is not listed.
    const RenameCase cases[] = {
        {"yes_adds_lst", QStringLiteral("JOB2"), MsgAnswer::Yes, QStringLiteral("JOB2.LST"), true},
        {"no_keeps_the_name", QStringLiteral("JOB2"), MsgAnswer::No, QStringLiteral("JOB2"), false},
        {"lst_given", QStringLiteral("JOB2.lst"), std::nullopt, QStringLiteral("JOB2.lst"), true},
        {"txt_given", QStringLiteral("JOB2.TXT"), std::nullopt, QStringLiteral("JOB2.TXT"), false},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The data folder is emptied each round so dataFiles() can be compared with the single
        // expected name.
        for (const QString& f : dataFiles())
            QFile::remove(data(f));
        writeBytes(data(QStringLiteral("JOB1.LST")), "/x/1.dwg\r\n");
        h.boxes.clear();
        frmFileLists* w = window();
        w->refreshView();
        select(w, QStringLiteral("JOB1.LST"));
        QString oldShown, newShown;
        // Starts at the value the check rejects, so a modal that never opened fails the test.
        bool oldEditable = true;
        auto watch = whenModalShown([&](QWidget* modal) {
            oldShown = get<QLineEdit>(modal, "tbOldName")->text();
            newShown = get<QLineEdit>(modal, "tbNewName")->text();
            oldEditable = get<QLineEdit>(modal, "tbOldName")->isEnabled();
            get<QLineEdit>(modal, "tbNewName")->setText(c.newName);
            // The answer is queued before "cmdOk" because the question is asked during that click.
            if (c.answer)
                h.boxes.queueAnswer(*c.answer);
            click(modal, "cmdOk");
        });
        click(w, "cmdRename");
        EXPECT_EQ(oldShown, QStringLiteral("JOB1.LST"));
        EXPECT_EQ(newShown, QStringLiteral("JOB1.LST"));
        EXPECT_FALSE(oldEditable);
        // A successful rename hides the rename window.
        EXPECT_FALSE(w->renameWindow()->isVisible());
        EXPECT_EQ(dataFiles(), QStringList{c.result});
        EXPECT_EQ(readBytes(data(c.result)), QByteArray("/x/1.dwg\r\n"));
        EXPECT_EQ(h.boxes.titles(), c.answer ? QStringList{QStringLiteral("Ooops...")} : QStringList());
        EXPECT_EQ(w->listedFiles().contains(c.result), c.inLstView);
        for (const char* b : {"cmdView", "cmdRename", "cmdDelete"})
            EXPECT_FALSE(enabled(w, b)) << b;
    }
}

// Two failures in one opening of the rename window: an existing target name, then a source that
// vanished; after each, the window stays open and one box explains.
TEST_F(FileListsWindowTest, RenameFailuresKeepTheRenameWindowOpenAndSayWhy) {
    writeBytes(data(QStringLiteral("JOB1.LST")), "one\r\n");
    writeBytes(data(QStringLiteral("JOB2.LST")), "two\r\n");
    frmFileLists* w = window();
    w->refreshView();
    select(w, QStringLiteral("JOB1.LST"));
    bool openAfterExisting = false;
    bool openAfterGone = false;
    auto watch = whenModalShown([&](QWidget* modal) {
        get<QLineEdit>(modal, "tbNewName")->setText(QStringLiteral("JOB2.LST"));
        click(modal, "cmdOk");
        openAfterExisting = modal->isVisible();
        // The list goes while the window is open: the box names the file and the reason.
        QFile::remove(data(QStringLiteral("JOB1.LST")));
        get<QLineEdit>(modal, "tbNewName")->setText(QStringLiteral("JOB3.LST"));
        click(modal, "cmdOk");
        openAfterGone = modal->isVisible();
        // Closing the modal ends its loop so the click on "cmdRename" returns.
        modal->close();
    });
    click(w, "cmdRename");
    EXPECT_TRUE(openAfterExisting);
    EXPECT_TRUE(openAfterGone);
    ASSERT_EQ(h.boxes.shown().size(), 2);
    EXPECT_EQ(h.boxes.shown()[0].title, QStringLiteral("Ooops"));
    EXPECT_EQ(h.boxes.shown()[0].text,
              QStringLiteral("A file by that name already exists.\r\n\r\nPlease delete or rename it."));
    EXPECT_EQ(h.boxes.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(h.boxes.shown()[1].title, QString());
    EXPECT_EQ(h.boxes.shown()[1].buttons, MsgButtons::Ok);
    EXPECT_EQ(h.boxes.shown()[1].text,
              QStringLiteral("The file list \"JOB1.LST\" could not be renamed to \"JOB3.LST\".\r\n\r\n"
                             "The file no longer exists."));
    // The existing target is never overwritten.
    EXPECT_EQ(readBytes(data(QStringLiteral("JOB2.LST"))), QByteArray("two\r\n"));
}

// Closing keeps the object and its check box state; the window has no close button and
// "cmdSaveNew" is the default button.
TEST_F(FileListsWindowTest, TheWindowIsMadeOnceAndKeepsItsCheckBoxes) {
    frmFileLists* w = window();
    get<QCheckBox>(w, "chkClearList")->setChecked(true);
    click(w, "cmdExit");
    EXPECT_EQ(h.controller->fileLists(), w);
    EXPECT_TRUE(get<QCheckBox>(w, "chkClearList")->isChecked());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("File Lists"));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(get<QPushButton>(w, "cmdSaveNew")->isDefault());
}

} // namespace
