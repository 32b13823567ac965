/*
 * Drives the main window frmMain through MainWindowHarness to check start-up, closing, resizing,
 * the menus and the updates that pass between panels. Each test builds a fresh harness and may
 * seed the settings store with put() or the data files with writeBytes. It then calls start(), or
 * prepare() first when a controller signal must be connected beforehand, and inspects controls
 * found by object name. The harness's boxes object records every message box shown and hands out
 * queued answers. store.writeLog lists each key written, so tests can compare write order and
 * count after clearLog.
 */
#include "app/MainMenus.h"
#include "app/widgets/MainWindowHarness.h"
#include "script/BatchCompile.h"
#include "gui/FormBuilder.h"
#include "library/widgets/ScriptPanel.h"
#include "queue/SkippedNamesMessage.h"
#include "queue/widgets/SelectorPanel.h"
#include "script/widgets/SettingsTab.h"
#include "support/SaveOrder.h"

#include <set>
#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Section names of the settings store, shared by h.put and h.store.read.
const QString kStartup = QStringLiteral("Startup");
const QString kPaths = QStringLiteral("Paths");

// Tries each text-bearing widget type in turn under the name, and the first type that matches
// wins. This lets one helper read line edits, plain-text boxes, button captions (the counter is
// the caption of cmdResetCounter) and combo boxes. When nothing matches, it records a non-fatal
// failure and returns an empty string so the caller's expectation still runs.
QString textOf(const frmMain* w, const char* name) {
    if (auto* line = control<QLineEdit>(w, name))
        return line->text();
    if (auto* box = control<QPlainTextEdit>(w, name))
        return box->toPlainText();
    if (auto* button = control<QPushButton>(w, name))
        return button->text();
    if (auto* combo = control<QComboBox>(w, name))
        return combo->currentText();
    ADD_FAILURE() << "no text control " << name;
    return {};
}

// Same lookup for two-state controls: a checkbox first, then a radio button; false after a
// recorded failure when neither exists.
bool checked(const frmMain* w, const char* name) {
    if (auto* box = control<QCheckBox>(w, name))
        return box->isChecked();
    if (auto* option = control<QRadioButton>(w, name))
        return option->isChecked();
    ADD_FAILURE() << "no check control " << name;
    return false;
}

// Accepts any widget type, so buttons, lists and tabs can all be checked by name.
bool enabled(const frmMain* w, const char* name) {
    auto* widget = control<QWidget>(w, name);
    if (!widget) {
        ADD_FAILURE() << "no control " << name;
        return false;
    }
    return widget->isEnabled();
}

// Reads the rows List1's model actually displays, column 0 in row order, which is what the user
// sees rather than the controller's queue entries.
QStringList queueShown(const frmMain* w) {
    QStringList rows;
    const QAbstractItemModel* model = control<QListView>(w, "List1")->model();
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, 0).data().toString();
    return rows;
}

// With nothing stored, start-up must show no message box and put every control at its default.
TEST(frmMainStartUp, EmptyStoreShowsEveryDefaultAndDisablesTheCompileButtons) {
    MainWindowHarness h;
    frmMain* w = h.start();
    ASSERT_TRUE(w);

    // The box texts are joined with '|' so any unexpected box appears in the failure message.
    EXPECT_TRUE(h.boxes.shown().isEmpty()) << h.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Kestrune v6.0 Build 101"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(textOf(w, "tbPreBatch"), QStringLiteral("SDI 1"));
    // The pre-user-script block is read through SettingsTab; its default holds two commands
    // separated by CR LF.
    EXPECT_EQ(part<SettingsTab>(w)->blockText(SettingsTab::Block::PreUserScript),
              QStringLiteral("ZOOM E\r\nBLIPMODE OFF"));
    EXPECT_EQ(textOf(w, "tbPostUserScript"), QString());
    EXPECT_EQ(textOf(w, "tbPostBatch"), QStringLiteral("SDI 0"));
    EXPECT_TRUE(checked(w, "cbIncludeDebugComments"));
    for (const char* box : {"chkSaveAS", "TrialRunChk", "chkNoSave"})
        EXPECT_FALSE(checked(w, box)) << box;
    EXPECT_TRUE(checked(w, "optEdit"));
    EXPECT_FALSE(checked(w, "optAppend"));

    auto* formats = control<QComboBox>(w, "cmbOutFormat");
    QStringList items;
    for (int i = 0; i < formats->count(); ++i)
        items << formats->itemText(i);
    // Full list of output formats in order; the first item, meaning no conversion, is selected by
    // default.
    EXPECT_EQ(items, (QStringList{"Don't Change", "R14", "2000", "2004", "2007", "2010", "2013", "2018"}));
    EXPECT_EQ(formats->currentText(), QStringLiteral("Don't Change"));
    EXPECT_TRUE(checked(w, "optOriginalLocation"));
    EXPECT_FALSE(checked(w, "optSpecFolder"));
    EXPECT_TRUE(checked(w, "chkOverwriteExistingFiles"));
    for (const char* box : {"tbPrefix", "tbSuffix", "tbSpecFolder", "tbSAVEASExOutput", "Text1", "Text2"})
        EXPECT_EQ(textOf(w, box), QString()) << box;
    EXPECT_EQ(textOf(w, "cmdResetCounter"), QStringLiteral("0"));
    EXPECT_EQ(textOf(w, "tbDWGFilter"), QStringLiteral("*.dwg"));
    // The file selector starts in the harness's own directory.
    EXPECT_EQ(part<SelectorPanel>(w)->currentDirectory(), h.dir.path());
    EXPECT_TRUE(queueShown(w).isEmpty());
    // With an empty queue, the compile, create-and-run and both remove buttons start disabled.
    for (const char* name : {"Command1_Compile", "cmdCreateAndRun", "cmdRemoveAllDwg", "cmdRemoveDwg"})
        EXPECT_FALSE(enabled(w, name)) << name;
    // No OutputNorm is stored, so the script output path is empty.
    EXPECT_EQ(scrOutputPath(h.controller->settings()), QString());

    // The stored 10350 x 7290 is raised at once to the minimum size.
    EXPECT_EQ(w->pos(), QPoint(pixels(520), pixels(520)));
    // Width is only bounded from below, while height must equal the minimum exactly.
    EXPECT_GT(twipsOf(w->width()), 12105);
    EXPECT_EQ(twipsOf(w->height()), 8910);
    // Application Path is written at every start, with a trailing slash after the directory.
    EXPECT_EQ(h.store.read(kPaths, QStringLiteral("Application Path"), {}),
              h.dir.path() + QStringLiteral("/"));
}

// Seeds every kind of stored state and checks that each control's rule is applied to it while it
// is restored.
TEST(frmMainStartUp, StoredStateComesBackWithEachControlRuleApplied) {
    MainWindowHarness h;
    const QStringList queue{QStringLiteral("/dwg/A-101.dwg"), QStringLiteral("/dwg/A-102.dwg"),
                            QStringLiteral("/dwg/B-201.DWG")};
    // Queue file lines end in CR LF; the third name keeps its upper-case extension through the
    // round trip.
    writeBytes(h.dir.dataFile(QStringLiteral("drafter-list.tmp")),
               "/dwg/A-101.dwg\r\n/dwg/A-102.dwg\r\n/dwg/B-201.DWG\r\n");
    writeBytes(h.dir.dataFile(QStringLiteral("drafter-scr.tmp")), "_AUDIT\r\n_Y\r\n");
    // The script name file holds audit.scr, yet Text2 ends up empty because EditMode False selects
    // Append.
    writeBytes(h.dir.dataFile(QStringLiteral("drafter-s.tmp")), "audit.scr\r\n");
    h.put(kStartup, QStringLiteral("EditMode"), QStringLiteral("False"));
    h.put(kStartup, QStringLiteral("TrialRun"), QStringLiteral("1"));
    h.put(kStartup, QStringLiteral("SAVEAS"), QStringLiteral("1"));
    h.put(kStartup, QStringLiteral("Counter"), QStringLiteral("42"));
    h.put(kStartup, QStringLiteral("NamePrefix"), QStringLiteral("NEW-"));
    h.put(kStartup, QStringLiteral("SaveAsType"), QStringLiteral("R14"));
    h.put(kStartup, QStringLiteral("SaveAsOriginalLocation"), QStringLiteral("0"));
    h.put(kStartup, QStringLiteral("DebugComments"), QStringLiteral("0"));
    h.put(kStartup, QStringLiteral("Initialize"), QStringLiteral("_SDI 1\r\n_FILEDIA 0"));
    h.put(kStartup, QStringLiteral("DWGPattern"), QStringLiteral("A*.dwg"));
    // Stored geometry is in the store's own units: 1500 and 900 come back as pixel position (100,
    // 60), and 15000 by 10500 as 1000 by 700, fifteen units per pixel.
    h.put(kStartup, QStringLiteral("Left"), QStringLiteral("1500"));
    h.put(kStartup, QStringLiteral("Top"), QStringLiteral("900"));
    h.put(kStartup, QStringLiteral("Width"), QStringLiteral("15000"));
    h.put(kStartup, QStringLiteral("Height"), QStringLiteral("10500"));
    // OutputNorm is stored under both sections; the scr output path read back below must be this
    // value.
    h.put(kStartup, QStringLiteral("OutputNorm"), QStringLiteral("/acad/support/kestrune.scr"));
    h.put(kPaths, QStringLiteral("OutputNorm"), QStringLiteral("/acad/support/kestrune.scr"));
    // With the Compatible R14 key set, the format list's item at index 1 reads R12, while the
    // current text still reads R14.
    h.put(QStringLiteral("Compatible"), QStringLiteral("R14"), QStringLiteral("1"));

    frmMain* w = h.start();
    ASSERT_TRUE(w);
    EXPECT_TRUE(h.boxes.shown().isEmpty()) << h.boxes.texts().join(u'|').toStdString();
    // Three rows in file order: the final CR LF does not add an empty entry.
    EXPECT_EQ(queueShown(w), queue);
    // The restored script text loses its final CR LF.
    EXPECT_EQ(part<ScriptPanel>(w)->scriptText(), QStringLiteral("_AUDIT\r\n_Y"));
    // Append mode empties the restored name, as a click on "Append" does.
    EXPECT_TRUE(checked(w, "optAppend"));
    EXPECT_EQ(textOf(w, "Text2"), QString());
    // Restoring text does not mark the script as changed.
    EXPECT_FALSE(part<ScriptPanel>(w)->isChanged());
    // Trial Run is restored before SAVEAS, whose rule then clears it.
    EXPECT_TRUE(checked(w, "chkSaveAS"));
    EXPECT_FALSE(checked(w, "TrialRunChk"));
    EXPECT_FALSE(checked(w, "chkNoSave"));
    EXPECT_FALSE(checked(w, "cbIncludeDebugComments"));
    EXPECT_EQ(textOf(w, "cmdResetCounter"), QStringLiteral("42"));
    EXPECT_EQ(textOf(w, "tbPrefix"), QStringLiteral("NEW-"));
    EXPECT_EQ(textOf(w, "cmbOutFormat"), QStringLiteral("R14"));
    EXPECT_EQ(control<QComboBox>(w, "cmbOutFormat")->itemText(1), QStringLiteral("R12"));
    EXPECT_TRUE(checked(w, "optSpecFolder"));
    EXPECT_EQ(part<SettingsTab>(w)->blockText(SettingsTab::Block::PreBatch),
              QStringLiteral("_SDI 1\r\n_FILEDIA 0"));
    EXPECT_EQ(textOf(w, "tbDWGFilter"), QStringLiteral("A*.dwg"));
    EXPECT_EQ(scrOutputPath(h.controller->settings()), QStringLiteral("/acad/support/kestrune.scr"));
    // Compile and both run and remove buttons are enabled because both the queue and the script
    // are non-empty.
    EXPECT_TRUE(enabled(w, "Command1_Compile"));
    EXPECT_TRUE(enabled(w, "cmdCreateAndRun"));
    EXPECT_TRUE(enabled(w, "cmdRemoveAllDwg"));
    EXPECT_EQ(w->pos(), QPoint(100, 60));
    EXPECT_EQ(w->size(), QSize(1000, 700));
}

// With NoQSAVE stored, start-up asks once; Yes empties the pre-user script and No keeps its
// default text.
TEST(frmMainStartUp, RestoredNoSaveAsksAboutThePreUserScriptOnce) {
    // A fresh harness for each answer, since every start reads the store anew.
    for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        MainWindowHarness h;
        h.put(kStartup, QStringLiteral("NoQSAVE"), QStringLiteral("1"));
        h.boxes.queueAnswer(answer);
        frmMain* w = h.start();
        ASSERT_TRUE(w);
        ASSERT_EQ(h.boxes.titles(), QStringList{QStringLiteral("Hmmm...")});
        EXPECT_TRUE(checked(w, "chkNoSave"));
        EXPECT_EQ(textOf(w, "tbPreUserScript").isEmpty(), answer == MsgAnswer::Yes);
    }
}

// A stored working path that no longer exists gives exactly one box, with CR before the last
// sentence, and the selector falls back to the process's current directory.
TEST(frmMainStartUp, MissingWorkingDirectoryFallsBackToTheCurrentOne) {
    MainWindowHarness h;
    const QString gone = h.dir.path() + QStringLiteral("/renamed-away");
    h.put(kPaths, QStringLiteral("Source"), gone);
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    ASSERT_EQ(h.boxes.shown().size(), 1);
    EXPECT_EQ(h.boxes.shown()[0].title, QStringLiteral(" No big deal..."));
    EXPECT_EQ(h.boxes.shown()[0].text,
              QStringLiteral(" The previously saved working-path is unavailable (possibly renamed)...") +
                  gone + QStringLiteral("\r Defaulting to current path."));
    EXPECT_EQ(part<SelectorPanel>(w)->currentDirectory(), QDir::current().absolutePath());
}

// A non-numeric Counter shows one error box and a counter of 0, and the next save writes 0, so the
// bad value is not kept.
TEST(frmMainStartUp, BadCounterReportsOnceAndShowsZero) {
    MainWindowHarness h;
    h.put(kStartup, QStringLiteral("Counter"), QStringLiteral("abc"));
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    EXPECT_EQ(h.boxes.texts(),
              QStringList{QStringLiteral(" Hey, error #13 - Bad Read Value from Registry\r")});
    EXPECT_EQ(textOf(w, "cmdResetCounter"), QStringLiteral("0"));
    w->saveSettings();
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("Counter"), {}), QStringLiteral("0"));
}

// A stored queue entry with a raw line break comes back neither as two bogus entries nor in
// the queue: it is named in the box every other way into the queue shows.
TEST(frmMainStartUp, StoredEntryAScriptLineCannotCarryIsNamedNotSplit) {
    // Splitting on CR LF leaves a middle entry of "/dwg/line\nbreak.dwg"; it is dropped and the
    // two others are kept in order.
    MainWindowHarness h;
    writeBytes(h.dir.dataFile(QStringLiteral("drafter-list.tmp")),
               "/dwg/A-101.dwg\r\n/dwg/line\nbreak.dwg\r\n/dwg/B-201.dwg\r\n");
    ASSERT_TRUE(h.start());
    EXPECT_EQ(h.controller->queue().Entries(),
              (QStringList{QStringLiteral("/dwg/A-101.dwg"), QStringLiteral("/dwg/B-201.dwg")}));
    ASSERT_EQ(h.boxes.shown().size(), 1) << h.boxes.texts().join(u'|').toStdString();
    // The box text must be exactly what skippedNamesMessage builds for that one name.
    EXPECT_EQ(h.boxes.shown()[0].text, skippedNamesMessage({QStringLiteral("/dwg/line\nbreak.dwg")}).text);
}

// When the program directory is the filesystem root, start() returns nullptr after one critical
// box, and nothing is written to the store.
TEST(frmMainStartUp, RootDirectoryIsRefusedBeforeAnythingIsShownOrWritten) {
    MainWindowHarness h;
    h.services.env.programDir = QStringLiteral("/");
    EXPECT_EQ(h.start(), nullptr);
    ASSERT_EQ(h.boxes.titles(), QStringList{QStringLiteral("Ooops")});
    EXPECT_EQ(h.boxes.shown()[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(h.store.writeLog().isEmpty());
}

// Runs with TipsShow 1 and 0; clearLog after put() so only writes made during start-up are
// counted.
TEST(frmMainStartUp, TipOfTheDayOnlyWhenAskedForAndApplicationPathAlwaysWritten) {
    for (const char* tipsShow : {"1", "0"}) {
        MainWindowHarness h;
        h.put(kStartup, QStringLiteral("TipsShow"), QString::fromLatin1(tipsShow));
        h.store.clearLog();
        int tips = 0;
        // prepare() hands back the controller before start(), so the tip signal can be connected
        // in time.
        MainController& controller = h.prepare();
        QObject::connect(&controller, &MainController::tipOfTheDayRequested, [&] {
            EXPECT_TRUE(controller.mainWindow()->isVisible());
            // "Application Path" follows the tip, which start-up waits for.
            EXPECT_TRUE(h.store.writeLog().isEmpty());
            ++tips;
        });
        ASSERT_TRUE(h.start());
        // The tip is requested exactly once when TipsShow is "1", otherwise never.
        EXPECT_EQ(tips, QByteArray(tipsShow) == "1" ? 1 : 0);
        // Start-up writes exactly one key, whatever TipsShow is.
        EXPECT_EQ(h.store.writeLog(), QStringList{QStringLiteral("Paths/Application Path")});
    }
}

TEST(frmMainExit, ClosingWritesTheStoreInOrderAndTheWorkingStateFiles) {
    MainWindowHarness h;
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    h.controller->queue().Append(QStringLiteral("/dwg/A-101.dwg"));
    // An empty entry is queued too; it is written as an empty CR LF line in the queue file.
    h.controller->queue().Append(QString());
    part<ScriptPanel>(w)->setScriptText(QStringLiteral("_AUDIT\r\n_Y\r\n"));
    part<ScriptPanel>(w)->setScriptName(QStringLiteral("audit"));
    part<SettingsTab>(w)->setBlockText(SettingsTab::Block::PostBatch, QStringLiteral("_SDI 0\r\n_QUIT Y"));
    // The click turns Trial Run on, so TrialRun is saved as 1.
    control<QCheckBox>(w, "TrialRunChk")->click();
    control<QLineEdit>(w, "tbSuffix")->setText(QStringLiteral("-R14"));
    // The totals caption is what is saved as Counter.
    w->setTotalsCaption(QStringLiteral("12"));
    // Only writes made by close() are compared with expectedSaveOrder.
    h.store.clearLog();

    w->close();

    EXPECT_EQ(h.store.writeLog(), expectedSaveOrder());
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("Uninitialize"), {}),
              QStringLiteral("_SDI 0\r\n_QUIT Y"));
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("TrialRun"), {}), QStringLiteral("1"));
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("NameSuffix"), {}), QStringLiteral("-R14"));
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("Counter"), {}), QStringLiteral("12"));
    // Edit mode and original location are the defaults; the checked original-location option is
    // stored as -1.
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("EditMode"), {}), QStringLiteral("True"));
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("SaveAsOriginalLocation"), {}), QStringLiteral("-1"));
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("Width"), {}), QString::number(twipsOf(w->width())));
    EXPECT_EQ(h.store.read(kPaths, QStringLiteral("Source"), {}), h.dir.path());
    EXPECT_EQ(readBytes(h.dir.dataFile(QStringLiteral("drafter-list.tmp"))),
              QByteArray("/dwg/A-101.dwg\r\n\r\n"));
    // The script file gets a CR LF after text that already ends in one, giving an empty last line.
    EXPECT_EQ(readBytes(h.dir.dataFile(QStringLiteral("drafter-scr.tmp"))),
              QByteArray("_AUDIT\r\n_Y\r\n\r\n"));
    // The script name is written as given, followed by CR LF.
    EXPECT_EQ(readBytes(h.dir.dataFile(QStringLiteral("drafter-s.tmp"))), QByteArray("audit\r\n"));
}

// Closes a first window and starts a second one on the same store and data directory.
TEST(frmMainExit, SavedStateStartsTheNextRunWhereThisOneEnded) {
    MainWindowHarness h;
    {
        frmMain* w = h.start();
        ASSERT_TRUE(w);
        h.controller->queue().Append(QStringLiteral("/dwg/A-101.dwg"));
        part<ScriptPanel>(w)->setScriptText(QStringLiteral("_AUDIT\r\n_Y"));
        part<ScriptPanel>(w)->setScriptName(QStringLiteral("audit.scr"));
        w->close();
        // The first window is discarded so the next start() builds a new one from what was saved.
        h.discard();
    }
    frmMain* again = h.start();
    ASSERT_TRUE(again);
    EXPECT_EQ(queueShown(again), QStringList{QStringLiteral("/dwg/A-101.dwg")});
    EXPECT_EQ(part<ScriptPanel>(again)->scriptText(), QStringLiteral("_AUDIT\r\n_Y"));
    // Text2 keeps the name here because edit mode, the default, was saved; in Append mode it would
    // be emptied.
    EXPECT_EQ(textOf(again, "Text2"), QStringLiteral("audit.scr"));
    EXPECT_TRUE(enabled(again, "Command1_Compile"));
}

// Saving while minimized must keep the width saved while the window was normal, despite the resize
// in between.
TEST(frmMainExit, MinimizedWindowKeepsTheGeometryItHadBefore) {
    MainWindowHarness h;
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    w->saveSettings();
    const QString width = h.store.read(kStartup, QStringLiteral("Width"), {});
    w->showMinimized();
    w->resize(1200, 900);
    w->saveSettings();
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("Width"), {}), width);
}

// Checks the resize rules: the minimum size, the stretch that only the queue list takes, and the
// fixed places of the other controls.
TEST(frmMainResize, NormalWindowSpringsBackAndStretchesOnlyTheQueueSideways) {
    MainWindowHarness h;
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    auto* list = control<QListView>(w, "List1");
    auto* tabs = control<QTabWidget>(w, "SSTab1");
    auto* compile = control<QPushButton>(w, "Command1_Compile");

    // A resize below the minimum snaps back to it.
    w->resize(600, 400);
    EXPECT_GT(twipsOf(w->width()), 12105);
    EXPECT_EQ(twipsOf(w->height()), 8910);

    const QRect listBefore = list->geometry();
    const QRect tabsBefore = tabs->geometry();
    const QRect compileBefore = compile->geometry();
    // Widening by 200 px widens only the list; the tabs and the compile button stay put.
    w->resize(w->width() + 200, w->height());
    EXPECT_EQ(list->width(), listBefore.width() + 200);
    EXPECT_EQ(list->height(), listBefore.height());
    EXPECT_EQ(tabs->geometry(), tabsBefore);
    EXPECT_EQ(compile->geometry(), compileBefore);

    // Growing taller by 100 px lengthens the list and moves the compile button down by the same
    // amount.
    w->resize(w->width(), w->height() + 100);
    EXPECT_EQ(list->height(), listBefore.height() + 100);
    EXPECT_EQ(compile->y(), compileBefore.y() + 100);
    EXPECT_EQ(tabs->geometry(), tabsBefore);
    // The rules' own figures, in twips of the client area.
    const int clientH = twipsOf(w->centralWidget()->height());
    // Both buttons keep fixed offsets from the client area's bottom edge: 650 for compile and 385
    // for the counter.
    EXPECT_EQ(compile->geometry(), twipsRect(4500, clientH - 650, 2500, 547));
    EXPECT_EQ(control<QWidget>(w, "cmdResetCounter")->geometry(), twipsRect(2914, clientH - 385, 1050, 320));
    // Every control the rules move is one of the window's own, and each a different one.
    std::set<QWidget*> seen;
    // Each entry of kMainControls must resolve to a descendant of the window, and insert().second
    // turns false on a duplicate.
    for (const MainControl c : kMainControls) {
        QWidget* placed = w->placedControl(c);
        ASSERT_TRUE(placed) << objectNameOf(c).toStdString();
        EXPECT_TRUE(w->isAncestorOf(placed)) << objectNameOf(c).toStdString();
        EXPECT_TRUE(seen.insert(placed).second) << objectNameOf(c).toStdString();
    }
}

// A script written after start-up is not listed until the tab changes; the list shrunk to 10 by 10
// must be laid out again.
TEST(frmMainResize, ChangingTabReappliesTheRulesAndLeavingTheScriptPageRereadsTheList) {
    MainWindowHarness h;
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    EXPECT_FALSE(part<ScriptPanel>(w)->listedScripts().contains(QStringLiteral("new.scr")));
    writeBytes(h.dir.file(QStringLiteral("SCRIPTS/new.scr")), "_AUDIT\r\n");
    auto* list = control<QListView>(w, "List1");
    list->setGeometry(0, 0, 10, 10);
    // Switching to index 1 both reapplies the layout rules and rereads the script list.
    control<QTabWidget>(w, "SSTab1")->setCurrentIndex(1);
    EXPECT_TRUE(part<ScriptPanel>(w)->listedScripts().contains(QStringLiteral("new.scr")));
    EXPECT_GT(list->width(), 10);
}

TEST(frmMainMenus, BarHoldsTheFiveMenusWithTheirItemsInOrder) {
    MainWindowHarness h;
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    QStringList titles;
    for (QAction* a : w->menuBar()->actions())
        titles << a->text();
    // The bar's menus in order, captions with their mnemonic ampersands.
    EXPECT_EQ(titles, (QStringList{"&File", "&Queue", "&Script", "&Tools", "&Help"}));

    // Separators are shown as "-" so their positions are compared along with the items.
    auto itemsOf = [&](const char* menu) {
        QStringList items;
        for (QAction* a : w->findChild<QMenu*>(QString::fromLatin1(menu))->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return items;
    };
    EXPECT_EQ(itemsOf("mnuFile"), (QStringList{"&Open Job...", "&Save Job...", "Recent &Jobs", "-", "E&xit"}));
    EXPECT_EQ(itemsOf("mnuScript"), (QStringList{"Script &Browser", "-", "&Check Current User Script Syntax",
                                                 "-", "Create Batch Script in a &different location",
                                                 "&View Previous Batch Script", "&Run in Console...", "Run &Progress..."}));
    EXPECT_EQ(itemsOf("mnuTools"),
              (QStringList{"Night Run", QString::fromUtf8("&Capture AutoCAD\u00AE Commands to Script"),
                           QString::fromUtf8("&Reset AutoCAD\u00AE System Variables"),
                           "&Scan for DWG files by Versions", "-", "&Import Page Setup (R2000+)", "&Purge",
                           "Report Li&mits to file (Requires Lisp)", "Search and &LOG Text (Requires Lisp)",
                           "Search &and Replace Text (Requires Lisp)", "&Title-Block Update (Requires Lisp)",
                           "-", "&Options", "Sa&ve Settings Now"}));
    EXPECT_EQ(itemsOf("mnuHelp"),
              (QStringList{"&HELP (Readme.html)", "Kestrune Home &Page", "&Online FAQ", "Online &Forum", "-",
                           "&Show Tip of the Day", "&About Kestrune"}));
    // Each Lisp item of SetMenus is an item of the bar, enabled unless LT is on.
    for (const MenuItemState& state : SetMenus(true)) {
        const auto row = std::find_if(mainMenuTable().begin(), mainMenuTable().end(),
                                      [&state](const MenuItemRow& r) { return r.command == state.command; });
        ASSERT_NE(row, mainMenuTable().end());
        EXPECT_TRUE(QByteArray(row->caption).contains("(Requires Lisp)")) << row->name;
        EXPECT_TRUE(w->findChild<QAction*>(QString::fromLatin1(row->name))) << row->name;
    }
}

// Save Settings Now writes 25 keys and leaves the window open; Exit writes the same 25 and then
// hides it.
TEST(frmMainMenus, SaveSettingsNowWritesAndExitClosesTheWindowAfterSaving) {
    MainWindowHarness h;
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    h.store.clearLog();
    w->findChild<QAction*>(QStringLiteral("mnuSaveSettingsNow"))->trigger();
    EXPECT_EQ(h.store.writeLog().size(), 25);
    EXPECT_TRUE(w->isVisible());
    h.store.clearLog();
    w->findChild<QAction*>(QStringLiteral("mnuExit"))->trigger();
    EXPECT_EQ(h.store.writeLog().size(), 25);
    EXPECT_FALSE(w->isVisible());
}

// A double space in the script gives a warning box followed by a second box, and the text stays
// exactly as typed.
TEST(frmMainMenus, CheckSyntaxShowsTheWarningsAndChangesNothing) {
    MainWindowHarness h;
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    part<ScriptPanel>(w)->setScriptText(QStringLiteral("ZOOM  E"));
    w->findChild<QAction*>(QStringLiteral("mnuCheckScriptSyntax"))->trigger();
    EXPECT_EQ(h.boxes.titles(),
              (QStringList{QStringLiteral("(Only a Warning - Script will still be created)"),
                           QStringLiteral("Kestrune")}));
    EXPECT_EQ(h.boxes.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(part<ScriptPanel>(w)->scriptText(), QStringLiteral("ZOOM  E"));
}

} // namespace

namespace {

// The settings follow each control as soon as it changes, with no save in between.
TEST(frmMainSettings, PatternsAndModeFollowTheirControlsAsTheyChange) {
    MainWindowHarness h;
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    control<QLineEdit>(w, "tbDWGFilter")->setText(QStringLiteral("*.dxf"));
    control<QLineEdit>(w, "scrFilter")->setText(QStringLiteral("PLOT*"));
    control<QRadioButton>(w, "optAppend")->click();
    EXPECT_EQ(h.controller->settings().text(Key::DWGPattern), QStringLiteral("*.dxf"));
    EXPECT_EQ(h.controller->settings().text(Key::SCRPattern), QStringLiteral("PLOT*"));
    EXPECT_FALSE(h.controller->settings().boolean(Key::EditMode));
}

// Each panel is told what it needs of another's part as that part changes; nothing asks back.
TEST(frmMainPanels, QueueAndScriptChangesReachThePanelsThatDependOnThem) {
    MainWindowHarness h;
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    auto* compile = control<QPushButton>(w, "Command1_Compile");
    auto* script = part<ScriptPanel>(w);

    // The script panel's compile rule knows the queue's count.
    script->setScriptText(QStringLiteral("A"));
    // The script is non-empty but the queue is empty, so compile stays off.
    EXPECT_FALSE(compile->isEnabled());
    h.controller->queue().Append(QStringLiteral("/dwg/A-101.dwg"));
    // The text must change again after the append for the script panel to re-evaluate with a count
    // of one.
    script->setScriptText(QStringLiteral("AB"));
    EXPECT_TRUE(compile->isEnabled());

    // RefreshQueueControls in the queue panel knows whether the script is empty.
    w->refreshQueueControls();
    EXPECT_TRUE(compile->isEnabled());
    script->setScriptText(QString());
    w->refreshQueueControls();
    EXPECT_FALSE(compile->isEnabled());

    // The SAVEAS example knows the first queued drawing, and that the queue went empty.
    control<QLineEdit>(w, "tbPrefix")->setText(QStringLiteral("NEW-"));
    // The example takes the first queued name, puts the prefix in front of it and shows it in
    // upper case.
    EXPECT_EQ(textOf(w, "tbSAVEASExOutput"), QStringLiteral("NEW-A-101.DWG"));
    h.controller->queue().Clear();
    control<QLineEdit>(w, "tbPrefix")->setText(QStringLiteral("OLD-"));
    // Once the queue is empty, the example keeps its last text instead of using the new prefix.
    EXPECT_EQ(textOf(w, "tbSAVEASExOutput"), QStringLiteral("NEW-A-101.DWG"));
}

// Ticking No Save while the pre-user script holds text asks once; Yes empties the block.
TEST(frmMainPanels, NoSaveAsksAboutThePreUserScriptAsTheBlockHoldsItNow) {
    MainWindowHarness h;
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    ASSERT_FALSE(textOf(w, "tbPreUserScript").isEmpty());
    auto* noSave = control<QCheckBox>(w, "chkNoSave");
    h.boxes.queueAnswer(MsgAnswer::Yes);
    noSave->click();
    EXPECT_EQ(h.boxes.titles(), QStringList{QStringLiteral("Hmmm...")});
    EXPECT_TRUE(textOf(w, "tbPreUserScript").isEmpty());
    // Emptied, the block asks nothing any more; typed into again, it asks again.
    noSave->click();
    noSave->click();
    // Unticking and ticking again with an empty block adds no box.
    EXPECT_EQ(h.boxes.titles().size(), 1);
    // Refilling the block makes the next tick ask again; No keeps the text.
    part<SettingsTab>(w)->setBlockText(SettingsTab::Block::PreUserScript, QStringLiteral("ZOOM E"));
    h.boxes.queueAnswer(MsgAnswer::No);
    noSave->click();
    noSave->click();
    EXPECT_EQ(h.boxes.titles().size(), 2);
    EXPECT_EQ(textOf(w, "tbPreUserScript"), QStringLiteral("ZOOM E"));
}

// Ticking chkProjDir points the script list at the selector's folder, here the restored drawings
// folder.
TEST(frmMainPanels, ScriptListFollowsTheRestoredDrawingFolderWhenTicked) {
    // The selector stands in the restored folder from the start and never announces it.
    MainWindowHarness h;
    h.put(kPaths, QStringLiteral("Source"), h.drawingsDir());
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    ASSERT_EQ(part<SelectorPanel>(w)->currentDirectory(), h.drawingsDir());
    control<QCheckBox>(w, "chkProjDir")->click();
    EXPECT_EQ(part<ScriptPanel>(w)->listDirectory(), h.drawingsDir());
}

} // namespace

namespace {

// Values that were read from the store are saved back unchanged until the window moves.
TEST(frmMainExit, StoredPlaceKeepsItsTwipsUntilTheWindowMoves) {
    MainWindowHarness h;
    h.put(kStartup, QStringLiteral("Left"), QStringLiteral("520"));
    h.put(kStartup, QStringLiteral("Width"), QStringLiteral("12500"));
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    w->saveSettings();
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("Left"), {}), QStringLiteral("520"));
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("Width"), {}), QStringLiteral("12500"));
    // The stored height 7290 was raised at start: the window's own height is saved.
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("Height"), {}), QStringLiteral("8910"));
    // A 10 px move makes Left the converted window position instead of the stored 520.
    w->move(w->x() + 10, w->y());
    w->saveSettings();
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("Left"), {}), QString::number(twipsOf(w->x())));
}

} // namespace
