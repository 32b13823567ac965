#include "shell/MainWindowLayout.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace kestrune;

namespace {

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
    const ResizeDecision d =
        decideMainWindowLayout({c.state, c.outerWidth, c.outerHeight, c.outerWidth, c.outerHeight - 300});
    EXPECT_EQ(d.forcedWidth, c.forcedWidth);
    EXPECT_EQ(d.forcedHeight, c.forcedHeight);
    EXPECT_EQ(!d.placements.empty(), c.placesControls);
}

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

TEST(ResizeRules, TallWindowStretchesQueueSelectorAndMovesBottomRow) {
    // W and H are the client area, OH the window's own height.
    const ResizeDecision d = decideMainWindowLayout({WindowShowState::Normal, 15000, 10000, 14880, 9400});
    auto at = [&](const char* name) {
        for (const ControlPlacement& p : d.placements)
            if (p.name == QLatin1String(name))
                return p.twips;
        ADD_FAILURE() << name << " not placed";
        return QRect();
    };
    EXPECT_EQ(at("List1"), QRect(4067, 3645, 14880 - 4200, 9400 - 4400));
    EXPECT_EQ(at("Frame2"), QRect(60, 66, 2747, 9400 - 100));
    EXPECT_EQ(at("File1"), QRect(120, 3480, 2475, 10000 - 4700));
    EXPECT_EQ(at("Command4_explorer"), QRect(1450, 10000 - 1200, 1100, 310));
    EXPECT_EQ(at("cmdQuickPick"), QRect(200, 10000 - 1200, 1200, 310));
    EXPECT_EQ(at("Command1_Compile"), QRect(4500, 9400 - 650, 2500, 547));
    EXPECT_EQ(at("cmdCreateAndRun"), QRect(7080, 9400 - 650, 2500, 547));
    EXPECT_EQ(at("cmdQueueQuickPick"), QRect(10500, 9400 - 650, 1100, 375));
    EXPECT_EQ(at("Label3"), QRect(2890, 9400 - 650, 1169, 282));
    EXPECT_EQ(at("cmdResetCounter"), QRect(2914, 9400 - 385, 1050, 320));
    EXPECT_EQ(d.placements.size(), 10u);
}

} // namespace
