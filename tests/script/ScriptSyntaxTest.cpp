/*
 * Tests the syntax check run on the script blocks before a compile. CheckScriptSyntax returns its
 * warning boxes in a fixed order, one per rule broken, and in these cases adds a closing hint
 * whenever a user-script rule fires. Each parameterised case starts from quiet(), a set of blocks
 * that breaks no rule, changes a field or switch, and lists the Box values it expects. expectedBox
 * maps each Box to the title and text the check must give. Further tests cover the message texts,
 * reading the switches from settings, and showing the boxes through a message box sink.
 */
#include "script/ScriptSyntax.h"

#include "settings/Settings.h"
#include "support/FakeMessageBoxes.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::syntaxtexts;

namespace {

// Short names for the boxes, in the order the check shows them.
enum Box {
    // The values double as indexes into the texts array of expectedBox, so the order here must
    // match that array.
    SpaceInBlank,
    LineEndsWithSpace,
    DoubleSpace,
    BlankLine,
    Lisp,
    PreEnd,
    PreUserEnd,
    PostUserEnd,
    PostEnd,
    SdiPre,
    SdiPost,
    Hint
};

MessageBoxRequest expectedBox(Box box) {
    // The four block-end texts share one suffix; each has its own prefix, in the order PreBatch,
    // PreUserScript, PostUserScript, PostBatch.
    const QString texts[] = {kSpaceInBlank,
                             kLineEndsWithSpace,
                             kDoubleSpace,
                             kBlankLine,
                             kLispWithLT,
                             kBlockEndPrefix[0] + kPleaseCorrect,
                             kBlockEndPrefix[1] + kPleaseCorrect,
                             kBlockEndPrefix[2] + kPleaseCorrect,
                             kBlockEndPrefix[3] + kPleaseCorrect,
                             kSdiPreBatch,
                             kSdiPostBatch,
                             kClosingHint};
    // Only the hint uses the name title; every other box carries the warning title. All boxes have
    // a warning icon and an OK button.
    return {box == Hint ? kNameTitle : kWarningTitle, texts[box], MsgIcon::Warning, MsgButtons::Ok, {}};
}

// Blocks that break no rule. The three blocks equal the defaults, as SwitchesComeFromTheSettings
// shows. The SDI commands raise nothing here because R14 is left false.
SyntaxCheckInputs quiet() {
    SyntaxCheckInputs in;
    in.UserScript = QStringLiteral("_AUDIT\r\n_Y");
    in.PreBatch = QStringLiteral("SDI 1");
    in.PreUserScript = QStringLiteral("ZOOM E\r\nBLIPMODE OFF");
    in.PostBatch = QStringLiteral("SDI 0");
    return in;
}

struct SyntaxCase {
    const char* name;
    std::function<void(SyntaxCheckInputs&)> setup;
    std::vector<Box> boxes;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const SyntaxCase& c, std::ostream* os) {
    *os << c.name;
}

class SyntaxTest : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(SyntaxTest, ShowsTheseBoxesInOrder) {
    const SyntaxCase& c = GetParam();
    SyntaxCheckInputs in = quiet();
    c.setup(in);
    const QList<MessageBoxRequest> shown = CheckScriptSyntax(in);
    // The count is asserted first so the loop below cannot index past the shown list.
    ASSERT_EQ(shown.size(), qsizetype(c.boxes.size()));
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
        SCOPED_TRACE(i);
        const MessageBoxRequest want = expectedBox(c.boxes[i]);
        EXPECT_EQ(shown[qsizetype(i)].title, want.title);
        EXPECT_EQ(shown[qsizetype(i)].text, want.text);
        EXPECT_EQ(shown[qsizetype(i)].icon, MsgIcon::Warning);
        EXPECT_EQ(shown[qsizetype(i)].buttons, MsgButtons::Ok);
    }
}

// Converts from UTF-8 so the cases can set fields from plain literals.
void set(QString& field, const char* text) {
    field = QString::fromUtf8(text);
}

// Cases are named in the test output by the lambda at the end. In them, a blank-only first line
// counts as a line ending with a space but not as a space on a blank line. A trailing blank on the
// last line, and a single leading line end, are fine. Two line ends at the end make a blank line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyntaxTest,
    ::testing::Values(
        SyntaxCase{"CleanScriptShowsNothing", [](SyntaxCheckInputs&) {}, {}},
        SyntaxCase{"SpaceOnABlankLine",
                   [](SyntaxCheckInputs& in) { set(in.UserScript, "A\r\n \r\nB"); },
                   {SpaceInBlank, LineEndsWithSpace, Hint}},
        SyntaxCase{"FirstLineOfOneBlankIsNotABlankLine",
                   [](SyntaxCheckInputs& in) { set(in.UserScript, " \r\nB"); },
                   {LineEndsWithSpace, Hint}},
        SyntaxCase{
            "LastLineEndingInABlankIsFine", [](SyntaxCheckInputs& in) { set(in.UserScript, "A\r\nB "); }, {}},
        SyntaxCase{"LineEndsWithSpace",
                   [](SyntaxCheckInputs& in) { set(in.UserScript, "ZOOM \r\nE"); },
                   {LineEndsWithSpace, Hint}},
        SyntaxCase{"DoubleSpaceFiresOnceHoweverOften",
                   [](SyntaxCheckInputs& in) { set(in.UserScript, "ZOOM  E\r\nPAN  0,0    1,1"); },
                   {DoubleSpace, Hint}},
        SyntaxCase{"DoubleSpaceSwitchedOffShowsNoHint",
                   [](SyntaxCheckInputs& in) {
                       set(in.UserScript, "ZOOM  E");
                       // With the double-space switch off, the only broken rule is silenced, and
                       // no hint is shown either.
                       in.WarnDoubleSpace = false;
                   },
                   {}},
        SyntaxCase{"ScriptEndingInTwoLineEnds",
                   [](SyntaxCheckInputs& in) { set(in.UserScript, "A\r\n\r\n"); },
                   {BlankLine, Hint}},
        SyntaxCase{
            "ScriptStartingWithOneLineEnd", [](SyntaxCheckInputs& in) { set(in.UserScript, "\r\nA"); }, {}},
        SyntaxCase{"LispWithLT",
                   [](SyntaxCheckInputs& in) {
                       set(in.UserScript, "(load \"x.lsp\")");
                       // Lisp in the user script warns only when LT is set; the same script
                       // without it is clean.
                       in.LT = true;
                   },
                   {Lisp, Hint}},
        SyntaxCase{
            "LispWithoutLT", [](SyntaxCheckInputs& in) { set(in.UserScript, "(load \"x.lsp\")"); }, {}},
        SyntaxCase{"ClosingBeforeTheOnlyOpening",
                   [](SyntaxCheckInputs& in) {
                       set(in.UserScript, "a) b (c");
                       // A closing parenthesis before the only opening one is not taken as lisp,
                       // even with LT set.
                       in.LT = true;
                   },
                   {}},
        SyntaxCase{"SdiWithR14NoHint",
                   [](SyntaxCheckInputs& in) {
                       set(in.PreBatch, "_SDI 1");
                       // With R14 set, SDI in a block warns, and the leading underscore does not
                       // hide it. The default PostBatch SDI 0 gives the second box, and no hint
                       // follows.
                       in.R14 = true;
                   },
                   {SdiPre, SdiPost}},
        SyntaxCase{"SdiInLowerCase",
                   [](SyntaxCheckInputs& in) {
                       set(in.PreBatch, "sdi 1");
                       set(in.PostBatch, "");
                       // The SDI match ignores case, and an empty PostBatch gives no post-batch
                       // SDI box.
                       in.R14 = true;
                   },
                   {SdiPre}},
        SyntaxCase{"BlockEndingInCrLf",
                   [](SyntaxCheckInputs& in) { set(in.PostUserScript, "_CLOSE\r\n"); },
                   {PostUserEnd}},
        SyntaxCase{"BlockEndingInBlank", [](SyntaxCheckInputs& in) { set(in.PreBatch, "SDI 1 "); }, {PreEnd}},
        SyntaxCase{"EveryRuleBrokenGivesTwelveBoxes",
                   [](SyntaxCheckInputs& in) {
                       set(in.UserScript, "A\r\n \r\n\r\nZOOM  E \r\n(load)");
                       set(in.PreBatch, "SDI 1 ");
                       set(in.PreUserScript, "ZOOM E\r\n");
                       set(in.PostUserScript, "_CLOSE ");
                       set(in.PostBatch, "SDI 0\r\n");
                       // Breaking every rule at once yields all twelve boxes in the enum's order,
                       // which pins the order the check shows them in.
                       in.LT = true;
                       in.R14 = true;
                   },
                   {SpaceInBlank, LineEndsWithSpace, DoubleSpace, BlankLine, Lisp, PreEnd, PreUserEnd,
                    PostUserEnd, PostEnd, SdiPre, SdiPost, Hint}},
        SyntaxCase{"SwitchesOffLeaveOnlyBlockTests",
                   [](SyntaxCheckInputs& in) {
                       set(in.UserScript, "A\r\n \r\n\r\nZOOM  E \r\n(load)");
                       set(in.PostBatch, "SDI 0 ");
                       // With the four user-script switches off and LT left false, the blank,
                       // space and lisp faults pass silently. Only the block-end test on PostBatch
                       // still fires.
                       in.WarnSpaceInBlank = in.WarnLineEndsWithSpace = in.WarnDoubleSpace =
                           in.WarnBlankLine = false;
                   },
                   {PostEnd}}),
    [](const ::testing::TestParamInfo<SyntaxCase>& info) { return std::string(info.param.name); });

TEST(SyntaxTexts, EveryMessageStartsWithALineEnd) {
    // Each message begins with CR LF. The second check pins the full PreBatch block-end text,
    // prefix and suffix joined.
    for (int b = SpaceInBlank; b <= Hint; ++b)
        EXPECT_TRUE(expectedBox(Box(b)).text.startsWith(QStringLiteral("\r\n"))) << b;
    EXPECT_EQ(kBlockEndPrefix[0] + kPleaseCorrect,
              QStringLiteral(
                  "\r\nYour PREBATCH command (on the SETTINGS TAB) seems to end with a SPACE or a CARRIAGE "
                  "RETURN.\r\nPlease correct this and recreate your Batch Script."));
}

TEST(SyntaxInputs, SwitchesComeFromTheSettings) {
    Settings s = Settings::defaults(HostDefaults{});
    // Only the flags changed here differ from the defaults; the other switches and the blocks come
    // from Settings::defaults.
    s.setFlag(Key::WarnDoubleSpace, false);
    s.setFlag(Key::LT, true);
    const SyntaxCheckInputs in = syntaxInputsFromSettings(s, QStringLiteral("X"));
    EXPECT_TRUE(in.WarnSpaceInBlank);
    EXPECT_FALSE(in.WarnDoubleSpace);
    EXPECT_TRUE(in.LT);
    EXPECT_FALSE(in.R14);
    EXPECT_EQ(in.PreBatch, QStringLiteral("SDI 1"));
    EXPECT_EQ(in.PreUserScript, QStringLiteral("ZOOM E\r\nBLIPMODE OFF"));
    EXPECT_EQ(in.PostBatch, QStringLiteral("SDI 0"));
}

TEST(SyntaxBoxes, ShownOneAfterTheOther) {
    test::FakeMessageBoxes boxes;
    SyntaxCheckInputs in = quiet();
    in.UserScript = QStringLiteral("ZOOM  E");
    // A double space gives the warning box and then the hint, shown one after the other in that
    // order.
    showScriptSyntaxWarnings(in, boxes);
    EXPECT_EQ(boxes.titles(), (QStringList{kWarningTitle, kNameTitle}));
}

} // namespace
