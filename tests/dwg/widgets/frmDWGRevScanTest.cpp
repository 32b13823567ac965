/*
 * Tests the window that walks a folder and its subfolders for drawings whose version text matches
 * the ticked boxes, lists them, and copies that list into a DrawingQueue. Each test builds its
 * files in a temporary Tree, makes the window with make() on the harness's services and the
 * fixture's queue, then calls startScan and reads listed(). Message boxes go through the harness
 * and are read back from h.boxes, so their titles and texts are compared directly. The state set
 * at construction and the state while a walk is running are checked separately.
 */
#include "dwg/widgets/frmDWGRevScan.h"

#include "app/widgets/MainWindowHarness.h"
#include "dwg/DwgRelease.h"
#include "dwg/DwgVersionScan.h"
#include "queue/DrawingQueue.h"
#include "queue/widgets/SelectorPanel.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// A file body of the version text followed by 64 zero bytes, long enough that the scan reads it
// without error, unlike the 4-byte file in the short-file test.
QByteArray drawing(const char* version) {
    return QByteArray(version) + QByteArray(64, '\0');
}

/// A folder of files below a temporary directory: relative path and bytes.
class Tree {
  public:
    // Creates the parent folders first; for a bare name that path is ".". ASSERT_TRUE in a void
    // helper only returns from the helper, so a failed open ends this add, not the test.
    void add(const QString& relative, const QByteArray& bytes) {
        QDir(root()).mkpath(QFileInfo(relative).path());
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString root() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir.path() + u'/' + relative; }

  private:
    // Removed with its contents when the Tree goes out of scope, so each test starts from an empty
    // folder.
    QTemporaryDir m_dir;
};

// The tests do not fix the walk's order, so lists are compared after sorting.
QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

class ScanWindow : public ::testing::Test {
  protected:
    // Every window shares the fixture's queue, so entries set before make() are what the window
    // sees when it is built.
    std::unique_ptr<frmDWGRevScan> make(const QString& folder) {
        return std::make_unique<frmDWGRevScan>(h.services, queue, folder);
    }
    static QCheckBox* box(frmDWGRevScan& w, const QString& name) { return w.findChild<QCheckBox*>(name); }
    static QPushButton* button(frmDWGRevScan& w, const char* name) {
        return w.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    /// Ticks exactly the named boxes, by clicks.
    static void tick(frmDWGRevScan& w, const QStringList& names) {
        // Only boxes whose state differs are clicked, so chkR12, ticked at opening, is unticked
        // unless it is named.
        for (const DwgScanChoice& c : dwgScanChoices()) {
            QCheckBox* b = box(w, c.objectName);
            if (b->isChecked() != names.contains(c.objectName))
                b->click();
        }
    }

    MainWindowHarness h;
    // Kept apart from the harness, so the copy tests can read it directly with Entries().
    DrawingQueue queue;
};

TEST_F(ScanWindow, OpensWithOnlyR12TickedAndTheListButtonsDisabled) {
    Tree tree;
    auto w = make(tree.root());
    EXPECT_EQ(w->windowTitle(), " Scan for DWG files by AutoCAD Version");
    EXPECT_EQ(QDir(w->directory()), QDir(tree.root()));
    // Only the R12 box is ticked at opening, and its version text is AC1009.
    EXPECT_EQ(w->checkedVersionTexts(), QStringList{"AC1009"});
    ASSERT_EQ(dwgScanChoices().size(), 9);
    for (const DwgScanChoice& c : dwgScanChoices()) {
        QCheckBox* b = box(*w, c.objectName);
        ASSERT_TRUE(b) << c.objectName.toStdString();
        EXPECT_EQ(b->text(), c.caption);
        EXPECT_EQ(b->isChecked(), c.objectName == "chkR12") << c.objectName.toStdString();
    }
    EXPECT_TRUE(button(*w, "cmdStartScan")->isEnabled());
    EXPECT_FALSE(button(*w, "cmdCopyToQueue")->isEnabled());
    QCheckBox* append = box(*w, "chkAppendtoQueue");
    EXPECT_TRUE(append->isChecked());
    EXPECT_FALSE(append->isEnabled()) << "the queue is empty";

    // A window made after the queue gets an entry has the append box enabled, so that state is
    // read when the window is built.
    queue.SetEntries({"/p/a.dwg"});
    auto second = make(tree.root());
    EXPECT_TRUE(box(*second, "chkAppendtoQueue")->isEnabled());
}

TEST_F(ScanWindow, StartScanIsEnabledExactlyWhenABoxIsTicked) {
    Tree tree;
    auto w = make(tree.root());
    QPushButton* start = button(*w, "cmdStartScan");
    // Unticking the only ticked box disables Start; calling startScan anyway must show no message
    // box.
    box(*w, "chkR12")->click();
    EXPECT_FALSE(start->isEnabled());
    w->startScan();
    EXPECT_TRUE(h.boxes.shown().isEmpty()) << "no scan without a version";
    box(*w, "chkR2018")->click();
    EXPECT_TRUE(start->isEnabled());
    box(*w, "chkR2018")->click();
    EXPECT_FALSE(start->isEnabled());
}

struct ScanCase {
    const char* name;
    QStringList ticked;
    QStringList expected; ///< relative to the tree's root
};

void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.name;
}

class ScanCases : public ScanWindow, public ::testing::WithParamInterface<ScanCase> {};

// One tree for every case: each version, a lower-case version text, ".dwg" alone, a folder
// named like a drawing, a file of another pattern.
TEST_P(ScanCases, ListsTheDrawingsOfTheTickedVersions) {
    Tree tree;
    // Extensions match in any case (r13.DWG, r2004.Dwg), and so does the version text, since
    // ac1015 is listed for chkR2000; ".dwg" alone and notes.txt are never listed, while folder.dwg
    // is walked into as a folder.
    tree.add("r12.dwg", drawing("AC1009"));
    tree.add("sub/r13.DWG", drawing("AC1012"));
    tree.add("sub/r14.dwg", drawing("AC1014"));
    tree.add("sub/deeper/lower.dwg", drawing("ac1015"));
    tree.add("r2018.dwg", drawing("AC1032"));
    tree.add("r2004.Dwg", drawing("AC1018"));
    tree.add(".dwg", drawing("AC1009"));
    tree.add("folder.dwg/inside.dwg", drawing("AC1009"));
    tree.add("notes.txt", drawing("AC1009"));
    auto w = make(tree.root());
    tick(*w, GetParam().ticked);
    w->startScan();

    QStringList expected;
    for (const QString& rel : GetParam().expected)
        expected << tree.path(rel);
    EXPECT_EQ(sorted(w->listed()), sorted(expected));
    ASSERT_EQ(h.boxes.shown().size(), 1);
    EXPECT_EQ(h.boxes.shown().back().title, "Scan Complete");
    // The completion text counts the listed files, e.g. "2 Files Added to Queue." for the R12
    // case.
    EXPECT_EQ(h.boxes.shown().back().text, QString::number(expected.size()) + " Files Added to Queue.");
    // Copy is enabled only when the scan listed something.
    EXPECT_EQ(button(*w, "cmdCopyToQueue")->isEnabled(), !expected.isEmpty());
}

// R12 lists the two AC1009 files named like drawings; NothingOfThatVersion still ends with a "0
// Files" box and a disabled copy button.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScanCases,
    ::testing::Values(ScanCase{"R12", {"chkR12"}, {"r12.dwg", "folder.dwg/inside.dwg"}},
                      ScanCase{"OnlyR14", {"chkR14"}, {"sub/r14.dwg"}},
                      ScanCase{"LowerCaseText", {"chkR2000"}, {"sub/deeper/lower.dwg"}},
                      ScanCase{"R13AndR14", {"chkR13", "chkR14"}, {"sub/r13.DWG", "sub/r14.dwg"}},
                      ScanCase{"Newer", {"chkR2004", "chkR2018"}, {"r2004.Dwg", "r2018.dwg"}},
                      ScanCase{"NothingOfThatVersion", {"chkR2010", "chkR2013", "chkR2007"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Four bytes are too short to read the version text, which raises an error box, yet the walk goes
// on through the rest of the folder and its subfolders.
TEST_F(ScanWindow, AShortFileGetsItsBoxAndTheFolderIsScannedOn) {
    Tree tree;
    tree.add("P/short.dwg", QByteArray("AC10"));
    QStringList good;
    for (int i = 0; i < 5; ++i) {
        tree.add(QStringLiteral("P/good%1.dwg").arg(i), drawing("AC1009"));
        tree.add(QStringLiteral("P/sub%1/below.dwg").arg(i), drawing("AC1009"));
        good << tree.path(QStringLiteral("P/good%1.dwg").arg(i))
             << tree.path(QStringLiteral("P/sub%1/below.dwg").arg(i));
    }
    auto w = make(tree.path("P"));
    w->startScan();
    EXPECT_EQ(sorted(w->listed()), sorted(good));
    ASSERT_EQ(h.boxes.shown().size(), 2);
    // The error box comes first and names the file after a CRLF; the final box counts 5 top files
    // plus 5 in subfolders, 10 in all.
    EXPECT_EQ(h.boxes.shown()[0].text,
              "Error 62 (Input past end of file) in procedure searchForFileREV of Module "
              "Module1\r\n" +
                  tree.path("P/short.dwg"));
    EXPECT_EQ(h.boxes.shown()[1].title, "Scan Complete");
    EXPECT_EQ(h.boxes.shown()[1].text, "10 Files Added to Queue.");
}

TEST_F(ScanWindow, PathsKeepTheirCaseHereAndAreUpperCasedInTheWindowsStyle) {
    Tree tree;
    tree.add("Project/a-101.dwg", drawing("AC1009"));
    auto host = make(tree.path("Project"));
    host->startScan();
    EXPECT_EQ(host->listed(), QStringList{tree.path("Project/a-101.dwg")});

    AppServices windows = h.services;
    windows.env.style = PathStyle::Windows;
    // Same files, but services whose env.style is Windows; listed paths then come back upper-cased
    // in full.
    frmDWGRevScan w(windows, queue, tree.path("Project"));
    w.startScan();
    EXPECT_EQ(w.listed(), QStringList{tree.path("Project/a-101.dwg").toUpper()});
}

TEST_F(ScanWindow, ANewScanEmptiesTheListFirst) {
    Tree tree;
    tree.add("a.dwg", drawing("AC1009"));
    auto w = make(tree.root());
    w->startScan();
    // A second scan on the same window gives one entry, not two, so the list is cleared before
    // each walk.
    w->startScan();
    EXPECT_EQ(w->listed(), QStringList{tree.path("a.dwg")});
}

// expectOldEntries says whether the queue's earlier entries survive the first copy.
struct CopyCase {
    const char* name;
    bool append;
    QStringList before;
    int copies; ///< how often "Copy list to Queue" is pressed
    bool expectOldEntries;
};

void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.name;
}

class CopyCases : public ScanWindow, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyCases, AppendsOrReplacesDuplicatesIncluded) {
    const CopyCase& c = GetParam();
    Tree tree;
    tree.add("a.dwg", drawing("AC1009"));
    tree.add("b.dwg", drawing("AC1009"));
    queue.SetEntries(c.before);
    auto w = make(tree.root());
    // before is non-empty in every case, so the append box is enabled and setChecked takes effect.
    box(*w, "chkAppendtoQueue")->setChecked(c.append);
    w->startScan();
    const QStringList found = w->listed();
    ASSERT_EQ(found.size(), 2);
    // Drops the Scan Complete box, so only the boxes shown by copying are counted.
    h.boxes.clear();
    for (int i = 0; i < c.copies; ++i)
        button(*w, "cmdCopyToQueue")->click();

    // The first press starts from the old entries when appending, else from nothing; later presses
    // add found again when appending or replace the queue with it. AppendTwiceKeepsDuplicates
    // gives x, a, b, a, b; ReplaceTwice gives just a, b.
    QStringList expected = c.expectOldEntries ? c.before : QStringList();
    for (int i = 0; i < c.copies; ++i) {
        if (i == 0 || c.append)
            expected += found;
        else
            expected = found;
    }
    EXPECT_EQ(queue.Entries(), expected);
    // Each press shows its own warning box.
    ASSERT_EQ(h.boxes.shown().size(), c.copies);
    EXPECT_EQ(h.boxes.shown().back().title, "File Names Copied!");
    EXPECT_EQ(h.boxes.shown().back().icon, MsgIcon::Warning);
    EXPECT_EQ(
        h.boxes.shown().back().text,
        "2 File Names have been copied to the File Queue.\r\nYou may now close the DWG Version Scan Window.");
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyCases,
                         ::testing::Values(CopyCase{"Replace", false, {"/old/x.dwg", "/old/y.dwg"}, 1, false},
                                           CopyCase{"Append", true, {"/old/x.dwg", "/old/y.dwg"}, 1, true},
                                           CopyCase{
                                               "AppendTwiceKeepsDuplicates", true, {"/old/x.dwg"}, 2, true},
                                           CopyCase{"ReplaceTwice", false, {"/old/x.dwg"}, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The walk lets events run at every folder: what the user does meanwhile must not start a
// second walk or take the window away from under it.
TEST_F(ScanWindow, DuringTheWalkCloseAndStartScanWait) {
    // One drawing in each of four folders.
    Tree tree;
    for (int i = 0; i < 4; ++i)
        tree.add(QStringLiteral("d%1/a.dwg").arg(i), drawing("AC1009"));
    auto w = make(tree.root());
    w->show();
    // QPointer becomes null if the window is deleted while the walk runs.
    QPointer<frmDWGRevScan> alive(w.get());
    bool sawScanning = false;
    // The zero-delay timer fires only once the walk lets events run; inside it Start and the boxes
    // are disabled, and a second startScan and a close are both tried.
    QTimer::singleShot(0, w.get(), [&] {
        sawScanning = w->scanning();
        EXPECT_FALSE(button(*w, "cmdStartScan")->isEnabled());
        EXPECT_FALSE(box(*w, "chkR12")->isEnabled());
        w->startScan();
        w->close();
    });
    // Both calls made during the walk must have no effect: one walk, one box, all 4 files listed,
    // and the window still open with its buttons enabled again.
    w->startScan();
    ASSERT_TRUE(sawScanning) << "the walk did not let events run";
    ASSERT_TRUE(alive);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->listed().size(), 4);
    EXPECT_EQ(h.boxes.titles(), QStringList{"Scan Complete"});
    EXPECT_TRUE(button(*w, "cmdStartScan")->isEnabled());
    EXPECT_TRUE(button(*w, "cmdCopyToQueue")->isEnabled());
}

TEST_F(ScanWindow, TheMenuItemOpensItModallyAndEachOpeningStartsAfresh) {
    Tree tree;
    tree.add("a.dwg", drawing("AC1009"));
    frmMain* main = h.start();
    ASSERT_TRUE(main);
    // The window takes its folder from the selector's current directory.
    ASSERT_TRUE(part<SelectorPanel>(main)->setCurrentDirectory(tree.root()));
    QString shownTitle;
    QStringList firstList;
    {
        // Handles the window once it is shown modally and closes it from inside, so the menu
        // command can return.
        auto watch = whenModalShown([&](QWidget* modal) {
            auto* w = qobject_cast<frmDWGRevScan*>(modal);
            ASSERT_TRUE(w);
            shownTitle = w->windowTitle();
            // chkR14 is ticked besides R12, so the next opening shows whether ticks carry over.
            box(*w, "chkR14")->click();
            w->startScan();
            firstList = w->listed();
            w->close();
        });
        // The enclosing block limits the watch to this one command.
        h.controller->runMenuCommand(MenuCommand::DWGRevScan);
    }
    EXPECT_EQ(shownTitle, " Scan for DWG files by AutoCAD Version");
    EXPECT_EQ(firstList, QStringList{tree.path("a.dwg")});
    // The window the menu uses: after closing, its ticks are back to R12 only and its list is
    // empty, with the folder still the selector's.
    frmDWGRevScan* again = h.controller->versionScan();
    EXPECT_EQ(again->checkedVersionTexts(), QStringList{"AC1009"});
    EXPECT_TRUE(again->listed().isEmpty());
    EXPECT_EQ(QDir(again->directory()), QDir(tree.root()));
}

} // namespace
