/*
 * These tests drive the two quick-pick windows through the main-window harness. One window lists
 * the queue and the other lists the selector's current folder. Opening either window hides the
 * main window. Closing it shows the main window again and drops the controller's pointer to the
 * quick pick. A single click previews a drawing, while a double click or Return opens it through
 * the harness starter. Window positions are read from the "Startup" section in twips and written
 * back there.
 */
#include "app/widgets/MainWindowHarness.h"
#include "dwg/widgets/DwgThumbnail.h"
#include "dwg/widgets/frmDWGPreview.h"
#include "queue/widgets/frmQueueQuickPick.h"
#include "queue/widgets/frmQuickPick.h"
#include "queue/widgets/SelectorPanel.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Read once, at static initialisation, before any fixture starts.
const QString kSamples = dwgSamplesDir();

// An empty `bytes` leaves a zero-length file, and an existing file is truncated. The ASSERT only
// ends this helper, not the calling test.
void touch(const QString& path, const QByteArray& bytes = {}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives an empty array when the sample cannot be opened, so `touch` then writes an empty drawing.
QByteArray sampleBytes(const char* name) {
    QFile f(kSamples + u'/' + QString::fromUtf8(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Clicks the centre of the row's rectangle on the viewport, where the list receives mouse input.
// With `twice`, a plain click comes first, so the row is pressed and selected before the double
// click as it would be by hand. `row` must be a row the list has.
void clickItem(QListWidget* list, int row, bool twice = false) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Sends a buttonless move straight to the viewport, so hover code such as the tooltip sees the
// pointer at `at` without the real cursor moving.
void moveMouse(QWidget* viewport, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

class QuickPicks : public ::testing::Test {
  protected:
    // Every test relies on the preview being shown, so that `previewed()` reports what a click
    // selected.
    void SetUp() override {
        main = h.start();
        ASSERT_TRUE(main);
        ASSERT_TRUE(main->isVisible());
        ASSERT_TRUE(h.controller->preview()->isVisible()) << "DWGPreviewShow is 1 by default";
    }
    // A missing key reads as "none", which `toInt` turns into 0.
    QPoint stored(const char* left, const char* top) const {
        return {h.store.read("Startup", left, "none").toInt(), h.store.read("Startup", top, "none").toInt()};
    }
    QString previewed() { return h.controller->preview()->thumbnail()->dwgFileName(); }

    MainWindowHarness h;
    frmMain* main = nullptr;
};

// Two drawings of one name in two folders: the list shows the name twice, the second entry
// previews, shows in its tooltip and opens its own path.
TEST_F(QuickPicks, TheQueueWindowListsNamesAndWorksOnTheFullPathAtTheSamePosition) {
    const QString other = h.drawingsDir() + "/B";
    QDir().mkpath(other);
    const QString first = kSamples + "/example_2018.dwg";
    const QString second = other + "/example_2018.dwg";
    touch(second, sampleBytes("example_2013.dwg"));
    h.controller->queue().SetEntries({first, second});

    QTest::mouseClick(main->findChild<QPushButton*>("cmdQueueQuickPick"), Qt::LeftButton);
    frmQueueQuickPick* w = h.controller->queueQuickPick();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(main->isVisible()) << "the main window is hidden while a quick pick shows";
    EXPECT_EQ(w->windowTitle(), " Quick Pick - Queue");
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->fileNames(), (QStringList{"example_2018.dwg", "example_2018.dwg"}));
    EXPECT_EQ(w->paths(), (QStringList{first, second}));
    EXPECT_FALSE(w->findChild<QListWidget*>("lstPaths")->isVisible());

    auto* names = w->findChild<QListWidget*>("lstFileNames");
    moveMouse(names->viewport(), names->visualItemRect(names->item(1)).center());
    EXPECT_EQ(names->toolTip(), second);
    moveMouse(names->viewport(), names->visualItemRect(names->item(0)).center());
    EXPECT_EQ(names->toolTip(), first);
    moveMouse(names->viewport(), QPoint(5, names->viewport()->height() - 3));
    EXPECT_EQ(names->toolTip(), QString()) << "below the last entry";

    clickItem(names, 1);
    EXPECT_EQ(previewed(), second);
    // Size of the thumbnail held by the copied sample, which differs from the first drawing's.
    EXPECT_EQ(h.controller->preview()->thumbnail()->picture().size(), QSize(670, 448));
    clickItem(names, 0);
    EXPECT_EQ(previewed(), first);

    // Cleared so that only the double click's opening is recorded.
    h.starter.clear();
    clickItem(names, 1, true);
    EXPECT_EQ(h.starter.opened(), QStringList{second});

    // Filled once: a later change of the queue is not shown.
    h.controller->queue().SetEntries({first});
    // The list still holds both paths.
    EXPECT_EQ(w->paths().size(), 2);

    w->close();
    EXPECT_TRUE(main->isVisible()) << "the main window comes back";
    EXPECT_FALSE(h.controller->queueQuickPick()) << "discarded when closed";
}

// One placement case. With 15 twips per pixel, 1500×750 twips open at 100×50 pixels, a move to
// 300×20 pixels is stored as 4500×300, and the default 1000 twips becomes 67 pixels after
// rounding.
struct PlaceCase {
    const char* name;
    const char* storedLeft; ///< null: nothing stored
    const char* storedTop;
    QPoint opensAt;       ///< pixels
    QPoint movedTo;       ///< pixels
    QPoint storedOnClose; ///< twips
};

// gtest prints a parameter by this name only, not by its fields.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

// The bool picks the queue window (true) or the file window (false).
class QuickPickPlaces : public QuickPicks,
                        public ::testing::WithParamInterface<std::tuple<bool, PlaceCase>> {};

// Both windows: the stored place (1000, 1000 twips without one), moved and closed, and the
// next opening at the new place.
TEST_P(QuickPickPlaces, OpenAtTheStoredPlaceAndStoreWhereTheyWereClosed) {
    const auto& [queueWindow, c] = GetParam();
    const char* leftKey = queueWindow ? "QPQueueLeft" : "QPLeft";
    const char* topKey = queueWindow ? "QPQueueTop" : "QPTop";
    if (c.storedLeft) {
        h.put("Startup", leftKey, c.storedLeft);
        h.put("Startup", topKey, c.storedTop);
    }
    const auto open = [&]() -> QWidget* {
        if (queueWindow) {
            h.controller->openQueueQuickPick();
            return h.controller->queueQuickPick();
        }
        h.controller->openQuickPick();
        return h.controller->quickPick();
    };
    QWidget* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->pos(), c.opensAt);
    EXPECT_FALSE(main->isVisible());
    // Unmoved cases check that closing stores the position the window opened at.
    if (c.movedTo != c.opensAt)
        w->move(c.movedTo);
    w->close();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(stored(leftKey, topKey), c.storedOnClose);
    QWidget* again = open();
    ASSERT_TRUE(again);
    // Reopening proves that the stored twips are read back as the moved position.
    EXPECT_EQ(again->pos(), c.movedTo);
    again->close();
    // A second close without a move keeps the same stored value.
    EXPECT_EQ(stored(leftKey, topKey), c.storedOnClose);
}

// 2 windows × 4 cases make 8 tests, named for example "QueueMoved" or "FilesDefault".
INSTANTIATE_TEST_SUITE_P(
    Cases, QuickPickPlaces,
    ::testing::Combine(
        ::testing::Bool(),
        ::testing::Values(PlaceCase{"Default", nullptr, nullptr, {67, 67}, {67, 67}, {1000, 1000}},
                          PlaceCase{"Moved", nullptr, nullptr, {67, 67}, {300, 20}, {4500, 300}},
                          PlaceCase{"ResetToZero", "0", "0", {0, 0}, {0, 0}, {0, 0}},
                          PlaceCase{"Stored", "1500", "750", {100, 50}, {100, 50}, {1500, 750}})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) ? "Queue" : "Files") + std::get<1>(info.param).name;
    });

TEST_F(QuickPicks, EscapeClosesEitherWindowAndTheMainWindowComesBack) {
    // Both windows run in one fixture, so the second opens after the first was discarded.
    for (const bool queueWindow : {false, true}) {
        SCOPED_TRACE(queueWindow ? "queue" : "files");
        QWidget* w = nullptr;
        if (queueWindow) {
            h.controller->openQueueQuickPick();
            w = h.controller->queueQuickPick();
        } else {
            h.controller->openQuickPick();
            w = h.controller->quickPick();
        }
        ASSERT_TRUE(w);
        ASSERT_FALSE(main->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(main->isVisible()) << "a hidden main window and no quick pick leave nothing on screen";
        EXPECT_EQ(queueWindow ? static_cast<QWidget*>(h.controller->queueQuickPick())
                              : static_cast<QWidget*>(h.controller->quickPick()),
                  nullptr);
    }
}

TEST_F(QuickPicks, TheFileWindowListsTheSelectorsFolderAndReReadsItOnRefresh) {
    const QString dir = h.drawingsDir() + "/P";
    QDir().mkpath(dir);
    // Only a.dwg has real drawing bytes, so it alone has a picture to preview. c.txt fails the
    // pattern, while B.DWG matches "*.dwg" regardless of case.
    touch(dir + "/a.dwg", sampleBytes("example_2000.dwg"));
    touch(dir + "/B.DWG");
    touch(dir + "/c.txt");
    auto* selector = part<SelectorPanel>(main);
    ASSERT_TRUE(selector->setCurrentDirectory(dir));
    selector->setPattern("*.dwg");

    QTest::mouseClick(main->findChild<QPushButton*>("cmdQuickPick"), Qt::LeftButton);
    frmQuickPick* w = h.controller->quickPick();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), " Quick Pick");
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(w->files(), (QStringList{"a.dwg", "B.DWG"}));

    touch(dir + "/new.dwg");
    // The list stays as it was filled on opening.
    EXPECT_EQ(w->files().size(), 2) << "not re-read by itself";
    QTest::mouseClick(w->findChild<QPushButton*>("cmdRefresh"), Qt::LeftButton);
    EXPECT_EQ(w->files(), (QStringList{"a.dwg", "B.DWG", "new.dwg"}));
    touch(dir + "/free.dwg");
    // The point is near the bottom centre of the window, off the list.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() - 3));
    EXPECT_TRUE(w->files().contains("free.dwg")) << "a click on the window's free area re-reads";

    auto* files = w->findChild<QListWidget*>("File1");
    clickItem(files, int(w->files().indexOf("a.dwg")));
    EXPECT_EQ(previewed(), dir + "/a.dwg");
    EXPECT_EQ(h.controller->preview()->thumbnail()->picture().size(), QSize(184, 126));

    h.starter.clear();
    clickItem(files, int(w->files().indexOf("B.DWG")), true);
    // Return on the current row opens it just as the double click did.
    files->setCurrentRow(int(w->files().indexOf("new.dwg")));
    QTest::keyClick(files, Qt::Key_Return);
    EXPECT_EQ(h.starter.opened(), (QStringList{dir + "/B.DWG", dir + "/new.dwg"}));

    // Created while the quick pick is open, so it can only be seen if the selector re-reads its
    // folder on close.
    touch(dir + "/later.dwg");
    w->close();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(selector->filesInView().contains("later.dwg")) << "the selector re-reads its folder";
    EXPECT_FALSE(h.controller->quickPick());
}

} // namespace
