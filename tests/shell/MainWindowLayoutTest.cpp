/*
 * Tests decideMainWindowLayout, which takes the window's show state, outer size and client size.
 * It returns any width or height the window must be forced to, and the controls to place with
 * their rectangles. A table checks when the minimum size is forced and when controls are placed. A
 * second test sweeps widths and heights and checks that every placement fits its area without
 * overlapping the others.
 */
#include "shell/MainWindowLayout.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <QSet>
#include <QStringList>

using namespace kestrune;

namespace {

// The expected forced sizes are nullopt where the window must be left as it is.
struct ResizeCase {
    const char* name;
    WindowShowState state;
    int outerWidth, outerHeight;
    std::optional<int> forcedWidth, forcedHeight;
    bool placesControls;
};

void PrintTo(const ResizeCase& c, std::ostream* os) {
    *os << c.name;
}

class ResizeRules : public testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeRules, ForcesMinimumOnlyOnNormalWindowsAndPlacesControlsWhenTall) {
    const ResizeCase& c = GetParam();
    // The client area is the outer size less a 300-high menu bar.
    const ResizeDecision d =
        decideMainWindowLayout({c.state, c.outerWidth, c.outerHeight, c.outerWidth, c.outerHeight - 300});
    EXPECT_EQ(d.forcedWidth, c.forcedWidth);
    EXPECT_EQ(d.forcedHeight, c.forcedHeight);
    EXPECT_EQ(!d.placements.empty(), c.placesControls);
}

// A normal window 12105 wide is pushed to 12110 while 12106 stays, and a height of 8899 is pushed
// to 8910 while 8900 stays. Whether controls are placed follows only the height, so a forced width
// still places them. Maximized windows are never forced but get placements once tall, and
// minimized ones get neither. The last argument names each instance after its row, so row names
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, ResizeRules,
    testing::Values(
        // The stored default size of an empty store is raised at once in both directions.
        ResizeCase{"stored_default_size", WindowShowState::Normal, 10350, 7290, 12110, 8910, false},
        ResizeCase{"width_at_limit_springs_back", WindowShowState::Normal, 12105, 9000, 12110, std::nullopt,
                   true},
        ResizeCase{"width_just_above_limit_stays", WindowShowState::Normal, 12106, 9000, std::nullopt,
                   std::nullopt, true},
        ResizeCase{"height_at_limit_springs_back", WindowShowState::Normal, 13000, 8899, std::nullopt, 8910,
                   false},
        ResizeCase{"height_just_above_limit_places", WindowShowState::Normal, 13000, 8900, std::nullopt,
                   std::nullopt, true},
        ResizeCase{"maximized_small_is_left_alone", WindowShowState::Maximized, 9000, 6000, std::nullopt,
                   std::nullopt, false},
        ResizeCase{"maximized_tall_places", WindowShowState::Maximized, 9000, 12000, std::nullopt,
                   std::nullopt, true},
        ResizeCase{"minimized_is_left_alone", WindowShowState::Minimized, 2000, 400, std::nullopt,
                   std::nullopt, false}),
    [](const testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

// However tall or wide, the placed controls stay inside the area they are placed in (the
// selector's frame for its file view and two buttons, the client area otherwise) and clear of
// one another; the built window is checked in gui/WindowLayoutTest.
TEST(ResizeRules, TallWindowsKeepThePlacedControlsInsideAndApart) {
    // Controls whose rectangles are placed relative to Frame2 rather than to the client area.
    const QStringList inFrame = {QStringLiteral("File1"), QStringLiteral("Command4_explorer"),
                                 QStringLiteral("cmdQuickPick")};
    // The counter button lies over the bottom of the "Totals" label by design.
    auto designedOverlap = [](const QString& a, const QString& b) {
        return QSet<QString>{a, b} ==
               QSet<QString>{QStringLiteral("Label3"), QStringLiteral("cmdResetCounter")};
    };
    const int menuBar = 300;
    for (const int width : {mainlayout::kMinWidth, 15000, 30000}) {
        // Starts at the lowest height that places controls and goes well beyond it, for each width
        // from the minimum upward.
        for (const int height : {mainlayout::kHeightLimit + 1, 9500, 12000, 20000}) {
            const ResizeDecision d =
                decideMainWindowLayout({WindowShowState::Normal, width, height, width, height - menuBar});
            const std::string size = std::to_string(width) + "x" + std::to_string(height);
            ASSERT_FALSE(d.placements.empty()) << size;
            std::map<QString, QRect> placed;
            for (const ControlPlacement& p : d.placements)
                placed[objectNameOf(p.control)] = p.twips;
            // An ASSERT, because the frame rectangle below is read from this entry.
            ASSERT_TRUE(placed.count(QStringLiteral("Frame2"))) << size;
            const QRect client(0, 0, width, height - menuBar);
            // The frame's children are placed in the frame's own coordinates, so their area starts
            // at the origin with the frame's size.
            const QRect frame(QPoint(0, 0), placed[QStringLiteral("Frame2")].size());
            for (const auto& [name, rect] : placed) {
                EXPECT_FALSE(rect.isEmpty()) << size << " " << name.toStdString();
                EXPECT_TRUE((inFrame.contains(name) ? frame : client).contains(rect))
                    << size << " " << name.toStdString();
                for (const auto& [other, otherRect] : placed) {
                    // name < other visits each pair once. Controls in different areas are not
                    // compared, since their coordinates have different origins.
                    if (name < other && inFrame.contains(name) == inFrame.contains(other) &&
                        !designedOverlap(name, other)) {
                        EXPECT_FALSE(rect.intersects(otherRect))
                            << size << " " << name.toStdString() << " " << other.toStdString();
                    }
                }
            }
        }
    }
}

} // namespace
