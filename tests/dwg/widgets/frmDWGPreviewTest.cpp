/*
 * Tests the drawing preview window on its own and inside the main window: its minimum size, where
 * it opens, what place it stores, and which picture it shows. Places are kept in the store under
 * Startup as twips, 15 to a pixel, and become whole pixels when the window is shown, so 1000 twips
 * open at 67 pixels. The size rule works on the outer frame, and the thumbnail's label fills the
 * client less a fixed margin. Drawings reach the window through previewDrawing, from a file click
 * in the selector or a click or arrow key in the queue, and are loaded only while the window is
 * visible.
 */
#include "dwg/widgets/frmDWGPreview.h"

#include "shell/widgets/frmOptions.h"
#include "app/widgets/MainWindowHarness.h"
#include "dwg/DwgSamples.h"
#include "dwg/widgets/DwgThumbnail.h"
#include "queue/widgets/SelectorPanel.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class PreviewWindow : public ::testing::Test {
  protected:
    // Returns the stored place in twips, the unit the store keeps; a missing key falls back to
    // "none", which toInt turns into 0.
    QPoint stored() const {
        return {h.store.read("Startup", "DWGPreviewLeft", "none").toInt(),
                h.store.read("Startup", "DWGPreviewTop", "none").toInt()};
    }
    // The label inside the thumbnail that holds the scaled picture; its geometry and pixmap are
    // what the size and picture tests check.
    QLabel* surface() const { return w.thumbnail()->surface(); }

    MainWindowHarness h;
    // Built on the harness's store, so values put through h before the first toggle decide where
    // it opens, and what it writes can be read back with stored().
    frmDWGPreview w{h.store};
};

// One requested client size and, for each direction, whether the window should jump to the minimum
// outer size instead of keeping the request.
struct SizeCase {
    const char* name;
    QSize asked; ///< pixels, the client area
    bool snapsWidth;
    bool snapsHeight;
};

// Lets gtest print a case by its name rather than by its raw bytes in failure messages.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class PreviewSizes : public PreviewWindow, public ::testing::WithParamInterface<SizeCase> {};

// The rule works on the outer size: 3640 x 2551 twips are 243 x 171 pixels (rounded up),
// border and caption included; the picture is the outer size less 10 x 25, within the client.
TEST_P(PreviewSizes, NeverSmallerThanTheMinimumInEachDirectionOnItsOwn) {
    const SizeCase& c = GetParam();
    w.show();
    w.resize(c.asked);
    // The frame's extra width and height, so a kept size can be checked on the outer frame as
    // client plus decorations.
    const QSize decorations = w.frameGeometry().size() - w.size();
    const QSize outer = w.frameGeometry().size();
    // BothTooSmall asks for 100 x 80, below 243 x 171 outside, so both directions snap; TooNarrow
    // keeps its 300 height and only the width goes to 243.
    EXPECT_EQ(outer.width(), c.snapsWidth ? 243 : c.asked.width() + decorations.width());
    EXPECT_EQ(outer.height(), c.snapsHeight ? 171 : c.asked.height() + decorations.height());
    // The picture area is the outer size less 10 x 25, clipped to the client: a 243 x 171 frame
    // gives at most 233 x 146.
    EXPECT_EQ(surface()->geometry(),
              QRect(0, 0, qMin(outer.width() - 10, w.width()), qMin(outer.height() - 25, w.height())));
}

// Names each case by its name field, so the test list reads BothTooSmall, TooNarrow and so on.
INSTANTIATE_TEST_SUITE_P(Cases, PreviewSizes,
                         ::testing::Values(SizeCase{"BothTooSmall", {100, 80}, true, true},
                                           SizeCase{"TooNarrow", {120, 300}, true, false},
                                           SizeCase{"TooLow", {400, 100}, false, true},
                                           SizeCase{"Large", {500, 400}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewWindow, TheDesignSizeSnapsToTheMinimumWhenShown) {
    EXPECT_EQ(w.windowTitle(), " Kestrune Preview");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Showing applies the rule, so the window opens at exactly the minimum outer size.
    w.toggle();
    EXPECT_EQ(w.frameGeometry().size(), QSize(243, 171));
}

TEST_F(PreviewWindow, FirstShownAt1000TwipsAndTogglingWithoutMovingStoresTheSamePlace) {
    w.toggle();
    ASSERT_TRUE(w.isVisible());
    // No place is stored yet, so both coordinates default to 1000 twips: 1000 / 15 = 66.7, shown
    // at 67 pixels.
    EXPECT_EQ(w.pos(), QPoint(67, 67));
    w.toggle();
    EXPECT_FALSE(w.isVisible());
    // Converting 67 pixels back would give 1005, so an unmoved window must keep the stored 1000
    // rather than recompute it.
    EXPECT_EQ(stored(), QPoint(1000, 1000)) << "whole pixels must not creep into the stored place";
    // A second round trip checks that the value does not drift over repeated toggles.
    w.toggle();
    w.toggle();
    EXPECT_EQ(stored(), QPoint(1000, 1000));
}

TEST_F(PreviewWindow, AMovedWindowStoresItsPlaceAndOpensThereNextTime) {
    h.put("Startup", "DWGPreviewLeft", "3000");
    h.put("Startup", "DWGPreviewTop", "4500");
    w.toggle();
    // 3000 and 4500 twips divided by 15 give 200 and 300 pixels.
    EXPECT_EQ(w.pos(), QPoint(200, 300));
    w.move(240, 100);
    // Closing, not only toggling, stores the place: 240 x 15 = 3600 and 100 x 15 = 1500.
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(stored(), QPoint(3600, 1500));
    w.toggle();
    // The next opening reads 3600 and 1500 back and lands exactly where the window was left.
    EXPECT_EQ(w.pos(), QPoint(240, 100));
}

TEST_F(PreviewWindow, AStoredPlaceThatIsNoNumberCountsAsAbsent) {
    h.put("Startup", "DWGPreviewLeft", "left");
    h.put("Startup", "DWGPreviewTop", "450");
    w.toggle();
    // "left" is not a number, so the left falls back to 1000 twips (67 pixels), while the valid
    // 450 still gives 30.
    EXPECT_EQ(w.pos(), QPoint(67, 30));
}

// Runs once per sample drawing from dwgSamples; samples marked DwgSample::None have no picture to
// show.
class Thumbnails : public PreviewWindow, public ::testing::WithParamInterface<DwgSample> {};

TEST_P(Thumbnails, ShowsTheSamplesPictureFittedWithItsAspectKept) {
    const DwgSample& s = GetParam();
    w.show();
    w.resize(500, 400);
    DwgThumbnail* t = w.thumbnail();
    const bool hasPicture = s.picture != DwgSample::None;
    // setDwgFileName reports whether a picture was read; without one the thumbnail keeps a problem
    // text and its label shows nothing.
    EXPECT_EQ(t->setDwgFileName(dwgSamplePath(s.file)), hasPicture);
    if (!hasPicture) {
        EXPECT_TRUE(t->shown().isNull());
        EXPECT_FALSE(t->problem().isEmpty());
        EXPECT_TRUE(surface()->pixmap().isNull());
        return;
    }
    // picture() is the image at its own size; shown() is the copy scaled into the label.
    EXPECT_EQ(t->picture().size(), QSize(s.width, s.height));
    const QSize area = surface()->size();
    const QSize shown = t->shown().size();
    // Fits the area, touches it in one direction, and keeps the ratio to within a pixel.
    EXPECT_TRUE(shown.width() <= area.width() && shown.height() <= area.height());
    EXPECT_TRUE(shown.width() == area.width() || shown.height() == area.height());
    // The 0.02 tolerance allows for rounding the scaled sides to whole pixels.
    EXPECT_NEAR(double(shown.width()) / shown.height(), double(s.width) / s.height, 0.02);
    EXPECT_EQ(surface()->pixmap().size(), shown);

    // After a resize the same fit rules hold against the smaller label, so the picture is scaled
    // again on resize.
    w.resize(300, 300);
    EXPECT_TRUE(t->shown().width() <= surface()->width() && t->shown().height() <= surface()->height());
    EXPECT_TRUE(t->shown().width() == surface()->width() || t->shown().height() == surface()->height())
        << "the picture follows the window's size";
}

// gtest names may hold only letters, digits and underscores, so the dots and dashes of file names
// become underscores.
INSTANTIATE_TEST_SUITE_P(Samples, Thumbnails, ::testing::ValuesIn(dwgSamples()), [](const auto& info) {
    QString name = QString::fromUtf8(info.param.file);
    name.replace(u'.', u'_').replace(u'-', u'_');
    return name.toStdString();
});

TEST_F(PreviewWindow, PreviewDrawingShowsAPictureBlanksWhatHasNoneAndLeavesAHiddenWindowAlone) {
    const QString picture = dwgSamplePath("example_2018.dwg");
    // While the window is hidden, previewDrawing loads nothing and the file name stays empty.
    w.previewDrawing(picture);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.thumbnail()->dwgFileName().isEmpty());

    // Once the window is shown, the same call loads the picture.
    w.toggle();
    w.previewDrawing(picture);
    EXPECT_EQ(w.thumbnail()->dwgFileName(), picture);
    EXPECT_FALSE(w.thumbnail()->shown().isNull());

    struct Blank {
        const char* why;
        QString path;
    };
    // Each blank case starts from a loaded picture so the clearing can be seen: a drawing without
    // a picture, a release 12 file, a path that does not exist and an empty path must all leave no
    // file name and no pixmap.
    for (const Blank& b : {Blank{"no picture", dwgSamplePath("r2018_line_no_image.dwg")},
                           Blank{"release 12", dwgSamplePath("r11_entities-2d.dwg")},
                           Blank{"missing", h.drawingsDir() + "/none.dwg"}, Blank{"empty path", QString()}}) {
        w.previewDrawing(picture);
        ASSERT_FALSE(w.thumbnail()->shown().isNull());
        w.previewDrawing(b.path);
        EXPECT_TRUE(w.thumbnail()->dwgFileName().isEmpty()) << b.why;
        EXPECT_TRUE(w.thumbnail()->shown().isNull()) << b.why;
        EXPECT_TRUE(surface()->pixmap().isNull()) << b.why;
    }
}

// Through the main window as the program runs it.
class PreviewInMainWindow : public ::testing::Test {
  protected:
    // The preview window owned by the main window's controller, not a separate instance.
    frmDWGPreview* preview() { return h.controller->preview(); }
    // The main window's button that toggles the preview.
    QPushButton* previewButton() { return main->findChild<QPushButton*>("cmdDWGPreviewShow"); }

    MainWindowHarness h;
    frmMain* main = nullptr;
};

TEST_F(PreviewInMainWindow, ShownAtStartExactlyWhenDWGPreviewShowIs1) {
    for (const char* value : {"1", "0"}) {
        // h.discard() runs before each start, and the value is put before start because
        // DWGPreviewShow decides visibility when the main window starts.
        h.discard();
        h.put("Startup", "DWGPreviewShow", value);
        main = h.start();
        ASSERT_TRUE(main);
        EXPECT_EQ(preview()->isVisible(), QString(value) == "1") << value;
    }
}

TEST_F(PreviewInMainWindow, ThePreviewButtonTogglesTheWindowAndStoresItsPlace) {
    h.put("Startup", "DWGPreviewShow", "0");
    main = h.start();
    ASSERT_TRUE(main);
    // Left is put after start but before the first show: 1500 / 15 = 100, while the absent top
    // gives 67.
    h.put("Startup", "DWGPreviewLeft", "1500");
    QTest::mouseClick(previewButton(), Qt::LeftButton);
    ASSERT_TRUE(preview()->isVisible());
    EXPECT_EQ(preview()->pos(), QPoint(100, 67));
    preview()->move(110, 70);
    QTest::mouseClick(previewButton(), Qt::LeftButton);
    EXPECT_FALSE(preview()->isVisible());
    // The moved place of 110 and 70 pixels is stored as 1650 and 1050 twips.
    EXPECT_EQ(h.store.read("Startup", "DWGPreviewLeft", {}), "1650");
    EXPECT_EQ(h.store.read("Startup", "DWGPreviewTop", {}), "1050");
}

TEST_F(PreviewInMainWindow, AFileClickInTheSelectorAndAQueueClickPreviewTheDrawing) {
    main = h.start();
    ASSERT_TRUE(main);
    // Previews load only while the window is visible, so it must be shown at start for the clicks
    // below to reach it.
    ASSERT_TRUE(preview()->isVisible());
    auto* selector = part<SelectorPanel>(main);
    ASSERT_TRUE(selector->setCurrentDirectory(dwgSamplesDir()));
    selector->setPattern("*.dwg");
    auto* files = main->findChild<QListView*>("File1");
    ASSERT_TRUE(files);
    const QStringList names = selector->filesInView();
    // The row is looked up by name because the list's order comes from the selector.
    const int row = int(names.indexOf("example_2013.dwg"));
    ASSERT_GE(row, 0);
    const QModelIndex index = files->model()->index(row, 0);
    // Scrolling first puts the row's visual rect inside the viewport, so the click lands on it.
    files->scrollTo(index);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(index).center());
    // Both sides are made canonical since the selector may build the path differently from
    // dwgSamplePath.
    EXPECT_EQ(QFileInfo(preview()->thumbnail()->dwgFileName()).canonicalFilePath(),
              QFileInfo(dwgSamplePath("example_2013.dwg")).canonicalFilePath());
    EXPECT_EQ(preview()->thumbnail()->picture().size(), QSize(670, 448));

    // SetEntries fills the queue directly; clicking row 1 previews the second entry.
    h.controller->queue().SetEntries({dwgSamplePath("example_2018.dwg"), dwgSamplePath("example_r14.dwg")});
    auto* list = main->findChild<QListView*>("List1");
    ASSERT_TRUE(list);
    const QModelIndex second = list->model()->index(1, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
    EXPECT_EQ(preview()->thumbnail()->dwgFileName(), dwgSamplePath("example_r14.dwg"));
    // The arrow key moves the queue's focus, and the preview follows it.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(preview()->thumbnail()->dwgFileName(), dwgSamplePath("example_2018.dwg"));
    EXPECT_EQ(preview()->thumbnail()->picture().size(), QSize(852, 448));
}

TEST_F(PreviewInMainWindow, TheOptionsResetHidesThePreviewAndStores1000) {
    h.put("Startup", "DWGPreviewLeft", "3000");
    h.put("Startup", "DWGPreviewTop", "3000");
    main = h.start();
    ASSERT_TRUE(main);
    ASSERT_TRUE(preview()->isVisible());
    auto* reset = h.controller->options()->findChild<QPushButton*>("cmdResetDWGPreviewPos");
    ASSERT_TRUE(reset);
    // Reset hides the window and writes 1000 to both keys, replacing the 3000 put before start.
    reset->click();
    EXPECT_FALSE(preview()->isVisible());
    EXPECT_EQ(h.store.read("Startup", "DWGPreviewLeft", {}), "1000");
    EXPECT_EQ(h.store.read("Startup", "DWGPreviewTop", {}), "1000");
    QTest::mouseClick(previewButton(), Qt::LeftButton);
    // Reopened after the reset, the window sits at 1000 / 15 = 67 pixels.
    EXPECT_EQ(preview()->pos(), QPoint(67, 67));
}

} // namespace
