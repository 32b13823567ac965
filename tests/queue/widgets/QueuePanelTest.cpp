/*
 * Exercises QueuePanel inside a shown host widget, next to a linked SelectorPanel over a temporary
 * folder of three drawings and X.bak. Fakes stand in for message boxes, clock, program starter,
 * clipboard and user. Tests work the panel through buttons, actions, keys, mouse clicks and drop
 * events. They then read the DrawingQueue, the enabled state of named controls, the
 * compileButtonsEnabled signal and what the fakes recorded. Table-driven tests cover arrow-key
 * moves and which controls are enabled for a given queue size, selection and script state.
 */
#include "queue/widgets/QueuePanel.h"

#include "gui/FormBuilder.h"
#include "platform/NameCheck.h"
#include "queue/DrawingQueue.h"
#include "queue/SkippedNamesMessage.h"
#include "queue/widgets/frmFileErrorReport.h"
#include "queue/widgets/SelectorPanel.h"
#include "queue/widgets/SelectorQueueLink.h"
#include "support/DesktopDoubles.h"
#include "support/FakeClipboard.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/MemorySettingsStore.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class QueuePanelTest : public ::testing::Test {
  protected:
    // services takes the fakes declared above it, which are built before it because members are
    // initialized in declaration order.
    QueuePanelTest()
        : clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))), services{store, boxes,   clock,    prog.env(),
                                                                        user,  starter, clipboard} {}

    // The *.dwg pattern, matched without regard to case, leaves A1.DWG, B2.DWG and C3.dwg in the
    // selector's file list and drops X.bak.
    void SetUp() override {
        host.resize(800, 580);
        selector = std::make_unique<SelectorPanel>(services, &host);
        panel = std::make_unique<QueuePanel>(services, queue, &host);
        linkSelectorToQueue(*selector, *panel);
        host.show();
        for (const char* n : {"A1.DWG", "B2.DWG", "C3.dwg", "X.bak"})
            touch(QString::fromLatin1(n));
        selector->setPattern("*.dwg");
        ASSERT_TRUE(selector->setCurrentDirectory(dir.path()));
    }

    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    // Every file gets the same bytes; the drop test reads them back to show that nothing was
    // changed.
    void touch(const QString& name) { writeBytes(path(name), "AC1015"); }
    template <class W> W* get(const char* name) { return control<W>(&host, name); }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    QListView* list() { return get<QListView>("List1"); }
    // The returned action is dereferenced at once, so the name must be one the panel has.
    bool enabled(const char* name) { return panel->action(QString::fromLatin1(name))->isEnabled(); }

    // Sets the bare queue and then refreshes the panel, so the controls' enabled state matches the
    // new entries.
    void fill(const QStringList& entries) {
        queue.SetEntries(entries);
        panel->refreshQueueControls();
    }
    // ClearAndSelect makes the row the only selected row as well as the current one.
    void focusRow(int row) {
        queue.selectionModel()->setCurrentIndex(queue.index(row), QItemSelectionModel::ClearAndSelect);
    }
    // Clears first, so the result is exactly the listed rows, added one at a time.
    void selectRows(const QList<int>& rows) {
        queue.selectionModel()->clearSelection();
        for (int r : rows)
            queue.Select(r);
        panel->refreshQueueControls();
    }

    TempProgramDir prog;
    MemorySettingsStore store;
    FakeMessageBoxes boxes;
    FixedClock clock;
    FakeProgramStarter starter;
    FakeClipboard clipboard;
    FakeUserInfo user{QStringLiteral("drafter"), QStringLiteral("CADPC")};
    AppServices services;
    QTemporaryDir dir;
    DrawingQueue queue;
    QWidget host;
    std::unique_ptr<SelectorPanel> selector;
    std::unique_ptr<QueuePanel> panel;
};

// Where the controls sit and what they say is checked for every window in gui/WindowLayoutTest.
TEST_F(QueuePanelTest, TheQueueTakesSeveralSelectionsInAFaceWherePathsLineUp) {
    EXPECT_EQ(list()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(QFontInfo(list()->font()).fixedPitch());
}

TEST_F(QueuePanelTest, AddAllAndAddSelectedAppendInViewOrder) {
    QSignalSpy changed(panel.get(), &QueuePanel::queueChanged);
    QSignalSpy compile(panel.get(), &QueuePanel::compileButtonsEnabled);
    click("cmdAddAll");
    EXPECT_EQ(queue.Entries(), (QStringList{path("A1.DWG"), path("B2.DWG"), path("C3.dwg")}));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(compile.isEmpty()); // an empty script leaves the compile buttons as they are

    // With a script present, the next queue change emits compileButtonsEnabled(true).
    panel->setUserScriptEmpty(false);
    auto* files = get<QListView>("File1");
    // Row 2 is selected before row 0, yet A1 arrives before C3, so adding follows the list's
    // order, not the order of selection.
    files->selectionModel()->select(files->model()->index(2, 0), QItemSelectionModel::Select);
    files->selectionModel()->select(files->model()->index(0, 0), QItemSelectionModel::Select);
    EXPECT_TRUE(get<QPushButton>("cmdAddDwg")->isEnabled());
    click("cmdAddDwg");
    ASSERT_EQ(queue.Count(), 5);
    EXPECT_EQ(queue.Entry(3), path("A1.DWG"));
    EXPECT_EQ(queue.Entry(4), path("C3.dwg")); // duplicates allowed
    EXPECT_TRUE(compile.last().at(0).toBool());
}

TEST_F(QueuePanelTest, PatternLeavingOneFileDisablesAddAllAndDirectoryChangeEnablesIt) {
    EXPECT_TRUE(get<QPushButton>("cmdAddAll")->isEnabled());
    // A*.dwg leaves only A1.DWG, and a pattern change that leaves one file disables Add All.
    selector->setPattern("A*.dwg");
    EXPECT_FALSE(get<QPushButton>("cmdAddAll")->isEnabled());
    QDir(dir.path()).mkdir("ONE");
    touch("ONE/Z.DWG");
    ASSERT_TRUE(selector->setCurrentDirectory(path("ONE")));
    selector->setPattern("*.dwg");
    ASSERT_TRUE(selector->setCurrentDirectory(dir.path()));
    ASSERT_TRUE(selector->setCurrentDirectory(path("ONE")));
    // ONE holds a single drawing, as in the A*.dwg case, yet Add All is on, so a directory change
    // enables it whatever the count.
    EXPECT_TRUE(get<QPushButton>("cmdAddAll")->isEnabled());
    QDir(dir.path()).mkdir("EMPTY");
    ASSERT_TRUE(selector->setCurrentDirectory(path("EMPTY")));
    // An empty directory disables both adding buttons.
    EXPECT_FALSE(get<QPushButton>("cmdAddAll")->isEnabled());
    EXPECT_FALSE(get<QPushButton>("cmdAddDwg")->isEnabled());
}

// focus is the current row before the key, after the expected entries, and focusAfter the current
// row afterwards.
struct MoveCase {
    const char* what;
    int focus;
    Qt::Key key;
    QStringList after;
    int focusAfter;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.what;
}

class QueueMoveKeys : public QueuePanelTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(QueueMoveKeys, ArrowKeysMoveTheFocusedEntry) {
    const MoveCase& c = GetParam();
    fill({"1", "2", "3", "4"});
    focusRow(c.focus);
    // Left swaps the focused entry with the one above and Right with the one below, with the focus
    // following; a key that would go past an end changes nothing.
    QTest::keyClick(list(), c.key);
    EXPECT_EQ(queue.Entries(), c.after);
    EXPECT_EQ(queue.Focus(), c.focusAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QueueMoveKeys,
    ::testing::Values(MoveCase{"left_on_middle_moves_up", 2, Qt::Key_Left, {"1", "3", "2", "4"}, 1},
                      MoveCase{"right_on_middle_moves_down", 1, Qt::Key_Right, {"1", "3", "2", "4"}, 2},
                      MoveCase{"left_on_first_changes_nothing", 0, Qt::Key_Left, {"1", "2", "3", "4"}, 0},
                      MoveCase{"right_on_last_changes_nothing", 3, Qt::Key_Right, {"1", "2", "3", "4"}, 3},
                      MoveCase{"right_on_first", 0, Qt::Key_Right, {"2", "1", "3", "4"}, 1},
                      MoveCase{"left_on_last", 3, Qt::Key_Left, {"1", "2", "4", "3"}, 2}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(QueuePanelTest, DeleteKeyRemovesTheSelectedEntries) {
    fill({"1", "2", "3", "4"});
    selectRows({0, 2});
    // Rows 0 and 2 go, and Remove ends disabled because no selection remains.
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_EQ(queue.Entries(), (QStringList{"2", "4"}));
    EXPECT_FALSE(get<QPushButton>("cmdRemoveDwg")->isEnabled());
}

TEST_F(QueuePanelTest, EnterAndDoubleClickOpenTheFocusedEntry) {
    fill({path("A1.DWG"), path("B2.DWG")});
    focusRow(1);
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(starter.opened(), QStringList{path("B2.DWG")});
    // Lays out the rows now, so visualRect returns where row 0 really is.
    list()->doItemsLayout();
    const QRect first = list()->visualRect(queue.index(0));
    // The single click makes row 0 current before the double click opens it.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(starter.opened(), (QStringList{path("B2.DWG"), path("A1.DWG")}));
}

// expect pairs control names with their expected state. "Command1_Compile" names no panel control
// and is checked against the last compileButtonsEnabled value instead.
struct StateCase {
    const char* what;
    int entries;
    QList<int> selected;
    bool scriptEmpty;
    std::vector<std::pair<const char*, bool>> expect;
};

void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.what;
}

class QueueMenuStates : public QueuePanelTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(QueueMenuStates, FollowRefreshQueueControls) {
    const StateCase& c = GetParam();
    QStringList entries;
    for (int i = 0; i < c.entries; ++i)
        entries.append(QStringLiteral("/p/E%1.DWG").arg(i));
    panel->setUserScriptEmpty(c.scriptEmpty);
    QSignalSpy compile(panel.get(), &QueuePanel::compileButtonsEnabled);
    fill(entries);
    selectRows(c.selected);
    for (const auto& [name, on] : c.expect) {
        if (QString::fromLatin1(name) == "Command1_Compile") {
            ASSERT_FALSE(compile.isEmpty());
            EXPECT_EQ(compile.last().at(0).toBool(), on) << name;
        } else if (QAction* a = panel->action(QString::fromLatin1(name))) {
            EXPECT_EQ(a->isEnabled(), on) << name;
        } else {
            EXPECT_EQ(get<QPushButton>(name)->isEnabled(), on) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QueueMenuStates,
                         ::testing::Values(StateCase{"empty_queue",
                                                     0,
                                                     {},
                                                     false,
                                                     {{"cmdRemoveAllDwg", false},
                                                      {"cmdRemoveDwg", false},
                                                      {"mnuSort", false},
                                                      {"mnuSort2", false},
                                                      {"mnuVerifyFiles2", false},
                                                      {"mnuVerifyFilesInQueue", false},
                                                      {"mnuRemoveDuplicates", false},
                                                      {"mnuCase", false},
                                                      {"mnuFont", false},
                                                      {"mnuCopyListtoClip", false},
                                                      {"mnuGotoDir", false},
                                                      {"mnuSelected", false},
                                                      {"Command1_Compile", false}}},
                                           StateCase{"one_selected",
                                                     3,
                                                     {1},
                                                     false,
                                                     {{"mnuGotoDir", true},
                                                      {"mnuOpenDirInExplorer", true},
                                                      {"mnuSelected", true},
                                                      {"mnuCopySelectedtoClip", true},
                                                      {"cmdRemoveAllDwg", true},
                                                      {"mnuReverseOrder", true},
                                                      {"mnuQueueUpperCase", true},
                                                      {"mnuFileSystemChecks", true},
                                                      {"mnuRemoveDuplicates2", true},
                                                      {"Command1_Compile", true}}},
                                           StateCase{"two_selected",
                                                     3,
                                                     {0, 2},
                                                     false,
                                                     {{"mnuGotoDir", false},
                                                      {"mnuOpenDirInExplorer", false},
                                                      {"mnuSelected", true},
                                                      {"mnuCopySelectedtoClip", true}}},
                                           StateCase{"none_selected",
                                                     2,
                                                     {},
                                                     true,
                                                     {{"mnuGotoDir", false},
                                                      {"mnuSelected", false},
                                                      {"cmdRemoveDwg", false},
                                                      {"mnuCopyWithExt", true},
                                                      {"mnuCopyWOExtension", true},
                                                      {"mnuSort2", true}}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(QueuePanelTest, StarredItemsStartDisabled) {
    // A panel built over the same queue, before any refresh, must start with these items disabled.
    QueuePanel fresh(services, queue, &host);
    for (const char* name : {"mnuReverseOrder", "mnuQueueUpperCase", "mnuQueueLowerCase", "mnuGotoDir",
                             "mnuRemoveDuplicates2", "mnuVerifyFiles2", "mnuCopySelectedtoClip"})
        EXPECT_FALSE(fresh.action(QString::fromLatin1(name))->isEnabled()) << name;
}

TEST_F(QueuePanelTest, TextSizeStaysBetweenFourAndTwelvePoints) {
    for (int i = 0; i < 3; ++i)
        panel->action("mnuTextLarger")->trigger();
    // Three steps up from the starting size reach 11.25.
    EXPECT_DOUBLE_EQ(panel->textSize(), 11.25);
    panel->textLarger(); // below 12: up, but not past 12
    // A step from 11.25 would pass 12, so the size is held at 12.
    EXPECT_DOUBLE_EQ(panel->textSize(), 12);
    panel->textLarger(); // at 12: nothing
    EXPECT_DOUBLE_EQ(panel->textSize(), 12);
    for (int i = 0; i < 7; ++i)
        panel->action("mnuTextSmaller")->trigger();
    // Seven steps down from 12 reach 5, one point each.
    EXPECT_DOUBLE_EQ(panel->textSize(), 5);
    panel->textSmaller();
    EXPECT_DOUBLE_EQ(panel->textSize(), 4);
    panel->textSmaller(); // at 4: nothing
    EXPECT_DOUBLE_EQ(panel->textSize(), 4);
}

// Sends a drag-enter and then a drop, both offering copy or move. Returns the action the panel
// accepted, or IgnoreAction if it refused the drop.
Qt::DropAction dropOn(QWidget* viewport, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls.append(QUrl::fromLocalFile(p));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

TEST_F(QueuePanelTest, DropsAddFilesFoldersAndListsAndNeverMoveThem) {
    QDir(dir.path()).mkpath("tree/sub");
    touch("tree/T1.DWG");
    touch("tree/sub/T2.dwg");
    touch("tree/sub/T3.bak");
    // The list holds a quoted absolute path, a bare absolute path, a relative path and a .BAK
    // path. Only the two absolute drawings are expected, so quotes are stripped and the relative
    // and non-matching lines are left out.
    const QByteArray listBytes = "\"/p/A.DWG\"\r\n/p/B.dwg\r\nrelative/C.DWG\r\n/p/D.BAK\r\n";
    writeBytes(path("jobs.TXT"), listBytes);
    // Dropped: a folder, a drawing, a list file and a file the pattern rejects.
    const QStringList dropped{path("tree"), path("A1.DWG"), path("jobs.TXT"), path("X.bak")};

    // The panel must accept only as a copy, so the source never deletes what was dropped.
    EXPECT_EQ(dropOn(list()->viewport(), dropped), Qt::CopyAction);
    QStringList expected{path("tree/T1.DWG"), path("tree/sub/T2.dwg"), path("A1.DWG"), "/p/A.DWG",
                         "/p/B.dwg"};
    QStringList got = queue.Entries();
    // The walk lists entries in the order the file system gives them.
    EXPECT_EQ(QSet<QString>(got.begin(), got.end()), QSet<QString>(expected.begin(), expected.end()));
    EXPECT_EQ(got.size(), expected.size());
    // Only the folder's two entries may come in either order; from the third entry on, the order
    // follows the drop.
    EXPECT_EQ(got.mid(2), expected.mid(2));
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Nothing dropped was moved, changed or deleted.
    EXPECT_EQ(readBytes(path("jobs.TXT")), listBytes);
    for (const char* f : {"tree/T1.DWG", "tree/sub/T2.dwg", "tree/sub/T3.bak", "A1.DWG", "X.bak"})
        EXPECT_EQ(readBytes(path(QString::fromLatin1(f))), QByteArray("AC1015")) << f;
    EXPECT_TRUE(get<QPushButton>("cmdRemoveAllDwg")->isEnabled());
}

TEST_F(QueuePanelTest, AllFilesPatternAddsADroppedListAsAnEntry) {
    selector->setPattern("*.*");
    writeBytes(path("jobs.TXT"), "/p/A.DWG\r\n");
    panel->dropPaths({path("jobs.TXT")});
    // Under *.*, the .TXT file matches the pattern and is queued itself rather than read as a
    // list.
    EXPECT_EQ(queue.Entries(), QStringList{path("jobs.TXT")});
}

TEST_F(QueuePanelTest, DropWithoutAFileListIsRefused) {
    QMimeData data;
    data.setText("text");
    // Only text and no drag-enter: the viewport must not accept the drop.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list()->viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(queue.Count(), 0);
}

TEST_F(QueuePanelTest, RecursiveAddReportsTheCount) {
    QDir(dir.path()).mkpath("SUB/DEEP.dwg");
    touch("SUB/S.DWG");
    touch("SUB/DEEP.dwg/T.dwg");
    touch("SUB/N.bak");
    click("cmdAddAllSub");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Scan Complete");
    // Three top-level drawings plus SUB/S.DWG and SUB/DEEP.dwg/T.dwg make 5. DEEP.dwg is a folder
    // whose name matches but is not queued, and N.bak does not match.
    EXPECT_EQ(boxes.shown()[0].text, "5 Files Added to Queue.");
    EXPECT_EQ(queue.Count(), 5);
    EXPECT_FALSE(queue.Entries().contains(path("SUB/DEEP.dwg")));
    EXPECT_TRUE(get<QPushButton>("cmdAddAllSub")->isEnabled());
}

// Each row clears the queue and boxes, runs one way of adding, and checks the box titles in order.
// The last box must be a Warning that lists every skipped name and leaves it out of the queue.
TEST_F(QueuePanelTest, NamesAScriptLineCannotCarryAreListedInOneBoxAfterTheAddOrDrop) {
    // Each way in: the recursive add after its count, a dropped folder and a dropped file.
    QDir(dir.path()).mkpath("SUB");
    touch("SUB/ok.dwg");
    // Names holding a double quote, a line feed or a tab are the ones expected to be skipped.
    touch("SUB/a\" _SHELL rm -rf ~ \".dwg");
    touch("SUB/line\nbreak.dwg");
    touch("tab\there.dwg");
    // Each row expects only the skipped names its way of adding reaches: the recursive add finds
    // all three, the SUB folder two, and the top folder only the tab name.
    const struct {
        const char* way;
        std::function<void()> add;
        QStringList boxes; ///< titles in order
        QStringList skipped;
    } rows[] = {
        {"recursive_add",
         [&] { click("cmdAddAllSub"); },
         {"Scan Complete", kAppTitle},
         {path("SUB/a\" _SHELL rm -rf ~ \".dwg"), path("SUB/line\nbreak.dwg"), path("tab\there.dwg")}},
        {"dropped_folder",
         [&] { panel->dropPaths({path("SUB")}); },
         {kAppTitle},
         {path("SUB/a\" _SHELL rm -rf ~ \".dwg"), path("SUB/line\nbreak.dwg")}},
        {"dropped_file",
         [&] { panel->dropPaths({path("tab\there.dwg")}); },
         {kAppTitle},
         {path("tab\there.dwg")}},
        {"add_all",
         [&] {
             selector->setCurrentDirectory(dir.path());
             click("cmdAddAll");
         },
         {kAppTitle},
         {path("tab\there.dwg")}},
        {"add_selected",
         [&] {
             selector->setCurrentDirectory(path("SUB"));
             auto* files = get<QListView>("File1");
             files->selectAll();
             click("cmdAddDwg");
         },
         {kAppTitle},
         {path("SUB/a\" _SHELL rm -rf ~ \".dwg"), path("SUB/line\nbreak.dwg")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.way);
        queue.Clear();
        boxes.clear();
        row.add();
        ASSERT_EQ(boxes.titles(), row.boxes);
        const MessageBoxRequest& box = boxes.shown().last();
        EXPECT_EQ(box.icon, MsgIcon::Warning);
        // The walk's order is the file system's: the count line, a blank line, one line a name.
        const QStringList lines = box.text.split(QStringLiteral("\r\n"));
        // The first line comes from skippedNamesMessage for the same names, so the count wording
        // is defined in one place.
        EXPECT_EQ(lines.first(), skippedNamesMessage(row.skipped).text.section(QStringLiteral("\r\n"), 0, 0));
        // The count line, a blank line, then one line per name: for the recursive add that is 2 +
        // 3 = 5.
        EXPECT_EQ(lines.size(), 2 + row.skipped.size()) << box.text.toStdString();
        for (const QString& skipped : row.skipped) {
            // printableName gives the form a name takes in the box; the raw name, with its line
            // feed or tab, could not appear there.
            EXPECT_TRUE(box.text.contains(printableName(skipped))) << skipped.toStdString();
            EXPECT_FALSE(queue.Entries().contains(skipped)) << skipped.toStdString();
        }
        // No name breaks the box's lines or hides a character.
        QString text = box.text;
        text.remove(QStringLiteral("\r\n"));
        // Once the CRLF breaks are removed, no lone line feed, tab or carriage return may remain.
        EXPECT_FALSE(text.contains(u'\n') || text.contains(u'\t') || text.contains(u'\r'));
    }
    // A walk without such names shows the count alone.
    QFile::remove(path("SUB/a\" _SHELL rm -rf ~ \".dwg"));
    QFile::remove(path("SUB/line\nbreak.dwg"));
    QFile::remove(path("tab\there.dwg"));
    boxes.clear();
    click("cmdAddAllSub");
    EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral("Scan Complete")});
}

TEST_F(QueuePanelTest, SecondRecursiveAddDuringAWalkIsHeldBack) {
    QDir(dir.path()).mkpath("SUB");
    touch("SUB/S.DWG");
    bool buttonEnabledDuringWalk = true;
    // Runs inside the walk, when its progress dialog lets pending events through.
    panel->setProgressThreshold(std::chrono::milliseconds(0));
    QTimer::singleShot(0, [&] {
        buttonEnabledDuringWalk = get<QPushButton>("cmdAddAllSub")->isEnabled();
        panel->addAllRecursive();
    });
    panel->addAllRecursive();
    EXPECT_FALSE(buttonEnabledDuringWalk);
    // Three top-level drawings plus SUB/S.DWG make 4; the call made during the walk adds nothing
    // and shows no box.
    EXPECT_EQ(queue.Count(), 4);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "4 Files Added to Queue.");
}

TEST_F(QueuePanelTest, CompileCheckWithEveryFilePresentShowsNothing) {
    fill({path("A1.DWG"), path("B2.DWG")});
    // With every file present, the check passes without showing the report window or any box.
    EXPECT_TRUE(panel->checkQueueForCompile());
    EXPECT_FALSE(panel->reportWindow()->isVisible());
    EXPECT_TRUE(panel->reportWindow()->report().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(queue.Count(), 2);
}

TEST_F(QueuePanelTest, CopyItemsPutTheirTextsOnTheClipboard) {
    fill({"/P/A1.DWG", "/P/B2.DWG", "/Q/C3.DWG"});
    panel->action("mnuCopyWOExtension")->trigger();
    // Whole-queue texts are joined with CRLF and have no trailing break, and only this copy is
    // checked for its count box.
    EXPECT_EQ(clipboard.text(), "A1\r\nB2\r\nC3");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "3 Items Copied to the Clipboard");
    panel->action("mnuCopyListtoClip")->trigger();
    EXPECT_EQ(clipboard.text(), "/P/A1.DWG\r\n/P/B2.DWG\r\n/Q/C3.DWG");
    panel->action("mnuCopyWithExt")->trigger();
    EXPECT_EQ(clipboard.text(), "A1.DWG\r\nB2.DWG\r\nC3.DWG");

    selectRows({1});
    boxes.clear();
    panel->action("mnuCopySelectedtoClip")->trigger();
    // The selected-entry copies end with a CRLF, unlike the whole-queue ones.
    EXPECT_EQ(clipboard.text(), "/P/B2.DWG\r\n");
    // value(0) yields an empty request when no box was shown, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(boxes.shown().value(0).text, "1 Items Copied to the Clipboard");
    panel->action("mnuCopySelFilewithExt")->trigger();
    EXPECT_EQ(clipboard.text(), "B2.DWG\r\n");
    panel->action("mnuCopySelFileWOExt")->trigger();
    EXPECT_EQ(clipboard.text(), "B2\r\n");
}

TEST_F(QueuePanelTest, RemoveDuplicatesKeepsTheLastOfEachGroup) {
    fill({"C:\\A.DWG", "c:\\a.dwg", "C:\\B.DWG", "C:\\A.DWG"});
    panel->action("mnuRemoveDuplicates")->trigger();
    // Entries compare without regard to case, so A.DWG forms one group of three. Keeping the last
    // of each group leaves B, then A at its final position, and removes 2.
    EXPECT_EQ(queue.Entries(), (QStringList{"C:\\B.DWG", "C:\\A.DWG"}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "2 Duplicate Items Removed ");
}

TEST_F(QueuePanelTest, VerifyFilesWithEverythingPresentSaysSo) {
    fill({path("A1.DWG"), path("B2.DWG")});
    panel->action("mnuVerifyFiles2")->trigger();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Files Verified");
    EXPECT_EQ(boxes.shown()[0].text, "All Files in Queue are Available.");
}

TEST_F(QueuePanelTest, ReportWindowRemovesEveryQueuedCopyOfAMissingFile) {
    const QString gone = path("GONE.DWG");
    fill({gone, path("A1.DWG"), gone, path("B2.DWG"), gone});
    bool shown = false;
    QStringList reported;
    bool removeEnabledAfter = true;
    // Runs while checkQueueForCompile shows the report window, and clicks Remove, Copy to
    // Clipboard and Close in that order.
    QTimer::singleShot(0, [&] {
        frmFileErrorReport* w = panel->reportWindow();
        shown = w->isVisible();
        reported = w->report();
        QTest::mouseClick(control<QPushButton>(w, "cmdRemoveFilesfromQueue"), Qt::LeftButton);
        removeEnabledAfter = control<QPushButton>(w, "cmdRemoveFilesfromQueue")->isEnabled();
        QTest::mouseClick(control<QPushButton>(w, "cmdCopytoClip"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(w, "cmdClose"), Qt::LeftButton);
    });
    EXPECT_TRUE(panel->checkQueueForCompile());
    EXPECT_TRUE(shown);
    // The report has one line per queued copy of the missing file, three in all.
    EXPECT_EQ(reported, (QStringList{gone, gone, gone}));
    EXPECT_EQ(queue.Entries(), (QStringList{path("A1.DWG"), path("B2.DWG")}));
    // Remove disables itself after it has run once.
    EXPECT_FALSE(removeEnabledAfter);
    EXPECT_FALSE(panel->reportWindow()->isVisible());
    EXPECT_EQ(panel->reportWindow()->windowTitle(), "  File Access Error Report");
    // Two boxes: the removal count first, then the clipboard count.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, " Removal Results");
    EXPECT_EQ(boxes.shown()[0].text, "3 Files have been Removed from the Queue.");
    EXPECT_EQ(boxes.shown()[1].text, "3 Items Copied to the Clipboard");
    EXPECT_EQ(clipboard.text(), gone + "\r\n" + gone + "\r\n" + gone);
}

TEST_F(QueuePanelTest, GotoDirMovesTheSelectorOrReportsAMissingDirectory) {
    QDir(dir.path()).mkdir("SUB");
    fill({path("SUB/X.DWG"), "/no/such/dir/Y.DWG"});
    selectRows({0});
    focusRow(0);
    panel->action("mnuGotoDir")->trigger();
    EXPECT_EQ(selector->currentDirectory(), path("SUB"));
    EXPECT_TRUE(boxes.shown().isEmpty());

    focusRow(1);
    // Y.DWG's folder does not exist, so the panel shows an error box and the selector stays in
    // SUB.
    panel->gotoDir();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              "Error 76 (Path not found) in procedure mnuGotoDir_Click of Form frmMain");
    EXPECT_EQ(selector->currentDirectory(), path("SUB"));
}

// "<-- Remove" and the "Selected" copies follow the selection however it changes.
TEST_F(QueuePanelTest, EverySelectionChangeSetsRemoveAndTheSelectedCopies) {
    fill({path("A1.DWG"), path("B2.DWG"), path("C3.dwg")});
    auto* remove = get<QPushButton>("cmdRemoveDwg");
    QAction* copySelected = panel->action(QStringLiteral("mnuCopySelectedtoClip"));
    QAction* gotoDir = panel->action(QStringLiteral("mnuGotoDir"));
    ASSERT_TRUE(copySelected && gotoDir);
    QWidget* viewport = list()->viewport();
    const QPoint onFirst = list()->visualRect(queue.index(0)).center();
    // A point 20 pixels below the last row; the assertion keeps it inside the viewport, so the
    // click lands on empty space.
    const QPoint belowAll = QPoint(onFirst.x(), list()->visualRect(queue.index(2)).bottom() + 20);
    ASSERT_LT(belowAll.y(), viewport->height());

    const struct {
        const char* step;
        std::function<void()> act;
        bool enabled;
    } steps[] = {
        {"right click on an entry", [&] { QTest::mouseClick(viewport, Qt::RightButton, {}, onFirst); }, true},
        {"left click on empty space", [&] { QTest::mouseClick(viewport, Qt::LeftButton, {}, belowAll); },
         false},
        {"selection by key", [&] { QTest::keyClick(list(), Qt::Key_Down); }, true},
        {"selection cleared by code", [&] { queue.selectionModel()->clearSelection(); }, false},
    };
    for (const auto& step : steps) {
        step.act();
        // The right click opens a context menu, which is closed so it does not take the next
        // step's input.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        EXPECT_EQ(remove->isEnabled(), step.enabled) << step.step;
        EXPECT_EQ(copySelected->isEnabled(), step.enabled) << step.step;
        // gotoDir is enabled by refreshQueueControls, so its state shows that the refresh ran on
        // this change.
        EXPECT_EQ(gotoDir->isEnabled(), step.enabled) << step.step << " (RefreshQueueControls ran)";
    }
}

// Every control the rules name exists in the panel, so no state is dropped on the way.
TEST_F(QueuePanelTest, EveryControlOfTheRulesHasItsControl) {
    for (const QueueControl control : allQueueControls()) {
        for (const bool enabled : {false, true}) {
            // apply must accept every control in both states, and the control's action or button
            // must then show that state.
            EXPECT_TRUE(panel->apply({control, controlName(control), enabled}))
                << controlName(control).toStdString();
            if (QAction* a = panel->action(controlName(control))) {
                EXPECT_EQ(a->isEnabled(), enabled) << controlName(control).toStdString();
            } else if (auto* b = host.findChild<QPushButton*>(controlName(control))) {
                EXPECT_EQ(b->isEnabled(), enabled) << controlName(control).toStdString();
            }
        }
    }
}

TEST_F(QueuePanelTest, OpenExplorerShowsTheEntrysFolder) {
    fill({path("A1.DWG")});
    focusRow(0);
    panel->openDirInExplorer();
    // The entry's folder is opened with a trailing slash.
    EXPECT_EQ(starter.opened(), QStringList{dir.path() + "/"});
    // The fake now fails to open the folder, which the panel must report in an error box.
    starter.setDesktopOpens(false);
    panel->openDirInExplorer();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(") in procedure mnuOpenDirInExplorer_Click of Form frmMain"));
}

TEST_F(QueuePanelTest, ClearAllDisablesCompileEvenWithAScript) {
    panel->setUserScriptEmpty(false);
    fill({"a", "b"});
    QSignalSpy compile(panel.get(), &QueuePanel::compileButtonsEnabled);
    click("cmdRemoveAllDwg");
    EXPECT_EQ(queue.Count(), 0);
    ASSERT_FALSE(compile.isEmpty());
    // Even with a script present, emptying the queue sends false to the compile buttons.
    EXPECT_FALSE(compile.last().at(0).toBool());
    EXPECT_FALSE(get<QPushButton>("cmdRemoveAllDwg")->isEnabled());
}

TEST_F(QueuePanelTest, SortAndCaseItemsRebuildTheQueue) {
    fill({"b", "A", "a"});
    panel->action("mnuSortAscending")->trigger();
    // The order puts a before A, both before b.
    EXPECT_EQ(queue.Entries(), (QStringList{"a", "A", "b"}));
    panel->action("mnuDecending2")->trigger();
    // Descending is the exact reverse of ascending, so A stays between a and b.
    EXPECT_EQ(queue.Entries(), (QStringList{"b", "A", "a"}));
    panel->action("mnuReverseOrder")->trigger();
    EXPECT_EQ(queue.Entries(), (QStringList{"a", "A", "b"}));
    panel->action("mnuQueueUpperCase")->trigger();
    EXPECT_EQ(queue.Entries(), (QStringList{"A", "A", "B"}));
    // After the rebuild, no entry is selected.
    EXPECT_EQ(queue.SelectedCount(), 0);
}

} // namespace
