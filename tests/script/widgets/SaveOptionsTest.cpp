/*
 * Tests the SaveOptions check boxes for SAVEAS, trial run and no save, which SaveOptions places on
 * a host widget and keeps mutually exclusive, and the SaveMode each combination gives. It also
 * tests the Yes/No question asked when No Save is turned on while the PreUserScript block holds
 * text. The fixture plays the main window's part: it holds the block, tells SaveOptions whether
 * the block is empty, and empties it when preUserScriptClearRequested fires.
 */
#include "script/widgets/SaveOptions.h"

#include "gui/FormBuilder.h"
#include "support/FakeMessageBoxes.h"

#include <gtest/gtest.h>
#include <ostream>
#include <QCheckBox>
#include <QWidget>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The checked state of the three boxes. The defaulted == lets EXPECT_EQ compare whole states, and
// PrintTo below prints them by name on failure.
struct Modes {
    bool saveAs, trial, noSave;
    bool operator==(const Modes&) const = default;
};

void PrintTo(const Modes& m, std::ostream* os) {
    *os << "{SAVEAS " << m.saveAs << ", Trial " << m.trial << ", NoSave " << m.noSave << "}";
}

// One click: the starting states, the box clicked, and the states and SaveMode expected after it.
// name becomes the test's suffix.
struct ClickCase {
    const char* name;
    Modes before;
    const char* clicked;
    Modes after;
    SaveMode mode;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

// Plays the main window's part around SaveOptions: it owns the host the boxes sit on, the message
// boxes, and the PreUserScript text.
class SaveOptionsFixture {
  public:
    // host, boxes and preUserScript are declared before options, so they exist when options is
    // built on them. The connection answers a clear request by emptying the block and telling
    // options it is empty.
    SaveOptionsFixture() : options(boxes, &host) {
        QObject::connect(&options, &SaveOptions::preUserScriptClearRequested,
                         [this] { setPreUserScript({}); });
    }
    /// The block as the main window holds it, told to the frame as the main window tells it.
    void setPreUserScript(const QString& text) {
        preUserScript = text;
        options.setPreUserScriptEmpty(text.isEmpty());
    }
    QCheckBox* box(const char* name) { return control<QCheckBox>(&host, name); }
    // The three boxes are found by object name under host, where SaveOptions puts them.
    Modes modes() {
        return {box("chkSaveAS")->isChecked(), box("TrialRunChk")->isChecked(),
                box("chkNoSave")->isChecked()};
    }
    void set(const Modes& m) {
        // Straight onto the boxes, below the rules, to reach any starting state.
        const QSignalBlocker a(box("chkSaveAS")), b(box("TrialRunChk")), c(box("chkNoSave"));
        box("chkSaveAS")->setChecked(m.saveAs);
        box("TrialRunChk")->setChecked(m.trial);
        box("chkNoSave")->setChecked(m.noSave);
    }

    QWidget host;
    FakeMessageBoxes boxes;
    QString preUserScript;
    SaveOptions options;
};

class SaveOptionClicks : public testing::TestWithParam<ClickCase> {};

TEST_P(SaveOptionClicks, CheckingOneUnchecksTheOthers) {
    const ClickCase& c = GetParam();
    SaveOptionsFixture f;
    f.set(c.before);
    f.box(c.clicked)->click();
    EXPECT_EQ(f.modes(), c.after);
    EXPECT_EQ(f.options.mode(), c.mode);
    EXPECT_TRUE(f.boxes.shown().isEmpty()); // the PreUserScript is empty: no question
}

// Turning a box on clears the other two and selects its mode; turning one off leaves the others
// alone and falls back to QSave. nosave_on_clears_both starts with SAVEAS and Trial both on, a
// state reached through set().
INSTANTIATE_TEST_SUITE_P(Frame3, SaveOptionClicks,
                         testing::Values(ClickCase{"saveas_on_clears_trial",
                                                   {false, true, false},
                                                   "chkSaveAS",
                                                   {true, false, false},
                                                   SaveMode::SaveAs},
                                         ClickCase{"saveas_on_clears_nosave",
                                                   {false, false, true},
                                                   "chkSaveAS",
                                                   {true, false, false},
                                                   SaveMode::SaveAs},
                                         ClickCase{"trial_on_clears_saveas",
                                                   {true, false, false},
                                                   "TrialRunChk",
                                                   {false, true, false},
                                                   SaveMode::Trial},
                                         ClickCase{"trial_on_clears_nosave",
                                                   {false, false, true},
                                                   "TrialRunChk",
                                                   {false, true, false},
                                                   SaveMode::Trial},
                                         ClickCase{"nosave_on_clears_both",
                                                   {true, true, false},
                                                   "chkNoSave",
                                                   {false, false, true},
                                                   SaveMode::NoSave},
                                         ClickCase{"saveas_off_leaves_rest",
                                                   {true, false, false},
                                                   "chkSaveAS",
                                                   {false, false, false},
                                                   SaveMode::QSave},
                                         ClickCase{"trial_off_leaves_rest",
                                                   {false, true, false},
                                                   "TrialRunChk",
                                                   {false, false, false},
                                                   SaveMode::QSave},
                                         ClickCase{"nosave_off_leaves_rest",
                                                   {false, false, true},
                                                   "chkNoSave",
                                                   {false, false, false},
                                                   SaveMode::QSave}),
                         [](const testing::TestParamInfo<ClickCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SaveOptionsNoSave, AsksAboutANonEmptyPreUserScriptAndYesClearsIt) {
    // Runs once per answer. The question is shown once either way, Yes empties the block through
    // preUserScriptClearRequested, and No Save stays checked whatever the answer.
    for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        SaveOptionsFixture f;
        f.setPreUserScript(QStringLiteral("ZOOM E\r\nBLIPMODE OFF"));
        f.boxes.queueAnswer(answer);
        f.box("chkNoSave")->click();
        ASSERT_EQ(f.boxes.shown().size(), 1);
        const MessageBoxRequest& box = f.boxes.shown()[0];
        EXPECT_EQ(box.title, QStringLiteral("Hmmm..."));
        EXPECT_EQ(box.buttons, MsgButtons::YesNo);
        EXPECT_EQ(
            box.text,
            QStringLiteral(
                "You have selected 'NO SAVE'.\r\n\r\nIt is recommended that you keep your PREUSERSCRIPT "
                "commands (on the SETTINGS TAB) BLANK when using this feature...\r\n\r\nOtherwise "
                "your script MAY NOT RUN properly...\r\n\r\nWould you like to clear the PREUSERSCRIPT "
                "commands now?"));
        EXPECT_EQ(f.preUserScript.isEmpty(), answer == MsgAnswer::Yes);
        EXPECT_TRUE(f.box("chkNoSave")->isChecked());
    }
}

TEST(SaveOptionsNoSave, SettingAStateAlreadyShownRunsNoRule) {
    SaveOptionsFixture f;
    f.setPreUserScript(QStringLiteral("ZOOM E"));
    f.box("chkNoSave")->click();
    // boxes is cleared after the first click's question, so only messages from setNoSave on the
    // already-checked box are counted.
    f.boxes.clear();
    f.options.setNoSave(true);
    EXPECT_TRUE(f.boxes.shown().isEmpty());
}

} // namespace
