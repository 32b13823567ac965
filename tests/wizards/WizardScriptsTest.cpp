/*
 * Tests the script text each wizard builds from its fields: Purge, Replace Text, Log Text, Report
 * Limits and Page Setup. It also tests the field checks they share, namely refusing line breaks,
 * quotes inside quoted answers and answers over 132 characters, as well as the warning and Done
 * boxes of WizardFrame. Each script is a set of CR LF-joined lines between separator lines. The
 * wizards that call a Lisp command put a load line first.
 */
#include "support/FakeMessageBoxes.h"
#include "support/QtPrinters.h"
#include "wizards/LogTextWizard.h"
#include "wizards/PageSetupWizard.h"
#include "wizards/PurgeWizard.h"
#include "wizards/ReplaceTextWizard.h"
#include "wizards/ReportLimitsWizard.h"
#include "wizards/TitleBlockSet.h"
#include "wizards/WizardFrame.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Joins without a trailing break, so the expected scripts end on the separator.
QString lines(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* l : list)
        out.append(QString::fromUtf8(l));
    return out.join(QStringLiteral("\r\n"));
}

// The load line for REPTEXT.LSP under C:\Tools in the Windows style, without its CR LF, so callers
// append it.
const QString kToolsLoad = QStringLiteral("(LOAD \"C:/TOOLS/LISP/REPTEXT.LSP\")");

// Each type adds its own answer to the -PURGE lines. purgeTypeNamed matches the whole word in any
// case, and a partial word such as "layer" or an empty name gives nullopt.
TEST(PurgeWizardTest, SixLinesWithTheChosenAnswer) {
    struct Row {
        PurgeType type;
        const char* answer;
        const char* word;
    } rows[] = {{PurgeType::Blocks, "B", "blocks"},
                {PurgeType::Dimstyles, "D", "dimstyles"},
                {PurgeType::Layers, "LA", "layers"},
                {PurgeType::LineTypes, "LT", "linetypes"},
                {PurgeType::PlotStyles, "P", "plotstyles"},
                {PurgeType::Shapes, "SH", "shapes"},
                {PurgeType::TextStyles, "ST", "textstyles"},
                {PurgeType::MLineStyles, "M", "mlinestyles"},
                {PurgeType::All, "A", "all"}};
    for (const Row& row : rows) {
        EXPECT_EQ(PurgeScript({row.type}),
                  lines({";-------------", "-PURGE", row.answer, "*", "N", ";-------------"}))
            << row.word;
        EXPECT_EQ(purgeTypeNamed(QString::fromUtf8(row.word)), row.type);
        EXPECT_EQ(purgeTypeNamed(QString::fromUtf8(row.word).toUpper()), row.type);
    }
    EXPECT_EQ(purgeTypeNamed(QStringLiteral("layer")), std::nullopt);
    EXPECT_EQ(purgeTypeNamed(QString()), std::nullopt);
}

// Default fields select All.
TEST(PurgeWizardTest, OpensWithPurgeAll) {
    EXPECT_EQ(PurgeScript(PurgeFields{}),
              lines({";-------------", "-PURGE", "A", "*", "N", ";-------------"}));
}

// With default boxes the three Y/N answers are Y, N, N, followed by ALL and an empty answer. With
// the load line that makes 11 lines.
TEST(ReplaceTextWizardTest, ElevenLinesWithTheInitialBoxes) {
    ReplaceTextFields fields;
    fields.searchFor = QStringLiteral("REV A");
    fields.replaceWith = QStringLiteral("REV B");
    const WizardOutput out = ReplaceTextScript(fields, QStringLiteral("C:\\Tools"), PathStyle::Windows);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.script, kToolsLoad + QStringLiteral("\r\n") +
                              lines({";-------------", "REPTEXT", "REV A", "REV B", "Y", "N", "N", "ALL", "",
                                     ";-------------"}));
}

// Each box gives Y or N, and a checked blocks box adds a second Y. Row 1 gives Y N Y Y and row 3
// gives four Ys, while row 2, with blocks unchecked, gives only three answers. Search and replace
// text keep their spaces and case.
TEST(ReplaceTextWizardTest, AnswersFollowTheBoxes) {
    struct Row {
        const char* search;
        const char* replace;
        bool text, dims, blocks;
        QString tail;
    } rows[] = {
        {"REV A", "REV B", true, false, true,
         lines({"REPTEXT", "REV A", "REV B", "Y", "N", "Y", "Y", "ALL", "", ";-------------"})},
        {"rev a ", " Rev b", false, true, false,
         lines({"REPTEXT", "rev a ", " Rev b", "N", "Y", "N", "ALL", "", ";-------------"})},
        {"", "", true, true, true,
         lines({"REPTEXT", "", "", "Y", "Y", "Y", "Y", "ALL", "", ";-------------"})},
    };
    for (const Row& row : rows) {
        const ReplaceTextFields fields{QString::fromUtf8(row.search), QString::fromUtf8(row.replace),
                                       row.text, row.dims, row.blocks};
        const WizardOutput out =
            ReplaceTextScript(fields, QStringLiteral("/home/ann/kestrune"), PathStyle::Posix);
        ASSERT_TRUE(out.ok());
        EXPECT_EQ(out.script,
                  QStringLiteral("(LOAD \"/home/ann/kestrune/LISP/REPTEXT.LSP\")\r\n;-------------\r\n") +
                      row.tail)
            << row.search;
    }
}

// The default log pattern is *SEARCH TEXT* with report file C:\OUTPUT.TXT, and the default limits
// report is C:\LIMITS_OUT.CSV. The limits script has 5 lines: the load line, two separators, the
// command and the path.
TEST(LogAndLimitsWizardTest, InitialValues) {
    const WizardOutput log = LogTextScript(LogTextFields{}, QStringLiteral("C:\\Tools"), PathStyle::Windows);
    ASSERT_TRUE(log.ok());
    EXPECT_EQ(log.script, QStringLiteral("(LOAD \"C:/TOOLS/LISP/LOG_TEXT.LSP\")\r\n") +
                              lines({";-------------", "LOG_TEXT", "*SEARCH TEXT*", "ALL", "",
                                     "C:\\OUTPUT.TXT", ";-------------"}));
    const WizardOutput limits =
        ReportLimitsScript(ReportLimitsFields{}, QStringLiteral("C:\\Tools"), PathStyle::Windows);
    ASSERT_TRUE(limits.ok());
    EXPECT_EQ(limits.script,
              QStringLiteral("(LOAD \"C:/TOOLS/LISP/LIMITS_OUT.LSP\")\r\n") +
                  lines({";-------------", "LIMITS_OUT", "C:\\LIMITS_OUT.CSV", ";-------------"}));
    EXPECT_EQ(limits.script.split(QStringLiteral("\r\n")).size(), 5);
}

// Report paths containing blanks, even leading and trailing ones, appear exactly as given, neither
// quoted nor trimmed.
TEST(LogAndLimitsWizardTest, PathsWithBlanksStayUnquoted) {
    const WizardOutput log =
        LogTextScript({QStringLiteral("A?#"), QStringLiteral("/home/ann/my reports/log.txt")},
                      QStringLiteral("/k"), PathStyle::Posix);
    ASSERT_TRUE(log.ok());
    EXPECT_EQ(log.script, QStringLiteral("(LOAD \"/k/LISP/LOG_TEXT.LSP\")\r\n") +
                              lines({";-------------", "LOG_TEXT", "A?#", "ALL", "",
                                     "/home/ann/my reports/log.txt", ";-------------"}));
    const WizardOutput limits =
        ReportLimitsScript({QStringLiteral(" /tmp/a b.csv ")}, QStringLiteral("/k"), PathStyle::Posix);
    ASSERT_TRUE(limits.ok());
    EXPECT_TRUE(limits.script.contains(QStringLiteral("\r\n /tmp/a b.csv \r\n")));
}

// Page setup takes no program folder and has no load line. Both answers are wrapped in double
// quotes, so an empty field becomes "". The _EXPERT lines set 2 before the import and 0 after it.
TEST(PageSetupWizardTest, QuotedAnswers) {
    struct Row {
        const char* drawing;
        const char* setup;
        const char* line4;
        const char* line5;
    } rows[] = {{"C:\\Std\\Setups.dwg", "A1 Plot", "\"C:\\Std\\Setups.dwg\"", "\"A1 Plot\""},
                {"/home/ann/std setups.dwg", "<default>", "\"/home/ann/std setups.dwg\"", "\"<default>\""},
                {"", "", "\"\"", "\"\""}};
    for (const Row& row : rows) {
        const WizardOutput out =
            PageSetupScript({QString::fromUtf8(row.drawing), QString::fromUtf8(row.setup)});
        ASSERT_TRUE(out.ok());
        EXPECT_EQ(out.script, lines({";-------------", "_EXPERT 2", "_-PSETUPIN", row.line4, row.line5,
                                     "_EXPERT 0", ";-------------"}));
    }
    EXPECT_EQ(PageSetupFields{}.pageSetup, QStringLiteral("<default>"));
    EXPECT_TRUE(PageSetupFields{}.sourceDrawing.isEmpty());
}

// A line break would turn the rest of a field into the next answer or command in AutoCAD; a
// double quote would end a quoted answer early.
TEST(WizardFieldsTest, TextThatCannotStayOnOneLineIsRefused) {
    // Each problem text names the field by its label in quotes, and each row checks that label.
    const QString dir = QStringLiteral("/k");
    struct Row {
        const char* what;
        WizardOutput out;
        const char* mentions;
    } rows[] = {
        {"search LF", ReplaceTextScript({QStringLiteral("A\nERASE ALL"), {}, true, false, false}, dir),
         "\"Search for:\""},
        {"replace CR", ReplaceTextScript({{}, QStringLiteral("B\r"), true, false, false}, dir),
         "\"Replace with:\""},
        {"log pattern", LogTextScript({QStringLiteral("*\n"), QStringLiteral("x")}, dir), "\"Search for:\""},
        {"log report", LogTextScript({QStringLiteral("*"), QStringLiteral("x\r\ny")}, dir), "\"Report in:\""},
        {"limits report", ReportLimitsScript({QStringLiteral("a\nb")}, dir), "\"Report in:\""},
        {"page drawing LF", PageSetupScript({QStringLiteral("a\nb"), QStringLiteral("A1")}),
         "\"Source Drawing:\""},
        {"page drawing quote", PageSetupScript({QStringLiteral("/x/\"y\".dwg"), QStringLiteral("A1")}),
         "\"Source Drawing:\""},
        {"page setup quote", PageSetupScript({QStringLiteral("/x.dwg"), QStringLiteral("A\"1")}),
         "\"PageSetup:\""},
    };
    for (const Row& row : rows) {
        EXPECT_FALSE(row.out.ok()) << row.what;
        EXPECT_TRUE(row.out.script.isEmpty()) << row.what;
        EXPECT_TRUE(row.out.problem.contains(QString::fromUtf8(row.mentions))) << row.what;
    }
}

// getstring returns at most 132 characters of an answer and drops the rest in silence, so
// every field a Lisp command reads is refused beyond that, counted in characters.
TEST(WizardFieldsTest, AnswersLongerThanGetstringTakesAreRefused) {
    const QString dir = QStringLiteral("/k");
    // "at" is 132 characters and 132 UTF-16 units. "wide" is 132 characters but 133 UTF-16 units.
    // Accepting "wide" shows that the limit counts code points, not QString length.
    const QString at = QString(131, u'x') + QChar(0x00e9); // 132 characters
    const QString over = at + u'x';                        // 133
    const QString wide =
        QString(131, u'x') + QString::fromUcs4(U"\U0001F600"); // 132, two UTF-16 units at the end
    TitleBlockSet longBlock;
    longBlock.blockName = over;
    TitleBlockSet longValue;
    longValue.blockName = QStringLiteral("TB");
    longValue.names[3] = QStringLiteral("DATE");
    longValue.values[3] = over;
    struct Row {
        const char* what;
        WizardOutput out;
        const char* mentions; ///< nullptr: accepted
    } rows[] = {
        {"search", ReplaceTextScript({over, {}, true, false, false}, dir),
         "\"Search for:\" is 133 characters"},
        {"replace", ReplaceTextScript({QStringLiteral("a"), over, true, false, false}, dir),
         "\"Replace with:\""},
        {"log pattern", LogTextScript({over, QStringLiteral("x")}, dir), "\"Search for:\""},
        {"log report", LogTextScript({QStringLiteral("*"), over}, dir), "\"Report in:\""},
        {"limits report", ReportLimitsScript({over}, dir), "\"Report in:\""},
        {"block name", TitleBlockScript(longBlock, dir), "\"Block Name:\""},
        {"row value", TitleBlockScript(longValue, dir), "Row 4 value"},
        {"limits at the limit", ReportLimitsScript({at}, dir), nullptr},
        {"wide character at the limit", ReportLimitsScript({wide}, dir), nullptr},
        {"replace at the limit", ReplaceTextScript({at, at, true, false, false}, dir), nullptr},
    };
    for (const Row& row : rows) {
        // Rows without a mention must pass. The others must be refused with an empty script, and
        // their problem text must give the field label, the actual count and the limit.
        if (!row.mentions) {
            EXPECT_TRUE(row.out.ok()) << row.what << ": " << row.out.problem.toStdString();
            continue;
        }
        EXPECT_FALSE(row.out.ok()) << row.what;
        EXPECT_TRUE(row.out.script.isEmpty()) << row.what;
        EXPECT_TRUE(row.out.problem.contains(QString::fromUtf8(row.mentions)))
            << row.what << ": " << row.out.problem.toStdString();
        EXPECT_TRUE(row.out.problem.contains(QStringLiteral("at most 132"))) << row.what;
    }
}

// Yes returns true, and No or Cancel returns false. Each call shows exactly one Yes/No warning box
// with the same text.
TEST(WizardFrameTest, OnlyYesGoesOn) {
    struct Row {
        MsgAnswer answer;
        bool goesOn;
    } rows[] = {{MsgAnswer::Yes, true}, {MsgAnswer::No, false}, {MsgAnswer::Cancel, false}};
    for (const Row& row : rows) {
        FakeMessageBoxes boxes;
        boxes.queueAnswer(row.answer);
        EXPECT_EQ(wizardframe::confirmOverwrite(boxes), row.goesOn);
        ASSERT_EQ(boxes.shown().size(), 1);
        const MessageBoxRequest& box = boxes.shown().first();
        EXPECT_EQ(box.title, QStringLiteral("Warning"));
        EXPECT_EQ(box.text,
                  QStringLiteral("Continuing will overwrite any currently displayed script\r\nin the "
                                 "Kestrune user-script editor....\r\n\r\nContinue?\r\n"));
        EXPECT_EQ(box.icon, MsgIcon::Warning);
        EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    }
}

// The Done box asks nothing and shows only an OK button. Its icon is not checked.
TEST(WizardFrameTest, DoneBox) {
    FakeMessageBoxes boxes;
    wizardframe::showDone(boxes);
    ASSERT_EQ(boxes.shown().size(), 1);
    const MessageBoxRequest& box = boxes.shown().first();
    EXPECT_EQ(box.title, QStringLiteral("Done"));
    EXPECT_EQ(box.text,
              QStringLiteral("The Wizard has created the user-script.\r\n\r\nYou can now use this script "
                             "to create a BATCH script.\r\n1)  Add your drawings to the queue and press "
                             "CREATE."));
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
}

} // namespace
