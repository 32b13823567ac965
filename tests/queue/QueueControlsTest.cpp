/*
 * Tests RefreshQueueControls, which turns a QueueControlInputs, given here as four positional
 * values, into a list of named ControlState entries. stateOf turns that list into a
 * name-to-enabled map and fails the test if any name appears twice. Each case checks a subset of
 * the controls and lists others that the result must leave out. A separate test runs inputs under
 * which several rows name the same controls and checks that each name still appears once.
 */
#include "queue/QueueControls.h"

#include "QueuePrinters.h"

#include <gtest/gtest.h>
#include <map>

using namespace kestrune;

namespace {

// A repeated name fails the EXPECT, but the loop carries on and the later value overwrites the
// earlier one.
std::map<QString, bool> stateOf(const QueueControlInputs& in) {
    std::map<QString, bool> m;
    for (const ControlState& c : RefreshQueueControls(in)) {
        EXPECT_EQ(m.count(c.name), 0u) << "named twice: " << c.name.toStdString();
        m[c.name] = c.enabled;
    }
    return m;
}

// expected holds only the controls a case cares about. untouched holds names that must be absent
// from the result altogether.
struct ControlCase {
    const char* name;
    QueueControlInputs in;
    std::map<QString, bool> expected; // a subset of the controls
    std::vector<QString> untouched;   // controls the rules must not name
};

void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << c.name;
}

class RefreshQueueControlsTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(RefreshQueueControlsTest, AppliesTheRowsTopToBottom) {
    const ControlCase& c = GetParam();
    const auto state = stateOf(c.in);
    for (const auto& [name, enabled] : c.expected) {
        // ASSERT stops the case at the first expected control that is missing, so state.at below
        // never throws.
        ASSERT_EQ(state.count(name), 1u) << name.toStdString();
        EXPECT_EQ(state.at(name), enabled) << name.toStdString();
    }
    for (const QString& name : c.untouched)
        EXPECT_EQ(state.count(name), 0u) << name.toStdString();
}

// Under "untouched" the controls are not named at all for these inputs, which is different from
// being named as disabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshQueueControlsTest,
    ::testing::Values(
        // Clear All on a full queue: both compile buttons go, even with a script.
        ControlCase{"empty_queue_with_script",
                    {0, 0, 3, false},
                    {{"Command1_Compile", false},
                     {"cmdCreateAndRun", false},
                     {"cmdRemoveAllDwg", false},
                     {"mnuCopyListtoClip", false},
                     {"cmdRemoveDwg", false},
                     {"cmdAddAll", true},
                     {"mnuGotoDir", false},
                     {"mnuSelected", false}},
                    {"cmdAddDwg", "mnuCopyWithExt", "mnuCopyWOExtension"}},
        ControlCase{"one_selected",
                    {1, 5, 2, false},
                    {{"mnuGotoDir", true},
                     {"mnuOpenDirInExplorer", true},
                     {"mnuSelected", true},
                     {"mnuCopySelectedtoClip", true},
                     {"Command1_Compile", true},
                     {"cmdCreateAndRun", true},
                     {"mnuCopyWithExt", true},
                     {"mnuCopyWOExtension", true}},
                    {"cmdRemoveDwg", "cmdAddDwg"}},
        ControlCase{"two_selected",
                    {2, 5, 2, true},
                    {{"mnuGotoDir", false},
                     {"mnuOpenDirInExplorer", false},
                     {"mnuSelected", true},
                     {"mnuCopySelectedtoClip", true},
                     {"mnuSort", true}},
                    {"Command1_Compile", "cmdCreateAndRun", "cmdRemoveDwg"}},
        ControlCase{"nothing_selected_empty_view",
                    {0, 5, 0, true},
                    {{"cmdRemoveDwg", false},
                     {"cmdAddAll", false},
                     {"cmdAddDwg", false},
                     {"mnuSelected", false},
                     {"mnuReverseOrder", true}},
                    {"mnuCopySelectedtoClip", "Command1_Compile"}},
        // A later row wins over an earlier one for the same control.
        ControlCase{"selected_but_queue_empty",
                    {1, 0, 1, true},
                    {{"mnuCopySelectedtoClip", false}, {"mnuGotoDir", true}, {"cmdRemoveDwg", false}},
                    {}}));

// Every input set here must give at least ten entries with no repeated name, and cmdRemoveAllDwg
// must be among them.
TEST(RefreshQueueControls, NamesEachControlOnce) {
    // Inputs under which several rows name the same controls (s and n rows, both view rows).
    const QueueControlInputs inputs[] = {
        {2, 3, 0, false}, {1, 0, 1, true}, {0, 0, 0, true}, {1, 5, 2, false}};
    for (const QueueControlInputs& in : inputs) {
        const QList<ControlState> all = RefreshQueueControls(in);
        ASSERT_GE(all.size(), 10) << "the rules name the queue's controls";
        std::map<QString, int> seen;
        for (const ControlState& c : all)
            ++seen[c.name];
        // The map's size equals the list's size only when no name occurs twice.
        EXPECT_EQ(seen.size(), std::size_t(all.size())) << "a control named twice";
        EXPECT_EQ(seen.count(QStringLiteral("cmdRemoveAllDwg")), 1u);
    }
}

} // namespace
