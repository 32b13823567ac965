/*
 * Drives a SelectorPanel inside a plain host window and checks it from the outside: pattern
 * matching in the file view, directory and drive changes, the tree's highlight and hidden folders,
 * drops on the tree, keys and buttons, and the outcomes of goTo. Each test gets a new panel over a
 * temporary folder that holds a fixed mix of files and one folder whose name ends in .dwg. The
 * doubles from the support headers record every box shown and every path opened. Controls are
 * found by object name through control<W>, so the tests depend on the names the panel gives its
 * controls.
 */
#include "queue/widgets/SelectorPanel.h"

#include "gui/FormBuilder.h"
#include "support/DesktopDoubles.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/MemorySettingsStore.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class SelectorPanelTest : public ::testing::Test {
  protected:
    // Members are initialised in declaration order, so services comes after store, boxes, clock,
    // prog, starter and desktop, whose references and values it takes; moving services above them
    // would hand it unbuilt objects.
    SelectorPanelTest()
        : clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
          services{store, boxes, clock, prog.env(), desktop.user, starter, desktop.clipboard} {}

    void SetUp() override {
        // The host is given a size and shown so that its child controls have geometry; the frame
        // click later aims at a point inside the group box.
        host.resize(200, 600);
        // The panel is made before the sample files are written, so each test that needs them
        // listed first moves the panel to the drawings folder.
        panel = std::make_unique<SelectorPanel>(services, &host);
        host.show();
        // The extensions mix letter case (A.DWG, b.dwg, d.Dwg). There is one other extension, one
        // text file and one name with no dot, so the pattern table can tell case-blind matching
        // apart and separate "*.*" from "*".
        for (const char* n : {"A.DWG", "b.dwg", "c.bak", "d.Dwg", "notes.txt", "noext"})
            touch(QString::fromLatin1(n));
        // A folder whose name matches *.dwg: no pattern case lists it, so folders are kept out of
        // the file view, and the tree tests use it as a subfolder to move into.
        QDir(drawings.path()).mkdir(QStringLiteral("SUB.dwg"));
    }

    // Each sample file holds one byte, since only names matter; the name may hold a slash to write
    // into a subfolder, as SUB.dwg/E.DWG does.
    void touch(const QString& name) { writeBytes(drawings.path() + u'/' + name, "x"); }
    template <class W> W* get(const char* name) { return control<W>(&host, name); }
    // qobject_cast gives null if the tree's model is not a QFileSystemModel; the tree tests rely
    // on it being one.
    QFileSystemModel* treeModel() { return qobject_cast<QFileSystemModel*>(get<QTreeView>("Dir1")->model()); }

    /// Opens the drawings folder in the tree: the model reads a folder's children only once
    /// it is opened.
    QModelIndex expandDrawings() {
        // The index is used below as the parent when counting the drawings folder's rows.
        const QModelIndex top = treeModel()->index(drawings.path());
        get<QTreeView>("Dir1")->expand(top);
        return top;
    }

    // A drop of local paths (or of plain text when paths is empty) on the directory tree.
    Qt::DropAction dropOnTree(const QStringList& paths) {
        // The mime data is on the stack and must outlive both events, which hold a pointer to it.
        QMimeData data;
        // With no paths the data carries text and no URLs, a drop the tests expect to be ignored.
        if (paths.isEmpty()) {
            data.setText(QStringLiteral("not a file list"));
        } else {
            QList<QUrl> urls;
            for (const QString& p : paths)
                urls.append(QUrl::fromLocalFile(p));
            data.setUrls(urls);
        }
        QWidget* viewport = get<QTreeView>("Dir1")->viewport();
        const QPointF at(10, 10);
        // The enter is sent before the drop, in the order a real drag produces; both offer copy
        // and move, and the panel chooses which to take.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        // An ignored drop is reported as IgnoreAction whatever dropAction holds, so each outcome
        // maps to one value.
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }

    TempProgramDir prog;
    MemorySettingsStore store;
    FakeMessageBoxes boxes;
    FixedClock clock;
    FakeProgramStarter starter;
    DesktopDoubles desktop;
    AppServices services;
    // Deleted with its contents when the test ends; its path has no trailing slash, and the
    // expected strings add "/" themselves.
    QTemporaryDir drawings;
    QWidget host;
    // Declared after host, so the panel is destroyed before the host.
    std::unique_ptr<SelectorPanel> panel;
};

// Where the controls sit and what they say is checked for every window in gui/WindowLayoutTest.
TEST_F(SelectorPanelTest, StartsShowingEveryFileWithTheRootFirstInTheDriveList) {
    EXPECT_EQ(get<QLineEdit>("tbDWGFilter")->text(), "*.*");
    // value(0) gives an empty string instead of failing when the drive list is empty.
    EXPECT_EQ(panel->drives().value(0), "/");
}

// One row of the pattern table: the pattern set and the names expected in the file view, in
// alphabetical order.
struct PatternCase {
    const char* pattern;
    QStringList files;
};

TEST_F(SelectorPanelTest, FileViewMatchesThePatternWithoutRegardToCase) {
    ASSERT_TRUE(panel->setCurrentDirectory(drawings.path()));
    // "?.dwg" matches only one-character stems, and all three .dwg stems are one letter. "[ab]*"
    // takes A.DWG because case is ignored. "*.*" drops noext for lack of a dot while "*" keeps it,
    // and SUB.dwg never appears.
    const PatternCase cases[] = {
        {"*.dwg", {"A.DWG", "b.dwg", "d.Dwg"}},
        {"*.DWG", {"A.DWG", "b.dwg", "d.Dwg"}},
        {"?.dwg", {"A.DWG", "b.dwg", "d.Dwg"}},
        {"[ab]*", {"A.DWG", "b.dwg"}},
        {"*.*", {"A.DWG", "b.dwg", "c.bak", "d.Dwg", "notes.txt"}},
        {"*", {"A.DWG", "b.dwg", "c.bak", "d.Dwg", "noext", "notes.txt"}},
        {"*.xyz", {}},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        panel->setPattern(QString::fromLatin1(c.pattern));
        EXPECT_EQ(panel->filesInView(), c.files);
    }
}

TEST_F(SelectorPanelTest, PatternChangeRunsOnlyWhenTheTextChanges) {
    QSignalSpy changed(panel.get(), &SelectorPanel::patternChanged);
    panel->setPattern("*.dwg");
    // The second call with the same text must not emit again.
    panel->setPattern("*.dwg");
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(panel->pattern(), "*.dwg");
    // Typing in the edit also emits patternChanged, carrying the edited text: "*.dwg" less its
    // last character is "*.dw".
    QTest::keyClick(get<QLineEdit>("tbDWGFilter"), Qt::Key_Backspace);
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.last().at(0).toString(), "*.dw");
}

TEST_F(SelectorPanelTest, MissingDirectoryIsRefusedAndNothingChanges) {
    ASSERT_TRUE(panel->setCurrentDirectory(drawings.path()));
    QSignalSpy moved(panel.get(), &SelectorPanel::directoryChanged);
    // A missing folder, a path to a file and an empty path are each refused, and each leaves the
    // current directory, the file view and the signal untouched.
    EXPECT_FALSE(panel->setCurrentDirectory(drawings.path() + "/gone"));
    EXPECT_FALSE(panel->setCurrentDirectory(drawings.path() + "/A.DWG"));
    EXPECT_FALSE(panel->setCurrentDirectory(""));
    EXPECT_EQ(panel->currentDirectory(), drawings.path());
    EXPECT_TRUE(moved.isEmpty());
    // The file view's directory ends in a slash although currentDirectory does not.
    EXPECT_EQ(panel->fileViewDirectory(), drawings.path() + "/");
}

TEST_F(SelectorPanelTest, DriveThatDoesNotRespondFallsBackToRoot) {
    const QString dead = drawings.path() + "/unmounted";
    // Three drives: the root, the drawings folder and a path under it that was never created,
    // which must count as a drive that does not respond.
    panel->setDrives({"/", drawings.path(), dead});
    ASSERT_TRUE(panel->setCurrentDirectory(drawings.path() + "/SUB.dwg"));
    // Moving into a subfolder selects the drive that contains it, the drawings folder rather than
    // the root.
    EXPECT_EQ(panel->currentDrive(), drawings.path());

    auto* drive = get<QComboBox>("Drive1");
    // Emitting activated stands for the user choosing entry 2, the path that does not exist.
    emit drive->activated(2);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Kestrune Alert");
    EXPECT_EQ(boxes.shown()[0].text, "That Drive is not responding...\rPlease select another drive!");
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::Ok);
    // After the box both the drive and the directory fall back to the root.
    EXPECT_EQ(panel->currentDrive(), "/");
    EXPECT_EQ(panel->currentDirectory(), "/");

    boxes.clear();
    // Choosing the drawings drive shows no box and moves to that drive's own folder.
    emit drive->activated(1);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(panel->currentDirectory(), drawings.path());
    EXPECT_EQ(panel->currentDrive(), drawings.path());
}

TEST_F(SelectorPanelTest, TreeSelectionMovesTheFileView) {
    // The pattern is set before the move, so the listing after the tree move is already filtered
    // on *.dwg.
    panel->setPattern("*.dwg");
    ASSERT_TRUE(panel->setCurrentDirectory(drawings.path()));
    // Written after the drawings folder was listed and before the tree moves into SUB.dwg; it
    // appears only if that move lists the subfolder.
    touch("SUB.dwg/E.DWG");
    QSignalSpy moved(panel.get(), &SelectorPanel::directoryChanged);
    // Setting the tree's current index alone moves the panel: one directoryChanged, and the file
    // view shows the subfolder.
    get<QTreeView>("Dir1")->setCurrentIndex(treeModel()->index(drawings.path() + "/SUB.dwg"));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(panel->currentDirectory(), drawings.path() + "/SUB.dwg");
    EXPECT_EQ(panel->filesInView(), QStringList{"E.DWG"});
}

// The tree lists dot-folders only when asked (or when the current folder is inside one), and
// always highlights the folder the file view shows.
TEST_F(SelectorPanelTest, TreeHidesDotFoldersAndHighlightsTheShownFolder) {
    // A dot-folder with a child, so the current directory can sit two levels inside a hidden
    // folder.
    QDir(drawings.path()).mkpath(QStringLiteral(".cache/deep"));
    auto* model = treeModel();
    ASSERT_TRUE(panel->setCurrentDirectory(drawings.path()));
    const QModelIndex top = expandDrawings();
    // Names of the drawings folder's children as the model lists them now; called again on each
    // poll because QFileSystemModel fills in its rows in the background.
    auto childNames = [&] {
        QStringList names;
        for (int r = 0; r < model->rowCount(top); ++r)
            names << model->index(r, 0, top).data().toString();
        return names;
    };
    // Waiting for SUB.dwg proves the folder has been read, so a missing .cache afterwards means
    // hidden, not yet unread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return childNames().contains(QStringLiteral("SUB.dwg")); }, 5000));
    EXPECT_FALSE(panel->hiddenFoldersShown());
    EXPECT_FALSE(childNames().contains(QStringLiteral(".cache")));
    EXPECT_EQ(panel->treeFolder(), drawings.path());

    // Moving inside a dot-folder turns hidden folders on without a separate call.
    ASSERT_TRUE(panel->setCurrentDirectory(drawings.path() + QStringLiteral("/.cache/deep")));
    EXPECT_TRUE(panel->hiddenFoldersShown());
    // The model reads the newly listed dot-folders on its own; the highlight follows then.
    const QString deep = drawings.path() + QStringLiteral("/.cache/deep");
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->treeFolder() == deep; }, 5000))
        << panel->treeFolder().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return childNames().contains(QStringLiteral(".cache")); }, 5000));

    // Hidden folders are switched off again; the move into SUB.dwg must then be highlighted at
    // once, with no wait.
    panel->setHiddenFoldersShown(false);
    ASSERT_TRUE(panel->setCurrentDirectory(drawings.path() + QStringLiteral("/SUB.dwg")));
    EXPECT_EQ(panel->treeFolder(), panel->currentDirectory());
    EXPECT_EQ(panel->currentDirectory(), drawings.path() + QStringLiteral("/SUB.dwg"));
}

// Another program writing to a folder on the way keeps the model busy without end; the
// highlight must still come back to the shown folder meanwhile.
TEST_F(SelectorPanelTest, HighlightComesBackWhileAFolderOnTheWayKeepsChanging) {
    QDir(drawings.path()).mkpath(QStringLiteral(".cache/deep"));
    ASSERT_TRUE(panel->setCurrentDirectory(drawings.path()));
    const QModelIndex top = expandDrawings();
    // The folder must have been read once before the churn starts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return treeModel()->rowCount(top) > 0; }, 5000));
    int made = 0;
    QTimer churn;
    // Each tick removes the previous busy folder and makes the next, so the drawings folder keeps
    // changing under the model; on the first tick rmdir finds no busy0 and just returns false.
    QObject::connect(&churn, &QTimer::timeout, [&] {
        QDir(drawings.path()).rmdir(QStringLiteral("busy%1").arg(made));
        QDir(drawings.path()).mkdir(QStringLiteral("busy%1").arg(++made));
    });
    churn.start(2);
    const QString deep = drawings.path() + QStringLiteral("/.cache/deep");
    // The move is made while the churn is already running, so the highlight has to settle during
    // the model's re-reads.
    ASSERT_TRUE(panel->setCurrentDirectory(deep));
    // Long enough for the model to have re-read the folder many times.
    EXPECT_TRUE(QTest::qWaitFor([&] { return made > 50 && panel->treeFolder() == deep; }, 10000))
        << made << " " << panel->treeFolder().toStdString();
}

TEST_F(SelectorPanelTest, FolderDropOnTheTreeMovesToTheFirstFolderOnly) {
    // Two more folders, so one drop can carry several folders.
    QDir(drawings.path()).mkdir("P");
    QDir(drawings.path()).mkdir("Q");
    ASSERT_TRUE(panel->setCurrentDirectory(drawings.path()));
    QSignalSpy handled(panel.get(), &SelectorPanel::dropHandled);

    // A file alone is accepted as a copy and reported through dropHandled, but the directory stays
    // where it was.
    EXPECT_EQ(dropOnTree({drawings.path() + "/A.DWG"}), Qt::CopyAction);
    EXPECT_EQ(panel->currentDirectory(), drawings.path());
    EXPECT_EQ(handled.size(), 1);

    // Text with no URLs is ignored and not reported.
    EXPECT_EQ(dropOnTree({}), Qt::IgnoreAction);
    EXPECT_EQ(handled.size(), 1);

    // Of the three folders dropped, only the first, P, becomes the current directory, and the drop
    // counts once in dropHandled.
    EXPECT_EQ(dropOnTree({drawings.path() + "/P", drawings.path() + "/Q", drawings.path() + "/SUB.dwg"}),
              Qt::CopyAction);
    EXPECT_EQ(panel->currentDirectory(), drawings.path() + "/P");
    EXPECT_EQ(handled.size(), 2);
    // The dropped folders and files stay where they were.
    EXPECT_TRUE(QDir(drawings.path() + "/Q").exists());
    EXPECT_TRUE(QFile::exists(drawings.path() + "/A.DWG"));
}

TEST_F(SelectorPanelTest, KeysAndButtonsOfTheFileView) {
    panel->setPattern("*.dwg");
    ASSERT_TRUE(panel->setCurrentDirectory(drawings.path()));
    auto* files = get<QListView>("File1");
    QSignalSpy add(panel.get(), &SelectorPanel::addSelectedRequested);
    // Under *.dwg the view lists A.DWG, b.dwg and d.Dwg, so row 1 is b.dwg.
    files->setCurrentIndex(files->model()->index(1, 0));
    // Insert only signals the request to add, and the selection then holds that one row.
    QTest::keyClick(files, Qt::Key_Insert);
    EXPECT_EQ(add.size(), 1);
    EXPECT_EQ(panel->selectedFilesInView(), QStringList{"b.dwg"});

    // Return opens the current file through the program starter with its full path.
    QTest::keyClick(files, Qt::Key_Return);
    EXPECT_EQ(starter.opened(), QStringList{drawings.path() + "/b.dwg"});

    starter.clear();
    // The explore button opens the current directory itself.
    QTest::mouseClick(get<QPushButton>("Command4_explorer"), Qt::LeftButton);
    EXPECT_EQ(starter.opened(), QStringList{drawings.path()});
}

// A desktop with no file manager for folders: the user hears of it.
TEST_F(SelectorPanelTest, ExploreThatTheDesktopRefusesSaysSo) {
    // Each pass clears both recorders and tells the starter whether the desktop accepts the
    // request.
    for (const bool opens : {true, false}) {
        boxes.clear();
        starter.clear();
        starter.setDesktopOpens(opens);
        QTest::mouseClick(get<QPushButton>("Command4_explorer"), Qt::LeftButton);
        // The folder reaches the starter either way; only a refusal brings up a box, exactly one.
        EXPECT_EQ(starter.opened(), QStringList{panel->currentDirectory()}) << opens;
        if (opens) {
            EXPECT_TRUE(boxes.shown().isEmpty());
        } else {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text,
                      QStringLiteral(
                          "Error 53 (File not found) in procedure Command4_explorer_Click of Form frmMain"));
        }
    }
}

TEST_F(SelectorPanelTest, FrameClickReReadsTheDirectory) {
    panel->setPattern("*.dwg");
    ASSERT_TRUE(panel->setCurrentDirectory(drawings.path()));
    // Written after the folder was listed, so it stays out of the view until something re-reads
    // it.
    touch("NEW.DWG");
    EXPECT_FALSE(panel->filesInView().contains("NEW.DWG"));
    // A click near the frame's top-left corner, inside the group box, is what re-reads the
    // directory.
    QTest::mouseClick(get<QGroupBox>("Frame2"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(panel->filesInView().contains("NEW.DWG"));
}

TEST_F(SelectorPanelTest, LaterWindowButtonsOnlySignal) {
    panel->setPattern("*.dwg");
    QSignalSpy filter(panel.get(), &SelectorPanel::filterWindowRequested);
    QSignalSpy favs(panel.get(), &SelectorPanel::favouritesRequested);
    // Five buttons whose windows are made elsewhere; here they may only emit signals, with no box
    // and nothing started.
    for (const char* name :
         {"cmdDirWideBrowser", "Command18", "Command19", "cmdFilterFormShow", "cmdQuickPick"})
        QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton);
    // Exactly one of the five clicks emits filterWindowRequested, carrying the current pattern,
    // and exactly one emits favouritesRequested.
    ASSERT_EQ(filter.size(), 1);
    EXPECT_EQ(filter[0].at(0).toString(), "*.dwg");
    EXPECT_EQ(favs.size(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(starter.opened().isEmpty());
}

// A favourite's "&Ok": where the selector ends and what it reports, for each kind of entry.
TEST_F(SelectorPanelTest, GoToTakesTheSelectorToAnExistingFolderOnly) {
    // Never created and set below as the only drive, so any path under it counts as a drive that
    // does not respond.
    const QString unplugged = prog.path() + QStringLiteral("/unplugged");
    // Each case gives the entry passed to goTo, the expected result, the directory afterwards
    // (empty meaning unchanged) and the number of boxes.
    const struct {
        const char* name;
        QString entry;
        SelectorMove outcome;
        QString after;
        int boxes;
    } cases[] = {
        {"existing folder with a separator", drawings.path() + u'/', SelectorMove::Moved, drawings.path(), 0},
        {"existing folder", prog.path(), SelectorMove::Moved, prog.path(), 0},
        {"folder that is gone", drawings.path() + QStringLiteral("/gone/"), SelectorMove::DirectoryMissing,
         QString(), 0},
        {"a file, not a folder", drawings.path() + QStringLiteral("/A.DWG"), SelectorMove::DirectoryMissing,
         QString(), 0},
        {"entry in drive form", QStringLiteral("C:\\DWG\\"), SelectorMove::DirectoryMissing, QString(), 0},
        {"empty entry", QString(), SelectorMove::DirectoryMissing, QString(), 0},
        {"drive that does not respond", unplugged + QStringLiteral("/dwg/"), SelectorMove::DriveNotResponding,
         QStringLiteral("/"), 1},
    };
    // The root is not in this drive list, yet a failed drive still falls back to "/".
    panel->setDrives({unplugged});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Every case starts from the system temporary folder, so "unchanged" has a known value.
        ASSERT_TRUE(panel->setCurrentDirectory(QDir::tempPath()));
        const QString before = panel->currentDirectory();
        EXPECT_EQ(panel->goTo(c.entry), c.outcome);
        // An existing folder is entered without its trailing slash. A missing folder, a file, the
        // drive-form entry and the empty entry leave the directory as it was.
        EXPECT_EQ(panel->currentDirectory(), c.after.isEmpty() ? before : c.after);
        ASSERT_EQ(boxes.shown().size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(boxes.titles(), QStringList{"Kestrune Alert"});
            EXPECT_EQ(panel->currentDrive(), "/");
        }
    }
}

} // namespace
