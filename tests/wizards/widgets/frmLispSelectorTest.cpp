/*
 * Checks frmLispSelector, a dialog that lists the Lisp files of a folder and hands back a LOAD
 * line for the one picked. The fixture fills a temporary folder with Lisp and non-Lisp files and a
 * Sub folder, points the selector at it and shows it. Tests then drive the File1 and Dir1 lists by
 * emitting their signals, and read lineChosen. A last test checks that the selector held by the
 * main controller opens on the program's LISP folder.
 */
#include "wizards/widgets/frmLispSelector.h"

#include "app/MainController.h"
#include "app/widgets/MainWindowHarness.h"
#include "gui/DirectoryListBox.h"
#include "gui/FormBuilder.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class frmLispSelectorTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Only names ending in .lsp, in any letter case, should be listed; readme.txt and
        // lisp.lsp.bak are written to prove they are left out.
        for (const char* name : {"b.LSP", "a.lsp", "plot.LsP", "readme.txt", "lisp.lsp.bak"})
            writeBytes(dir.filePath(QString::fromLatin1(name)), "(princ)");
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Sub")));
        // Set before show, so the first listing is of this folder.
        selector.setDirectory(dir.path());
        selector.show();
    }
    QListWidget* files() { return control<QListWidget>(&selector, "File1"); }
    QPushButton* ok() { return control<QPushButton>(&selector, "cmdOk"); }
    // Sets the current row and emits itemClicked by hand, as a mouse click would. A failed ASSERT
    // leaves only this helper, so the caller carries on with no row chosen.
    void clickFile(const QString& name) {
        const auto found = files()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        files()->setCurrentItem(found[0]);
        emit files()->itemClicked(found[0]);
    }

    // Declared before the selector, so the folder is created first and removed only after the
    // selector is destroyed.
    QTemporaryDir dir;
    frmLispSelector selector{QString(), PathStyle::Posix};
};

TEST_F(frmLispSelectorTest, ListsLispFilesOfAnyCaseAndOkStartsDisabled) {
    EXPECT_EQ(selector.windowTitle(), QStringLiteral(" Select LSP File"));
    EXPECT_EQ(selector.files(),
              (QStringList{QStringLiteral("a.lsp"), QStringLiteral("b.LSP"), QStringLiteral("plot.LsP")}));
    // Ok stays disabled until a file row is clicked.
    EXPECT_FALSE(ok()->isEnabled());
    EXPECT_TRUE(ok()->isDefault());
    EXPECT_FALSE(control<QListWidget>(&selector, "Dir1")
                     ->findItems(QStringLiteral("Sub"), Qt::MatchEndsWith)
                     .isEmpty());
}

TEST_F(frmLispSelectorTest, OkHandsBackTheLineWithThePathsCaseKept) {
    QStringList lines;
    QObject::connect(&selector, &frmLispSelector::lineChosen, [&](const QString& l) { lines << l; });
    clickFile(QStringLiteral("plot.LsP"));
    EXPECT_TRUE(ok()->isEnabled());
    ok()->click();
    // Unlike the wizard scripts, this line ends with CR LF, and the file name keeps the case it
    // has on disk.
    EXPECT_EQ(lines, QStringList{QStringLiteral("(LOAD \"%1/plot.LsP\")\r\n").arg(dir.path())});
    EXPECT_FALSE(selector.isVisible());
}

TEST_F(frmLispSelectorTest, CancelHandsBackNothing) {
    int lines = 0;
    QObject::connect(&selector, &frmLispSelector::lineChosen, [&] { ++lines; });
    clickFile(QStringLiteral("a.lsp"));
    control<QPushButton>(&selector, "cmdCancel")->click();
    EXPECT_EQ(lines, 0);
    EXPECT_FALSE(selector.isVisible());
}

TEST_F(frmLispSelectorTest, EnteringASubdirectoryListsItsFiles) {
    // Written after SetUp's listing, so inner.lsp shows only if entering Sub reads the folder
    // again.
    writeBytes(dir.filePath(QStringLiteral("Sub/inner.lsp")), "(princ)");
    auto* dirs = control<QListWidget>(&selector, "Dir1");
    // Directory rows carry text before the folder name, so the match is on the ending, leading
    // space included.
    const auto sub = dirs->findItems(QStringLiteral(" Sub"), Qt::MatchEndsWith);
    ASSERT_EQ(sub.size(), 1);
    emit dirs->itemActivated(sub[0]);
    EXPECT_EQ(selector.directory(), dir.filePath(QStringLiteral("Sub")));
    EXPECT_EQ(selector.files(), QStringList{QStringLiteral("inner.lsp")});
}

// As every other folder picker: the path from the root down to the folder, each folder on
// its row, then its subfolders; activating a row of the path goes up to it.
TEST_F(frmLispSelectorTest, ShowsTheFolderTreeOfTheOtherPickers) {
    auto* dirs = control<QListWidget>(&selector, "Dir1");
    QStringList paths;
    for (int i = 0; i < dirs->count(); ++i)
        paths << dirs->item(i)->data(kDirectoryPathRole).toString();
    EXPECT_EQ(paths.first(), QStringLiteral("/"));
    EXPECT_TRUE(paths.contains(QDir(dir.path()).absolutePath()));
    EXPECT_EQ(paths.last(), dir.filePath(QStringLiteral("Sub")));
    EXPECT_FALSE(paths.contains(QStringLiteral(".."))) << "no bare \"..\" row";
    EXPECT_EQ(dirs->currentItem()->data(kDirectoryPathRole).toString(), QDir(dir.path()).absolutePath());
    // Row 0 is the root, so activating it moves the selector to "/".
    emit dirs->itemActivated(dirs->item(0));
    EXPECT_EQ(selector.directory(), QStringLiteral("/"));
}

// The editor's "&Load Lisp" opens on the program's LISP folder, not on the process's
// working folder.
TEST(LispSelectorOfTheEditor, StartsInTheProgramsLispFolder) {
    MainWindowHarness h;
    ASSERT_TRUE(h.start());
    // Creates the LISP folder in case the started program has none, then reads the selector's
    // folder.
    QDir().mkpath(h.services.env.lispDir());
    frmLispSelector* selector = h.controller->lispSelector();
    EXPECT_EQ(selector->directory(), QDir::cleanPath(h.services.env.lispDir()));
}

} // namespace
