/*
 * Tests DwgPreviewLayout: afterResize gives the window and picture sizes after a resize, and
 * fitted scales a picture into an area. The resize cases pin the limits. A window below 3640 wide
 * or 2551 high snaps up to that in the short direction. The picture follows the window only in
 * directions that were large enough.
 */
#include "dwg/DwgPreviewLayout.h"

#include <gtest/gtest.h>

using namespace kestrune;

namespace {

struct ResizeCase {
    const char* name;
    QSize window, picture;
    QSize expectedWindow, expectedPicture;
};

void PrintTo(const ResizeCase& c, std::ostream* os) {
    *os << c.name;
}

class PreviewResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(PreviewResize, SnapsBackInTheDirectionThatWasTooSmall) {
    const ResizeCase& c = GetParam();
    const DwgPreviewLayout::Sizes s = DwgPreviewLayout::afterResize(c.window, c.picture);
    EXPECT_EQ(s.window, c.expectedWindow);
    EXPECT_EQ(s.picture, c.expectedPicture);
}

// Where the window is large enough, the picture is the window less 150 wide and 375 high, so 6000
// x 4000 gives 5850 x 3625. In a direction that snaps, the picture keeps its old size. In
// too_narrow_only the width stays 100 and the height becomes 4000 - 375.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewResize,
    ::testing::Values(ResizeCase{"large", {6000, 4000}, {3525, 2190}, {6000, 4000}, {5850, 3625}},
                      // The last sizes that still count as large enough, and the first that snap.
                      ResizeCase{"just_large_enough", {3640, 2551}, {1, 1}, {3640, 2551}, {3490, 2176}},
                      ResizeCase{"one_below_both", {3639, 2550}, {100, 200}, {3640, 2551}, {100, 200}},
                      ResizeCase{"too_narrow_only", {3000, 4000}, {100, 200}, {3640, 4000}, {100, 3625}},
                      ResizeCase{"too_low_only", {5000, 1000}, {100, 200}, {5000, 2551}, {4850, 200}},
                      ResizeCase{
                          "design_size_snaps", {3525, 2190}, {3525, 2190}, {3640, 2551}, {3525, 2190}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewFitted, KeepsTheAspectRatioInsideTheArea) {
    QImage wide(852, 448, QImage::Format_RGB32);
    wide.fill(Qt::white);
    for (const QSize area : {QSize(300, 300), QSize(1000, 100), QSize(852, 448), QSize(2000, 2000)}) {
        const QImage f = DwgPreviewLayout::fitted(wide, area);
        ASSERT_FALSE(f.isNull());
        EXPECT_LE(f.width(), area.width());
        EXPECT_LE(f.height(), area.height());
        // One side fills the area; the ratio stays within a pixel's rounding.
        EXPECT_TRUE(f.width() == area.width() || f.height() == area.height());
        // The allowed error is the ratio over the shorter side times two, about two pixels of
        // rounding. For area 1000 x 100 the picture is 100 high and about 190 wide.
        EXPECT_NEAR(double(f.width()) / f.height(), 852.0 / 448.0,
                    852.0 / 448.0 / std::min(f.width(), f.height()) * 2);
    }
}

TEST(PreviewFitted, NoPictureOrNoRoomShowsNothing) {
    QImage picture(10, 10, QImage::Format_RGB32);
    EXPECT_TRUE(DwgPreviewLayout::fitted(QImage(), QSize(100, 100)).isNull());
    EXPECT_TRUE(DwgPreviewLayout::fitted(picture, QSize(0, 100)).isNull());
}

} // namespace
