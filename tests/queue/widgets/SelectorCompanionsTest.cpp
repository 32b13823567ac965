/*
 * These tests reach the selector's companion windows (favourites, wide directory browser and saved
 * filters) through the main window's buttons. They check how each window moves the selector and
 * what it writes to disk. Favourites.dat holds one folder per line with a trailing slash and CRLF,
 * and filter.dat holds one pattern per line. Before each start, the fixture points Paths/Source at
 * the drawings folder and sets AutoADDFavourites to 0. Modal windows are worked from a
 * `whenModalShown` callback that is armed before the opening button is clicked. Message boxes are
 * answered from, and recorded in, `h.boxes`.
 */
#include "app/widgets/MainWindowHarness.h"
#include "gui/FormBuilder.h"
#include "queue/widgets/frmDirSelector.h"
#include "queue/widgets/frmDirWideBrowser.h"
#include "queue/widgets/frmDWGFilter.h"
#include "queue/widgets/SelectorPanel.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Settings section shared by the flag and the window settings.
const QString kStartup = QStringLiteral("Startup");

/// The favourites, wide browser and saved-filter windows as the running program reaches
/// them: through the selector's buttons on the main window.
class SelectorCompanions : public ::testing::Test {
  protected:
    // Written before `h.start`, so the first start reads them.
    void SetUp() override {
        h.put(QStringLiteral("Paths"), QStringLiteral("Source"), h.drawingsDir());
        h.put(kStartup, QStringLiteral("AutoADDFavourites"), QStringLiteral("0"));
    }

    // EXPECT rather than ASSERT, because gtest's fatal asserts need a void function.
    frmMain* start() {
        frmMain* w = h.start();
        EXPECT_TRUE(w);
        return w;
    }
    // Creates the folder with its parents under the drawings folder and returns it without a
    // trailing slash.
    QString folder(const QString& relative) {
        const QString path = h.drawingsDir() + u'/' + relative;
        QDir().mkpath(path);
        return path;
    }
    QString favouritesFile() const { return h.dir.file(QStringLiteral("Favourites.dat")); }
    void click(frmMain* w, const char* name) {
        QTest::mouseClick(control<QPushButton>(w, name), Qt::LeftButton);
    }
    static SelectorPanel* selector(frmMain* w) { return part<SelectorPanel>(w); }

    /// "&Favourites"; in the window: click `entry` (when given), then press `button`.
    void favouritesClick(frmMain* w, const QString& entry, const char* button,
                         std::function<void(QWidget*)> inside = {}) {
        // The callback runs while the favourites window is shown, so it must be armed before
        // Command18 opens that window.
        auto watch = whenModalShown([&](QWidget* modal) {
            auto* list = control<QListWidget>(modal, "DirectoryList");
            if (!entry.isEmpty()) {
                // Exactly one row must match, or the click would land on the wrong entry.
                const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1) << entry.toStdString();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(found[0]).center());
            }
            control<QPushButton>(modal, button)->click();
            if (inside)
                inside(modal);
            // If the button left the window open, Command3 (the tests' "&Cancel") closes it so the
            // click can return.
            if (modal->isVisible())
                control<QPushButton>(modal, "Command3")->click();
        });
        click(w, "Command18");
    }

    MainWindowHarness h;
};

// "&Add" in a folder, quit, start again, "&Favourites", "&Ok" on that entry: the selector
// is back in the folder.
TEST_F(SelectorCompanions, AnAddedFolderLeadsTheSelectorBackAfterARestart) {
    const QString project = folder(QStringLiteral("Project 7"));
    frmMain* w = start();
    ASSERT_TRUE(selector(w)->setCurrentDirectory(project));
    click(w, "Command19");
    // The selector is moved away so that only the favourite can bring it back to `project`.
    ASSERT_TRUE(selector(w)->setCurrentDirectory(h.drawingsDir()));
    w->close();
    h.discard();
    // Adding writes the folder at once, with a trailing slash and CRLF.
    EXPECT_EQ(readBytes(favouritesFile()), (project + "/\r\n").toUtf8());

    w = start();
    ASSERT_EQ(selector(w)->currentDirectory(), h.drawingsDir());
    favouritesClick(w, project + u'/', "Command1");
    EXPECT_EQ(selector(w)->currentDirectory(), project);
    // The main window's folder text keeps the trailing slash that the selector path drops.
    EXPECT_EQ(w->selectorFolder(), project + u'/');
    EXPECT_TRUE(h.boxes.shown().isEmpty());
    EXPECT_EQ(readBytes(favouritesFile()), (project + "/\r\n").toUtf8());
}

TEST_F(SelectorCompanions, AddTwiceOrInAFolderDifferingInCaseAddsOnce) {
    const QString upper = folder(QStringLiteral("DWG"));
    const QString lower = folder(QStringLiteral("dwg"));
    frmMain* w = start();
    for (const QString& dir : {upper, upper, lower}) {
        ASSERT_TRUE(selector(w)->setCurrentDirectory(dir));
        // After the first add, the second add of "DWG" and the add of "dwg" leave the file
        // unchanged, so entries are compared without regard to case.
        click(w, "Command19");
    }
    EXPECT_EQ(readBytes(favouritesFile()), (upper + "/\r\n").toUtf8());
}

TEST_F(SelectorCompanions, AddedFoldersShowSortedInTheWindow) {
    const QString db = folder(QStringLiteral("D/B"));
    const QString cz = folder(QStringLiteral("C/Z"));
    frmMain* w = start();
    for (const QString& dir : {db, cz}) {
        ASSERT_TRUE(selector(w)->setCurrentDirectory(dir));
        click(w, "Command19");
    }
    QStringList shown;
    // Command3 is pressed at once, with an empty `inside`, so the window only opens and closes.
    favouritesClick(w, {}, "Command3", [&](QWidget*) {});
    // The window is read after closing, so its entries must outlive the close.
    shown = h.controller->favouritesWindow()->shownEntries();
    // C/Z was added after D/B but is listed, and written, first.
    EXPECT_EQ(shown, (QStringList{cz + u'/', db + u'/'}));
    EXPECT_EQ(readBytes(favouritesFile()), (cz + "/\r\n" + db + "/\r\n").toUtf8());
}

// Drawings added from a folder new to the favourites: the folder joins them only when
// AutoADDFavourites is 1.
TEST_F(SelectorCompanions, AddingDrawingsJoinsTheFolderWhenAutoAddIsOn) {
    const struct {
        const char* flag;
        const char* button;
        bool joins;
    } cases[] = {
        {"1", "cmdAddDwg", true},
        {"1", "cmdAddAll", true},
        {"0", "cmdAddDwg", false},
        {"0", "cmdAddAll", false},
    };
    const QString fresh = folder(QStringLiteral("fresh"));
    // Minimal content for the one drawing the selector lists.
    writeBytes(fresh + QStringLiteral("/A-1.dwg"), "AC1015");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " " + c.button);
        // Reset for each case so a joining folder is appended after one kept entry.
        writeBytes(favouritesFile(), "/kept/before/\r\n");
        h.put(kStartup, QStringLiteral("AutoADDFavourites"), QString::fromLatin1(c.flag));
        frmMain* w = start();
        ASSERT_TRUE(selector(w)->setCurrentDirectory(fresh));
        auto* files = control<QListView>(w, "File1");
        // Selecting everything lets both "cmdAddDwg" and "cmdAddAll" add the single drawing.
        files->selectAll();
        click(w, c.button);
        ASSERT_EQ(h.controller->queue().Count(), 1);
        const QByteArray expected =
            c.joins ? ("/kept/before/\r\n" + fresh + "/\r\n").toUtf8() : QByteArray("/kept/before/\r\n");
        EXPECT_EQ(readBytes(favouritesFile()), expected);
        // Dropped before the next case starts its own main window.
        h.discard();
    }
}

TEST_F(SelectorCompanions, OkOnAVanishedFolderAsksAndLeavesTheSelectorWhereItWas) {
    const QString gone = folder(QStringLiteral("gone"));
    const QString here = folder(QStringLiteral("here"));
    writeBytes(favouritesFile(), (gone + "/\r\n" + here + "/\r\n").toUtf8());
    // Removed after being written, so the file still lists a folder that no longer exists.
    QDir(gone).removeRecursively();
    frmMain* w = start();
    bool stayedOpen = false;
    QStringList shownAfterYes;
    // Answers the "Oops" box, after which the entry leaves the shown list while the window stays
    // open.
    h.boxes.queueAnswer(MsgAnswer::Yes);
    favouritesClick(w, gone + u'/', "Command1", [&](QWidget* modal) {
        stayedOpen = modal->isVisible();
        shownAfterYes = h.controller->favouritesWindow()->shownEntries();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(shownAfterYes, QStringList{here + u'/'});
    EXPECT_EQ(h.boxes.titles(), QStringList{"Oops"});
    // The selector never left the folder it started in.
    EXPECT_EQ(selector(w)->currentDirectory(), h.drawingsDir());
    // Closed with "&Cancel": the removal is dropped, from the file and from the list.
    EXPECT_EQ(readBytes(favouritesFile()), (gone + "/\r\n" + here + "/\r\n").toUtf8());
    EXPECT_EQ(h.controller->favouritesWindow()->shownEntries(), (QStringList{gone + u'/', here + u'/'}));
}

TEST_F(SelectorCompanions, OkOnAFolderOfADriveThatDoesNotRespondShowsTheDriveBox) {
    const QString volume = h.dir.path() + QStringLiteral("/unplugged");
    writeBytes(favouritesFile(), (volume + "/dwg/\r\n").toUtf8());
    frmMain* w = start();
    // The selector's drives now include a volume path that was never created.
    selector(w)->setDrives({volume});
    bool stayedOpen = false;
    favouritesClick(w, volume + QStringLiteral("/dwg/"), "Command1",
                    [&](QWidget* modal) { stayedOpen = modal->isVisible(); });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(h.boxes.titles(), QStringList{"Kestrune Alert"});
    EXPECT_EQ(h.boxes.texts(), QStringList{"That Drive is not responding...\rPlease select another drive!"});
    // After the alert the selector falls back to the root drive.
    EXPECT_EQ(selector(w)->currentDrive(), "/");
}

// Every step in the wide browser's tree moves the selector and its file view at once.
TEST_F(SelectorCompanions, TheWideBrowserSteersTheSelectorAtEveryStep) {
    const QString one = folder(QStringLiteral("one"));
    const QString two = folder(QStringLiteral("one/two"));
    writeBytes(one + QStringLiteral("/P-1.dwg"), "x");
    writeBytes(two + QStringLiteral("/P-2.dwg"), "x");
    frmMain* w = start();
    QStringList seen;
    auto watch = whenModalShown([&](QWidget* modal) {
        auto* browser = qobject_cast<frmDirWideBrowser*>(modal);
        ASSERT_TRUE(browser);
        seen << browser->windowTitle() << browser->directory();
        auto* tree = control<QTreeView>(modal, "Dir1");
        auto* model = qobject_cast<QFileSystemModel*>(tree->model());
        ASSERT_TRUE(model);
        // Each step must move the selector and its file list before the next step. The last step
        // returns to the drawings folder, which holds no drawings itself, so nothing follows the
        // space.
        for (const QString& step : {one, two, h.drawingsDir()}) {
            tree->setCurrentIndex(model->index(step));
            seen << selector(w)->currentDirectory() + u' ' + selector(w)->filesInView().join(u',');
        }
        control<QPushButton>(modal, "cmdClose")->click();
    });
    click(w, "cmdDirWideBrowser");
    EXPECT_EQ(seen, (QStringList{" Wide Directory Browser", h.drawingsDir(), one + " P-1.dwg",
                                 two + " P-2.dwg", h.drawingsDir() + u' '}));
    // Closing hides the browser, but the controller keeps it.
    EXPECT_FALSE(h.controller->wideBrowser()->isVisible());
}

TEST_F(SelectorCompanions, TheWideBrowsersDriveListMovesTreeAndSelector) {
    frmMain* w = start();
    frmDirWideBrowser* browser = h.controller->wideBrowser();
    const QString missing = h.dir.path() + QStringLiteral("/no-such-volume");
    // Row 1 is the drawings folder and row 2 is the missing volume.
    browser->setDrives({h.drawingsDir(), missing});
    auto* drives = control<QComboBox>(browser, "Drive1");
    QStringList seen;
    auto watch = whenModalShown([&](QWidget* modal) {
        drives->setCurrentIndex(1);
        // `setCurrentIndex` does not emit `activated`, which Qt sends only on user choice, so it
        // is emitted by hand.
        emit drives->activated(1);
        seen << browser->directory() << selector(w)->currentDirectory();
        drives->setCurrentIndex(2);
        emit drives->activated(2);
        seen << drives->currentText() << browser->directory() << selector(w)->currentDirectory();
        control<QPushButton>(modal, "cmdClose")->click();
    });
    click(w, "cmdDirWideBrowser");
    // Row 1 moves both the browser and the selector. Row 2 raises the alert and leaves the combo,
    // the browser and the selector all on "/".
    EXPECT_EQ(seen, (QStringList{h.drawingsDir(), h.drawingsDir(), "/", "/", "/"}));
    EXPECT_EQ(h.boxes.titles(), QStringList{"Kestrune Alert"});
    EXPECT_EQ(h.boxes.texts(), QStringList{"That Drive is not responding...\rPlease select another drive!"});
}

TEST_F(SelectorCompanions, ADoubleClickedSavedFilterBecomesTheSelectorsPattern) {
    for (const char* name : {"A1-01.dwg", "A2-01.dwg", "B1-01.dwg"})
        writeBytes(h.drawingsDir() + u'/' + QLatin1String(name), "x");
    // Two saved patterns, one per CRLF line.
    writeBytes(h.dir.file(QStringLiteral("filter.dat")), "*.dwg\r\nA1*.dwg\r\n");
    frmMain* w = start();
    control<QLineEdit>(w, "tbDWGFilter")->setText(QStringLiteral("*.*"));
    QString edited;
    auto watch = whenModalShown([&](QWidget* modal) {
        edited = control<QLineEdit>(modal, "tbDWGFilter")->text();
        auto* list = control<QListWidget>(modal, "List1");
        const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("A1*.dwg"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        const QPoint at = list->visualItemRect(found[0]).center();
        // A double-click begins with a press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // Hides the window only if the double click left it open, so the button click can return.
        if (modal->isVisible())
            modal->hide();
    });
    click(w, "cmdFilterFormShow");
    EXPECT_EQ(edited, "*.*");
    EXPECT_FALSE(h.controller->filterWindow()->isVisible());
    EXPECT_EQ(selector(w)->pattern(), "A1*.dwg");
    EXPECT_EQ(selector(w)->filesInView(), QStringList{"A1-01.dwg"});
    // The chosen pattern is also stored in the settings as DWGPattern.
    EXPECT_EQ(h.controller->settings().text(Key::DWGPattern), "A1*.dwg");
}

TEST_F(SelectorCompanions, TheFirstFilterWindowCreatesAnEmptyFilterFile) {
    frmMain* w = start();
    const QString file = h.dir.file(QStringLiteral("filter.dat"));
    ASSERT_FALSE(QFileInfo::exists(file));
    QStringList shown{"not looked at"};
    auto watch = whenModalShown([&](QWidget* modal) {
        shown = h.controller->filterWindow()->shownPatterns();
        modal->hide();
    });
    click(w, "cmdFilterFormShow");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(file));
    // The file exists but has no bytes, and the window lists no patterns.
    EXPECT_EQ(readBytes(file), QByteArray());
}

} // namespace
