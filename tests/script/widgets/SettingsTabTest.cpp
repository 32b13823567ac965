/*
 * Tests SettingsTab's four command blocks. Each default button asks a Yes/No warning and replaces
 * the blocks only on Yes. Block text, including CR LF line ends, is read back exactly as it was
 * set. The debug check box writes the DebugComments flag straight into the Settings object the tab
 * was built with.
 */
#include "script/widgets/SettingsTab.h"

#include "settings/Settings.h"
#include "gui/FormBuilder.h"
#include "support/FakeMessageBoxes.h"

#include <gtest/gtest.h>
#include <ostream>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;

namespace {

using Block = SettingsTab::Block;

struct DefaultCase {
    const char* name;
    const char* button;
    QString question;
    std::array<QString, 4> afterYes; // PreBatch, PreUserScript, PostUserScript, PostBatch
};

void PrintTo(const DefaultCase& c, std::ostream* os) {
    *os << c.name;
}

// Four different texts, so any block a button leaves alone shows up unchanged in afterYes.
const std::array<QString, 4> kBefore = {QStringLiteral("SDI 1"), QStringLiteral("ZOOM E\r\nBLIPMODE OFF"),
                                        QStringLiteral("_PURGE A * N"), QStringLiteral("SDI 0")};

class DefaultButtons : public testing::TestWithParam<DefaultCase> {
  protected:
    std::array<QString, 4> blocks() const {
        return {tab.blockText(Block::PreBatch), tab.blockText(Block::PreUserScript),
                tab.blockText(Block::PostUserScript), tab.blockText(Block::PostBatch)};
    }
    // Relies on the Block enumerators 0 to 3 being the four blocks in the order blocks() reads
    // them.
    void fill() {
        for (int i = 0; i < 4; ++i)
            tab.setBlockText(Block(i), kBefore[std::size_t(i)]);
    }

    FakeMessageBoxes boxes;
    Settings settings;
    // tab is declared after boxes and settings and is built on both.
    SettingsTab tab{boxes, settings};
};

TEST_P(DefaultButtons, AskFirstAndChangeTheBlocksOnlyOnYes) {
    const DefaultCase& c = GetParam();
    fill();
    // The first click is answered No and must change nothing. The second, answered Yes, applies
    // the defaults, and both clicks show the same warning.
    boxes.queueAnswer(MsgAnswer::No);
    control<QPushButton>(&tab, c.button)->click();
    EXPECT_EQ(blocks(), kBefore);

    boxes.queueAnswer(MsgAnswer::Yes);
    control<QPushButton>(&tab, c.button)->click();
    EXPECT_EQ(blocks(), c.afterYes);

    ASSERT_EQ(boxes.shown().size(), 2);
    for (const MessageBoxRequest& box : boxes.shown()) {
        EXPECT_EQ(box.title, QStringLiteral("Warning!"));
        EXPECT_EQ(box.text, c.question);
        EXPECT_EQ(box.icon, MsgIcon::Warning);
        EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    }
}

const QString kDefault = QStringLiteral(
    "By continuing, your SETTINGS tab information will be changed to a default setting.\r\n\r\nContinue?");

// For example, sdi sets PreBatch to _SDI 1, PostBatch to _SDI 0 and empties PostUserScript, while
// r14 empties only the outer two blocks. Every button except cmdClear keeps PreUserScript.
INSTANTIATE_TEST_SUITE_P(
    Frame5, DefaultButtons,
    testing::Values(
        DefaultCase{"sdi", "cmdSDIDefault", kDefault, {"_SDI 1", kBefore[1], "", "_SDI 0"}},
        DefaultCase{"close", "cmdCloseDefault", kDefault, {"", kBefore[1], "_CLOSE", ""}},
        DefaultCase{
            "r14",
            "cmdR14Default",
            QStringLiteral("By continuing, your SETTINGS tab information will be changed to the default "
                           "AutoCAD r14 settings.\r\n\r\nContinue?"),
            {"", kBefore[1], kBefore[2], ""}},
        DefaultCase{"clear",
                    "cmdClear",
                    QStringLiteral(
                        "Are you sure you want to clear the PREBATCH COMMAND, PREUSERSCRIPT, POSTUSERSCRIPT "
                        "and POSTBATCH Command boxes."),
                    {"", "", "", ""}}),
    [](const testing::TestParamInfo<DefaultCase>& info) { return std::string(info.param.name); });

TEST(SettingsTabBlocks, KeepCrLfBetweenLinesAndAtTheEnd) {
    FakeMessageBoxes boxes;
    Settings settings;
    SettingsTab tab(boxes, settings);
    // Texts come back exactly as set, including a trailing CR LF, leading blank lines and the
    // empty string.
    for (const QString& text : {QStringLiteral("ZOOM E\r\nBLIPMODE OFF"), QStringLiteral("_SDI 1\r\n"),
                                QStringLiteral("\r\n\r\n_QSAVE"), QString()}) {
        tab.setBlockText(Block::PreUserScript, text);
        EXPECT_EQ(tab.blockText(Block::PreUserScript), text);
    }
    EXPECT_EQ(tab.blockBox(Block::PostBatch)->objectName(), QStringLiteral("tbPostBatch"));
}

TEST(SettingsTabBlocks, DebugCheckBoxFollowsIntoTheSetting) {
    FakeMessageBoxes boxes;
    Settings settings;
    SettingsTab tab(boxes, settings);
    auto* debug = control<QCheckBox>(&tab, "cbIncludeDebugComments");
    // Each click writes the flag straight into Settings, with no OK step.
    debug->click();
    EXPECT_TRUE(settings.flag(Key::DebugComments));
    debug->click();
    EXPECT_FALSE(settings.flag(Key::DebugComments));
}

} // namespace
