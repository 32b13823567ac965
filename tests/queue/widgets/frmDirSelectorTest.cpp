/*
 * Tests frmDirSelector, the favourites window, over a Favourites list read from Favourites.dat in
 * a temporary program directory. On Ok or a double-click the window emits directoryRequested, and
 * the fixture's slot records the request and answers at once through directoryMoveEnded. The
 * answer comes from outcome when it is set, otherwise from whether the folder exists. The tests
 * cover sorting, when Remove is enabled, removals reaching the file only through Ok or a
 * double-click that moves, the question asked for a vanished folder, and a failed drive keeping
 * the window open.
 */
#include "queue/widgets/frmDirSelector.h"

#include "app/widgets/MainWindowHarness.h"
#include "gui/FormBuilder.h"
#include "queue/Favourites.h"
#include "support/DesktopDoubles.h"
#include "support/FakeMessageBoxes.h"
#include "support/MemorySettingsStore.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace kestrune;
using namespace kestrune::test;

namespace {

/// The favourites window alone over a temporary program directory. The selector is a
/// stand-in that answers from `outcome` (or from whether the folder exists) and records
/// every request.
class frmDirSelectorTest : public ::testing::Test {
  protected:
    // services is built from members declared above it, so they exist first.
    frmDirSelectorTest()
        : clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
          services{store, boxes, clock, prog.env(), desktop.user, desktop.starter, desktop.clipboard} {}

    void SetUp() override {
        // alpha, Beta and gamma exist on disk; gone is only named, so it acts as a favourite whose
        // folder was deleted.
        for (const char* d : {"alpha", "Beta", "gamma"})
            QDir(folders.path()).mkdir(QString::fromLatin1(d));
        // Each entry ends in a slash, the form in which the list shows it.
        alpha = folders.path() + QStringLiteral("/alpha/");
        beta = folders.path() + QStringLiteral("/Beta/");
        gamma = folders.path() + QStringLiteral("/gamma/");
        gone = folders.path() + QStringLiteral("/gone/");
        // Written out of order: the list sorts whatever it reads.
        kept = (gamma + "\r\n" + gone + "\r\n" + alpha + "\r\n" + beta + "\r\n").toUtf8();
        writeBytes(file(), kept);
    }

    /// The window as the owner makes it: the list read on first use.
    void make() {
        // The list is read from the file before the window is made, so the window starts from what
        // Favourites holds.
        favourites.LoadRecentDir();
        window = std::make_unique<frmDirSelector>(services, favourites);
        // The request is answered inside the signal, so the window has its outcome by the time the
        // click returns; setting outcome overrides the folder check.
        QObject::connect(window.get(), &frmDirSelector::directoryRequested, [this](const QString& dir) {
            requested << dir;
            window->directoryMoveEnded(outcome ? *outcome
                                               : (QFileInfo(dir).isDir() ? SelectorMove::Moved
                                                                         : SelectorMove::DirectoryMissing));
        });
    }

    QString file() const { return prog.file(QStringLiteral("Favourites.dat")); }
    QListWidget* list() const { return control<QListWidget>(window.get(), "DirectoryList"); }
    QPushButton* button(const char* name) const { return control<QPushButton>(window.get(), name); }
    // The row of an entry in the shown order, or -1 if it is absent.
    int row(const QString& entry) const { return int(window->shownEntries().indexOf(entry)); }

    /// A click on an entry: it becomes the focused and the only selected one.
    void clickEntry(const QString& entry) {
        QListWidgetItem* item = list()->item(row(entry));
        // item(-1) is null, so an absent entry fails here with its name instead of crashing.
        ASSERT_TRUE(item) << entry.toStdString();
        const QRect r = list()->visualItemRect(item);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, r.center());
    }

    TempProgramDir prog;
    MemorySettingsStore store;
    FakeMessageBoxes boxes;
    FixedClock clock;
    DesktopDoubles desktop;
    AppServices services;
    QTemporaryDir folders;
    // Each holds its folder's path with a trailing slash, set in SetUp.
    QString alpha, beta, gamma, gone;
    // The file's bytes as written in SetUp, for checking that nothing was saved.
    QByteArray kept;
    // Built from the program directory's environment, so it is declared after prog.
    Favourites favourites{prog.env()};
    std::unique_ptr<frmDirSelector> window;
    QStringList requested;
    // Empty means the answer depends on whether the folder exists.
    std::optional<SelectorMove> outcome;
};

TEST_F(frmDirSelectorTest, DesignedControlsAndSortedEntries) {
    make();
    EXPECT_EQ(window->windowTitle(), " Favourites");
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(button("Command2")->text(), "&Remove Selected");
    EXPECT_FALSE(button("Command2")->isEnabled());
    EXPECT_EQ(button("Command1")->text(), "&Ok");
    EXPECT_TRUE(button("Command1")->isDefault());
    EXPECT_EQ(button("Command3")->text(), "&Cancel");
    // Extended selection lets a Ctrl-click add to the selection, which the removal test relies on.
    EXPECT_EQ(list()->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Without regard to case: "Beta" between "alpha" and "gamma".
    EXPECT_EQ(window->shownEntries(), (QStringList{alpha, beta, gamma, gone}));
}

TEST_F(frmDirSelectorTest, RemoveIsEnabledByAClickAndDisabledWhenTheListRunsEmpty) {
    make();
    window->show();
    clickEntry(alpha);
    EXPECT_TRUE(button("Command2")->isEnabled());
    // After selecting all and pressing Remove, the list empties in the window and in Favourites,
    // and the button turns off with nothing left.
    list()->selectAll();
    button("Command2")->click();
    EXPECT_TRUE(window->shownEntries().isEmpty());
    EXPECT_TRUE(favourites.entries().isEmpty());
    EXPECT_FALSE(button("Command2")->isEnabled());
    EXPECT_EQ(readBytes(file()), kept) << "nothing is saved by removing";
}

TEST_F(frmDirSelectorTest, RemovingSeveralTakesEverySelectedEntry) {
    make();
    window->show();
    clickEntry(beta);
    // Ctrl-click adds gone to beta's selection instead of replacing it.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list()->visualItemRect(list()->item(row(gone))).center());
    button("Command2")->click();
    EXPECT_EQ(window->shownEntries(), (QStringList{alpha, gamma}));
    EXPECT_EQ(favourites.entries(), (QStringList{alpha, gamma}));
    // Entries remain, so Remove stays enabled.
    EXPECT_TRUE(button("Command2")->isEnabled());
}

// The window closes one way or another after a removal; only "&Ok" keeps the removal.
TEST_F(frmDirSelectorTest, RemovalsReachTheFileOnlyThroughOk) {
    // Four ways to close after removing gone and clicking beta. Ok and a double-click move to beta
    // and save; Cancel and Escape drop the removal.
    enum class Close { Cancel, Escape, Ok, DoubleClick };
    const struct {
        const char* name;
        Close close;
        bool saved;
    } cases[] = {
        {"Cancel", Close::Cancel, false},
        {"Escape", Close::Escape, false},
        {"Ok on another entry", Close::Ok, true},
        {"double-click on another entry", Close::DoubleClick, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the original file and a new window.
        writeBytes(file(), kept);
        requested.clear();
        make();
        // The steps run from this callback once the window appears, and every case ends by closing
        // it.
        auto watch = whenModalShown([&](QWidget*) {
            clickEntry(gone);
            button("Command2")->click();
            clickEntry(beta);
            switch (c.close) {
            case Close::Cancel:
                button("Command3")->click();
                break;
            case Close::Escape:
                QTest::keyClick(list(), Qt::Key_Escape);
                break;
            case Close::Ok:
                button("Command1")->click();
                break;
            case Close::DoubleClick: {
                const QRect r = list()->visualItemRect(list()->item(row(beta)));
                QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, r.center());
                break;
            }
            }
        });
        window->showAndReload();
        EXPECT_FALSE(window->isVisible());
        const QStringList withoutGone{alpha, beta, gamma};
        if (c.saved) {
            EXPECT_EQ(requested, QStringList{beta});
            // The saved file is sorted and no longer holds gone.
            EXPECT_EQ(readBytes(file()), (alpha + "\r\n" + beta + "\r\n" + gamma + "\r\n").toUtf8());
            EXPECT_EQ(window->shownEntries(), withoutGone);
        } else {
            EXPECT_TRUE(requested.isEmpty());
            EXPECT_EQ(readBytes(file()), kept);
            // After Cancel or Escape, gone is back in the window, read again from the file.
            EXPECT_EQ(window->shownEntries(), (QStringList{alpha, beta, gamma, gone}));
        }
        // Favourites and the window agree in every case.
        EXPECT_EQ(favourites.entries(), window->shownEntries());
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

TEST_F(frmDirSelectorTest, OkOnAVanishedFolderAsksAndKeepsTheWindowOpen) {
    const struct {
        const char* name;
        MsgAnswer answer;
    } cases[] = {
        {"Yes removes it from the list", MsgAnswer::Yes},
        {"No keeps it", MsgAnswer::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        requested.clear();
        make();
        window->show();
        clickEntry(gone);
        // The queued answer is given to the next box.
        boxes.queueAnswer(c.answer);
        // Ok on gone: the request goes out, the folder check fails, and the window asks whether to
        // drop the entry.
        button("Command1")->click();
        ASSERT_EQ(boxes.shown().size(), 1);
        const MessageBoxRequest& box = boxes.shown().first();
        EXPECT_EQ(box.title, "Oops");
        EXPECT_EQ(box.text, " The Directory you selected was renamed or deleted... Would you like to remove "
                            "it from the list?");
        EXPECT_EQ(box.buttons, MsgButtons::YesNo);
        EXPECT_EQ(requested, QStringList{gone});
        // The window stays open whatever the answer.
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->shownEntries().contains(gone), c.answer == MsgAnswer::No);
        EXPECT_EQ(readBytes(file()), kept) << "the answer alone saves nothing";
        // The removal waits for the next "&Ok".
        clickEntry(alpha);
        // Ok on alpha succeeds and saves. With Yes the file loses gone; with No it keeps gone,
        // sorted last.
        button("Command1")->click();
        EXPECT_FALSE(window->isVisible());
        const QByteArray expected =
            c.answer == MsgAnswer::Yes
                ? (alpha + "\r\n" + beta + "\r\n" + gamma + "\r\n").toUtf8()
                : (alpha + "\r\n" + beta + "\r\n" + gamma + "\r\n" + gone + "\r\n").toUtf8();
        EXPECT_EQ(readBytes(file()), expected);
        writeBytes(file(), kept);
    }
}

TEST_F(frmDirSelectorTest, ADriveThatDoesNotRespondKeepsTheWindowOpenAndSavesNothing) {
    make();
    window->show();
    clickEntry(gone);
    button("Command2")->click();
    // From here every move answers that the drive does not respond, whatever the folder.
    outcome = SelectorMove::DriveNotResponding;
    clickEntry(alpha);
    // The removal of gone is pending, and the failed move must not save it.
    button("Command1")->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(boxes.shown().isEmpty()) << "the selector shows its own drive box";
    EXPECT_EQ(readBytes(file()), kept);
}

TEST_F(frmDirSelectorTest, OkWithoutEntriesHidesAndWritesTheEmptyList) {
    // With no file at all, the list starts empty.
    QFile::remove(file());
    make();
    window->show();
    // Ok with no entry selected sends no request, hides the window and creates an empty file.
    button("Command1")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(requested.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(file()));
    EXPECT_EQ(readBytes(file()), QByteArray());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(frmDirSelectorTest, AnAdditionWhileHiddenShowsAtTheNextShowing) {
    make();
    window->show();
    // Hidden after one showing, so the next showing must read Favourites again to see the
    // addition.
    window->hide();
    QDir(folders.path()).mkdir(QStringLiteral("Added"));
    // The folder is added without a trailing slash and shown with one; ignoring case, "Added"
    // sorts before "alpha".
    favourites.AddCurrentDirToFavourites(folders.path() + QStringLiteral("/Added"));
    window->show();
    EXPECT_EQ(window->shownEntries(),
              (QStringList{folders.path() + QStringLiteral("/Added/"), alpha, beta, gamma, gone}));
}

} // namespace
