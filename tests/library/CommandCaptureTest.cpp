/*
 * Tests the conversion of a captured command-line history into a script. LineHasColon and
 * LineHasDoubleBlank decide whether a line is kept, and CaptureLineAnswer turns a kept line into
 * its script line. CaptureScript applies this to every line of a history and joins the results
 * with CR LF between a ";BEGIN SCRIPT" and an ";END SCRIPT" line. Parameterized tables cover
 * single kept lines, dropped lines and whole sessions with each form of line end, and a last test
 * checks the layout of the instruction text.
 */
#include "library/CommandCapture.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QStringList>

using namespace kestrune;

namespace {

// `what` names the instance in the test's name, so it holds only letters, digits and underscores.
struct AnswerCase {
    const char* what;
    QString line;
    QString answer;
};

// GoogleTest finds this through argument lookup, so a failing case prints by its name.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.what;
}

class CaptureLineAnswerTable : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CaptureLineAnswerTable, KeptLineGivesItsScriptLine) {
    const AnswerCase& c = GetParam();
    // Every table line is one the filter keeps: it has a colon and no two blanks in a row.
    EXPECT_TRUE(LineHasColon(c.line));
    EXPECT_FALSE(LineHasDoubleBlank(c.line));
    // From the table, the answer is the text after the last colon, without the blank after it but
    // keeping a tab, upper-cased with ß becoming SS. A line holding the lower-case "corner:"
    // anywhere gives the mouse marker instead.
    EXPECT_EQ(CaptureLineAnswer(c.line), c.answer);
    // The whole parse carries the same line between its frame lines.
    EXPECT_EQ(CaptureScript(c.line), ";BEGIN SCRIPT\r\n" + c.answer + "\r\n;END SCRIPT");
}

INSTANTIATE_TEST_SUITE_P(
    Table, CaptureLineAnswerTable,
    ::testing::Values(AnswerCase{"command_prompt", "Command: ZOOM", "ZOOM"},
                      AnswerCase{"point_answer", "Specify first point: 0,0", "0,0"},
                      AnswerCase{"message_after_colon_upper_cased", "Select objects: 1 found", "1 FOUND"},
                      AnswerCase{"mouse_corner", "Specify opposite corner: 10,10",
                                 "< *** POINT(S) SELECTED WITH MOUSE *** >"},
                      AnswerCase{"bare_enter", "Command:", ""},
                      AnswerCase{"bare_enter_after_blank", "Command: ", ""},
                      AnswerCase{"option_prompt", "Enter an option [Make/Set/New]: m", "M"},
                      AnswerCase{"text_after_last_colon", "At 12:30", "30"},
                      AnswerCase{"capital_corner_is_typed", "Specify opposite Corner: 5,5", "5,5"},
                      AnswerCase{"corner_anywhere_in_line",
                                 "Other corner: 3,4 or corner:", "< *** POINT(S) SELECTED WITH MOUSE *** >"},
                      AnswerCase{"corner_without_colon_is_typed", "Specify corner point: 2,2", "2,2"},
                      AnswerCase{"tab_is_not_trimmed", "Command: \tLINE", "\tLINE"},
                      AnswerCase{"lower_letters_beyond_ascii", QString::fromUtf8("Enter name: straße"),
                                 QString::fromUtf8("STRASSE")}),
    [](const auto& info) { return std::string(info.param.what); });

struct DropCase {
    const char* what;
    QString line;
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.what;
}

class DroppedLines : public ::testing::TestWithParam<DropCase> {};

// A dropped line adds nothing, not even the empty line a bare enter gives, so only the two frame
// lines are joined.
TEST_P(DroppedLines, LeaveOnlyTheFrame) {
    EXPECT_EQ(CaptureScript(GetParam().line), ";BEGIN SCRIPT\r\n;END SCRIPT");
}

// Two blanks in a row drop a line wherever they stand, even after the colon.
INSTANTIATE_TEST_SUITE_P(Table, DroppedLines,
                         ::testing::Values(DropCase{"no_colon", "Regenerating model."},
                                           DropCase{"padded_status", "Current layer:  0"},
                                           DropCase{"double_blank_before_colon", "Status  line: X"},
                                           DropCase{"empty", ""}),
                         [](const auto& info) { return std::string(info.param.what); });

// Only two spaces in a row count as a double blank; two tabs do not.
TEST(LineTests, ColonAndDoubleBlankAnywhere) {
    EXPECT_TRUE(LineHasColon(":"));
    EXPECT_TRUE(LineHasColon("end:"));
    EXPECT_FALSE(LineHasColon("no colon; here"));
    EXPECT_TRUE(LineHasDoubleBlank("  lead"));
    EXPECT_TRUE(LineHasDoubleBlank("trail  "));
    EXPECT_FALSE(LineHasDoubleBlank(" a b "));
    EXPECT_FALSE(LineHasDoubleBlank("a\t\tb"));
}

struct ParseCase {
    const char* what;
    QString history;
    QString script;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.what;
}

class WholeParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(WholeParse, GivesTheCapturedScript) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(CaptureScript(c.history), c.script);
    // The output is rebuilt from scratch on every parse.
    EXPECT_EQ(CaptureScript(c.history), c.script);
}

// Traced through the rules: the line without a colon and "Regenerating model." are dropped, and
// "Current layer:  ..." is dropped for its two blanks. "Command: LINE Specify first point: 0,0"
// keeps only "0,0", the text after its last colon. The "opposite corner: " line becomes the mouse
// marker, and the bare option prompt and the final "Command:" each give an empty line.
const QString kZoomSession =
    QStringLiteral("Command: ZOOM\r\n"
                   "Specify corner of window, enter a scale factor (nX or nXP), or\r\n"
                   "[All/Center/Dynamic/Extents/Previous/Scale/Window] <real time>: e\r\n"
                   "Regenerating model.\r\n"
                   "Command: -LAYER\r\n"
                   "Current layer:  \"0\"\r\n"
                   "Enter an option [?/Make/Set/New]: s\r\n"
                   "Enter layer name to make current or <select object>: walls\r\n"
                   "Enter an option [?/Make/Set/New]:\r\n"
                   "Command: LINE Specify first point: 0,0\r\n"
                   "Specify next point or [Undo]: Specify opposite corner: \r\n"
                   "Command:");
const QString kZoomScript = QStringLiteral(";BEGIN SCRIPT\r\n"
                                           "ZOOM\r\n"
                                           "E\r\n"
                                           "-LAYER\r\n"
                                           "S\r\n"
                                           "WALLS\r\n"
                                           "\r\n"
                                           "0,0\r\n"
                                           "< *** POINT(S) SELECTED WITH MOUSE *** >\r\n"
                                           "\r\n"
                                           ";END SCRIPT");

// Replaces every CR LF, giving the same session with lone LF or lone CR line ends.
QString withLineEnds(QString text, const QString& end) {
    return text.replace(QStringLiteral("\r\n"), end);
}

// A lone LF and a lone CR each end a line, a final line end adds no empty line, and empty lines in
// between are dropped for having no colon.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeParse,
    ::testing::Values(
        ParseCase{"no_colon_anywhere", "Regenerating model.\r\nDone.", ";BEGIN SCRIPT\r\n;END SCRIPT"},
        ParseCase{"empty_input", "", ";BEGIN SCRIPT\r\n;END SCRIPT"},
        ParseCase{"session_crlf", kZoomSession, kZoomScript},
        ParseCase{"session_lone_lf", withLineEnds(kZoomSession, "\n"), kZoomScript},
        ParseCase{"session_lone_cr", withLineEnds(kZoomSession, "\r"), kZoomScript},
        ParseCase{"final_line_end_adds_nothing", kZoomSession + "\r\n", kZoomScript},
        ParseCase{"final_lf_adds_nothing", withLineEnds(kZoomSession, "\n") + "\n", kZoomScript},
        ParseCase{"mixed_line_ends", "Command: A\nCommand: B\rCommand: C\r\nCommand: D",
                  ";BEGIN SCRIPT\r\nA\r\nB\r\nC\r\nD\r\n;END SCRIPT"},
        ParseCase{"empty_lines_between_are_dropped", "Command: A\n\n\r\n\rCommand: B",
                  ";BEGIN SCRIPT\r\nA\r\nB\r\n;END SCRIPT"}),
    [](const auto& info) { return std::string(info.param.what); });

// A heading plus seven pairs of an empty line and a step gives 15 pieces; a CR LF after the last
// step would make a sixteenth, empty one.
TEST(InstructionText, SevenNumberedStepsSeparatedByEmptyLines) {
    const QString text = capture::instructionText();
    // The pattern matches any CR not followed by LF and any LF not preceded by CR.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\r(?!\n)|(?<!\r)\n"))))
        << "every line ends with CR LF";
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 1 + 2 * 7);
    EXPECT_EQ(lines.first(), "Instructions:");
    for (int step = 1; step <= 7; ++step) {
        // Step n sits at index 2n with its empty line just before it: step 3 is at 6 and its empty
        // line at 5.
        EXPECT_TRUE(lines.at(2 * step - 1).isEmpty()) << "before step " << step;
        EXPECT_TRUE(lines.at(2 * step).startsWith(QString::number(step) + ". ")) << "step " << step;
    }
    // The steps name the buttons of the window by their visible words.
    EXPECT_TRUE(text.contains("Capture AutoCAD Commands --->"));
    EXPECT_TRUE(text.contains("F2"));
}

} // namespace
