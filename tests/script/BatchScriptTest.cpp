/*
 * Pins the text that BuildBatchScript writes, byte for byte, against two listed example scripts
 * and their variants, plus edge layouts, open-line rules, overwrite checks, failure reports,
 * streamed output, the output-format list and save-mode precedence. Each case starts from
 * exampleInputs with a FixedClock, applies one change, edits the expected lines to match, and
 * compares. Expected lines are written in Windows form; inStyle rewrites them for the Posix run,
 * and crlfLines plus encodeText turn them into the expected bytes. FakeFiles supplies the
 * file-existence predicate and counts how often it is asked.
 */
#include "script/BatchScript.h"

#include "platform/TextFile.h"
#include "ScriptTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Every table case runs once per style, so path handling is checked in both forms from one
// listing.
const PathStyle kStyles[] = {PathStyle::Windows, PathStyle::Posix};

const char* styleName(PathStyle s) {
    return s == PathStyle::Windows ? "Windows" : "Posix";
}

// The header is a star line, the header line and another star line. The header line comes from the
// example data, so every test pins the clock.
QStringList headerLines() {
    return {kExampleStarLine, kExampleHeaderLine, kExampleStarLine};
}

// Example 1: QSave, no debug comments, default blocks.
QStringList example1Lines() {
    // Example 1: SDI 1 is the pre-batch block. Each drawing gets its open line, the pre-user block
    // ZOOM E and BLIPMODE OFF, the user script _AUDIT and _Y, and _QSAVE. SDI 0 is the post-batch
    // block. Index map: 3 is SDI 1, 4 and 10 are the opens, 9 and 15 are the saves, and 16 is SDI
    // 0.
    return headerLines() +
           QStringList{QStringLiteral("SDI 1"),  QStringLiteral("_OPEN \"C:\\DWG\\A-101.dwg\""),
                       QStringLiteral("ZOOM E"), QStringLiteral("BLIPMODE OFF"),
                       QStringLiteral("_AUDIT"), QStringLiteral("_Y"),
                       QStringLiteral("_QSAVE"), QStringLiteral("_OPEN \"C:\\DWG\\A-102.dwg\""),
                       QStringLiteral("ZOOM E"), QStringLiteral("BLIPMODE OFF"),
                       QStringLiteral("_AUDIT"), QStringLiteral("_Y"),
                       QStringLiteral("_QSAVE"), QStringLiteral("SDI 0")};
}

// Only the second drawing's target exists in FakeFiles. With OverWriteFiles on, only that
// drawing's save line ends in " Y". R14Compatible is off, so the second open carries no Y.
void makeExample2(CompileInputs& in, FakeFiles& files) {
    in.Mode = SaveMode::SaveAs;
    in.DebugComments = true;
    in.R14Compatible = false;
    in.PreBatch.clear();
    in.PostBatch.clear();
    in.PreUserScript = QStringLiteral("ZOOM E");
    in.PostUserScript = QStringLiteral("_CLOSE");
    in.SaveAsType = QStringLiteral("R14");
    in.SaveAsOriginalLocation = false;
    // The folder is converted to the style under test, so the Posix run builds targets in the same
    // form as the converted listing.
    in.DWGOutFolder = inStyle(QStringLiteral("D:\\OUT\\"), in.Style);
    in.NamePrefix = QStringLiteral("NEW-");
    in.NameSuffix = QStringLiteral("-R14");
    in.OverWriteFiles = true;
    files.present = {inStyle(QStringLiteral("D:\\OUT\\NEW-A-102-R14.dwg"), in.Style)};
    in.FileExists = files.predicate();
}

// Example 2 as listed, lines 1 to 23 (index 0 is line 1).
QStringList example2Lines() {
    // In Example 2 the save name is prefix, base name, suffix and original extension; for example,
    // A-101.dwg becomes NEW-A-101-R14.dwg under D:\OUT\. After the header, index 9 is the first
    // SAVEAS line, 13 the second open and 19 the second SAVEAS line.
    const QStringList drawing1 = {
        QStringLiteral("_OPEN \"C:\\DWG\\A-101.dwg\""),
        QStringLiteral("; << START OF PRE-USERSCRIPT COMMANDS >>"),
        QStringLiteral("ZOOM E"),
        QStringLiteral("; << END OF PRE-USERSCRIPT COMMANDS - START OF USER SCRIPT >>"),
        QStringLiteral("_AUDIT"),
        QStringLiteral("_Y"),
        QStringLiteral("_SAVEAS R14 \"D:\\OUT\\NEW-A-101-R14.dwg\""),
        QStringLiteral("; << END OF USER SCRIPT - START OF POST-USERSCRIPT COMMANDS >>"),
        QStringLiteral("_CLOSE"),
        QStringLiteral("; << END OF POST-USERSCRIPT COMMANDS >>"),
    };
    QStringList drawing2 = drawing1;
    drawing2[0] = QStringLiteral("_OPEN \"C:\\DWG\\A-102.dwg\"");
    // " Y" answers the overwrite question, because this target is present and OverWriteFiles is
    // on.
    drawing2[6] = QStringLiteral("_SAVEAS R14 \"D:\\OUT\\NEW-A-102-R14.dwg\" Y");
    return headerLines() + drawing1 + drawing2;
}

// change runs after the example's inputs are set up, and expect edits the listed lines to match.
// Either one may be empty.
struct ExampleCase {
    const char* name;
    int example; // 1 or 2
    std::function<void(CompileInputs&)> change;
    std::function<void(QStringList&)> expect; // edits the listed lines (index = line - 1)
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const ExampleCase& c, std::ostream* os) {
    *os << c.name;
}

class ExampleTest : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(ExampleTest, WritesTheListedLinesByteForByte) {
    const ExampleCase& c = GetParam();
    for (const PathStyle style : kStyles) {
        SCOPED_TRACE(styleName(style));
        FixedClock clock(exampleTime());
        FakeFiles files;
        CompileInputs in = exampleInputs(style, clock);
        if (c.example == 2)
            makeExample2(in, files);
        if (c.change)
            c.change(in);
        QStringList lines = c.example == 1 ? example1Lines() : example2Lines();
        if (c.expect)
            c.expect(lines);

        const BatchScriptText script = BuildBatchScript(in);
        ASSERT_TRUE(script.ok());
        EXPECT_EQ(script.drawingsWritten, 2);
        // The comparison is on encoded bytes, so line endings and text encoding are checked along
        // with the text.
        EXPECT_EQ(script.bytes, encodeText(crlfLines(inStyle(lines, style))));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleTest,
    ::testing::Values(
        ExampleCase{"Example1", 1, {}, {}}, ExampleCase{"Example2", 2, {}, {}},
        ExampleCase{"Example2_R14OpensSecondWithY", 2, [](CompileInputs& in) { in.R14Compatible = true; },
                    [](QStringList& l) { l[13] = QStringLiteral("_OPEN Y \"C:\\DWG\\A-102.dwg\""); }},
        ExampleCase{"Example2_DontChangeGivesTwoBlanks", 2,
                    [](CompileInputs& in) { in.SaveAsType = QStringLiteral("Don't Change"); },
                    [](QStringList& l) {
                        // "Don't Change" writes no type, which leaves two spaces after _SAVEAS.
                        l[9] = QStringLiteral("_SAVEAS  \"D:\\OUT\\NEW-A-101-R14.dwg\"");
                        l[19] = QStringLiteral("_SAVEAS  \"D:\\OUT\\NEW-A-102-R14.dwg\" Y");
                    }},
        ExampleCase{"Example2_DontChangeInAnyCase", 2,
                    [](CompileInputs& in) { in.SaveAsType = QStringLiteral("DON'T change"); },
                    [](QStringList& l) {
                        // The "Don't Change" match ignores case, so this spelling gives the same
                        // two-space line.
                        l[9] = QStringLiteral("_SAVEAS  \"D:\\OUT\\NEW-A-101-R14.dwg\"");
                        l[19] = QStringLiteral("_SAVEAS  \"D:\\OUT\\NEW-A-102-R14.dwg\" Y");
                    }},
        ExampleCase{"Example2_TypedFormatWrittenAsTyped", 2,
                    [](CompileInputs& in) { in.SaveAsType = QStringLiteral("r2004 dxf"); },
                    [](QStringList& l) {
                        // Any other type is copied as typed, keeping its case and inner space.
                        l[9] = QStringLiteral("_SAVEAS r2004 dxf \"D:\\OUT\\NEW-A-101-R14.dwg\"");
                        l[19] = QStringLiteral("_SAVEAS r2004 dxf \"D:\\OUT\\NEW-A-102-R14.dwg\" Y");
                    }},
        // Only D:\OUT\NEW-A-102-R14.dwg exists, so the original folder gets no " Y".
        ExampleCase{"Example2_OriginalLocation", 2,
                    [](CompileInputs& in) { in.SaveAsOriginalLocation = true; },
                    [](QStringList& l) {
                        // The target folder becomes the drawing's own folder, C:\DWG\, while the
                        // name keeps its prefix and suffix.
                        l[9] = QStringLiteral("_SAVEAS R14 \"C:\\DWG\\NEW-A-101-R14.dwg\"");
                        l[19] = QStringLiteral("_SAVEAS R14 \"C:\\DWG\\NEW-A-102-R14.dwg\"");
                    }},
        ExampleCase{
            "Example2_OverwriteOffNeverAnswersY", 2, [](CompileInputs& in) { in.OverWriteFiles = false; },
            [](QStringList& l) { l[19] = QStringLiteral("_SAVEAS R14 \"D:\\OUT\\NEW-A-102-R14.dwg\""); }},
        ExampleCase{"Example2_FolderWithoutSeparatorIsGlued", 2,
                    [](CompileInputs& in) { in.DWGOutFolder = inStyle(QStringLiteral("D:\\OUT"), in.Style); },
                    [](QStringList& l) {
                        // Folder and name are joined with nothing added: "D:\OUT" plus
                        // "NEW-A-101-R14.dwg" gives "D:\OUTNEW-A-101-R14.dwg".
                        l[9] = QStringLiteral("_SAVEAS R14 \"D:\\OUTNEW-A-101-R14.dwg\"");
                        l[19] = QStringLiteral("_SAVEAS R14 \"D:\\OUTNEW-A-102-R14.dwg\"");
                    }},
        ExampleCase{"Example2_TrialRun", 2,
                    [](CompileInputs& in) {
                        // Trial replaces each save line with "_DELAY " and the delay text, and the
                        // later drawing opens with "_OPEN Y ".
                        in.Mode = SaveMode::Trial;
                        in.TrialRunDelay = QStringLiteral("2000");
                    },
                    [](QStringList& l) {
                        l[9] = QStringLiteral("_DELAY 2000");
                        l[19] = QStringLiteral("_DELAY 2000");
                        l[13] = QStringLiteral("_OPEN Y \"C:\\DWG\\A-102.dwg\"");
                    }},
        ExampleCase{"Example1_DelayUsedUnchanged", 1,
                    [](CompileInputs& in) {
                        // The delay text is not checked or trimmed: " 15OO" goes in after "_DELAY
                        // ", giving two spaces.
                        in.Mode = SaveMode::Trial;
                        in.TrialRunDelay = QStringLiteral(" 15OO");
                    },
                    [](QStringList& l) {
                        l[9] = QStringLiteral("_DELAY  15OO");
                        l[15] = QStringLiteral("_DELAY  15OO");
                        l[10] = QStringLiteral("_OPEN Y \"C:\\DWG\\A-102.dwg\"");
                    }},
        ExampleCase{"Example1_NoSave", 1, [](CompileInputs& in) { in.Mode = SaveMode::NoSave; },
                    [](QStringList& l) {
                        // No Save drops both _QSAVE lines. Removing index 15 before 9 keeps index
                        // 9 pointing at the first one.
                        l.removeAt(15);
                        l.removeAt(9);
                    }},
        ExampleCase{"Example1_DebugComments", 1, [](CompileInputs& in) { in.DebugComments = true; },
                    [](QStringList& l) {
                        // PostBatch never gets comments; the PostUserScript is empty.
                        const QString pre = QStringLiteral("; << START OF PRE-USERSCRIPT COMMANDS >>");
                        const QString preEnd =
                            QStringLiteral("; << END OF PRE-USERSCRIPT COMMANDS - START OF USER SCRIPT >>");
                        // Inserts run from the highest index down so each earlier index still
                        // names the listed line. The end marker goes before each _AUDIT, the start
                        // marker after each open, and the pre-batch markers around SDI 1.
                        l.insert(13, preEnd);
                        l.insert(11, pre);
                        l.insert(7, preEnd);
                        l.insert(5, pre);
                        l.insert(4, QStringLiteral("; << END OF PRE-BATCH COMMANDS >>"));
                        l.insert(3, QStringLiteral("; << START OF PRE-BATCH COMMANDS >>"));
                    }},
        ExampleCase{"Example1_ExtensionKeepsItsCase", 1,
                    [](CompileInputs& in) {
                        // Only the first drawing gets an upper-case extension. Its SAVEAS name
                        // keeps .DWG while the second keeps .dwg, and both are saved beside their
                        // originals.
                        in.Drawings[0].replace(QStringLiteral(".dwg"), QStringLiteral(".DWG"));
                        in.Mode = SaveMode::SaveAs;
                        in.NameSuffix = QStringLiteral("-R14");
                        in.SaveAsType = QStringLiteral("R14");
                    },
                    [](QStringList& l) {
                        l[4] = QStringLiteral("_OPEN \"C:\\DWG\\A-101.DWG\"");
                        l[9] = QStringLiteral("_SAVEAS R14 \"C:\\DWG\\A-101-R14.DWG\"");
                        l[15] = QStringLiteral("_SAVEAS R14 \"C:\\DWG\\A-102-R14.dwg\"");
                    }},
        ExampleCase{"Example1_TagsOnlyInTheUserScript", 1,
                    [](CompileInputs& in) {
                        // $FILENAME$ in the pre-batch block stays literal. In the user script it
                        // becomes the drawing's base name without folder or extension, so A-101
                        // for C:\DWG\A-101.dwg.
                        in.PreBatch = QStringLiteral("SDI 1 $FILENAME$");
                        in.UserScript = QStringLiteral("_AUDIT $FILENAME$\r\n_Y");
                    },
                    [](QStringList& l) {
                        l[3] = QStringLiteral("SDI 1 $FILENAME$");
                        l[7] = QStringLiteral("_AUDIT A-101");
                        l[13] = QStringLiteral("_AUDIT A-102");
                    }}),
    [](const ::testing::TestParamInfo<ExampleCase>& info) { return std::string(info.param.name); });

// Smaller cases that the examples do not reach.
struct EdgeCase {
    const char* name;
    std::function<void(CompileInputs&)> setup;
    QStringList body; // the lines after the three header lines
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class EdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeTest, WritesExactly) {
    const EdgeCase& c = GetParam();
    for (const PathStyle style : kStyles) {
        SCOPED_TRACE(styleName(style));
        FixedClock clock(exampleTime());
        CompileInputs in = exampleInputs(style, clock);
        c.setup(in);
        const BatchScriptText script = BuildBatchScript(in);
        ASSERT_TRUE(script.ok());
        // This compares text, not bytes. Only the body is style-converted, since the header lines
        // hold no paths.
        EXPECT_EQ(script.text(), crlfLines(headerLines() + inStyle(c.body, style)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layout, EdgeTest,
    ::testing::Values(EdgeCase{"EmptyQueueGivesBlocksOnly",
                               [](CompileInputs& in) { in.Drawings.clear(); },
                               {QStringLiteral("SDI 1"), QStringLiteral("SDI 0")}},
                      EdgeCase{"DebugWithEmptyBlocksAddsNoComments",
                               [](CompileInputs& in) {
                                   // With every block empty, debug mode adds no markers: markers
                                   // appear only around blocks that write lines.
                                   in.DebugComments = true;
                                   in.PreBatch.clear();
                                   in.PreUserScript.clear();
                                   in.PostBatch.clear();
                                   in.Drawings.removeLast();
                               },
                               {QStringLiteral("_OPEN \"C:\\DWG\\A-101.dwg\""), QStringLiteral("_AUDIT"),
                                QStringLiteral("_Y"), QStringLiteral("_QSAVE")}},
                      EdgeCase{"PostBatchNeverGetsComments",
                               [](CompileInputs& in) {
                                   // Only the default post-batch SDI 0 is left, and it still gets
                                   // no markers with debug on.
                                   in.DebugComments = true;
                                   in.PreBatch.clear();
                                   in.PreUserScript.clear();
                                   in.Drawings.clear();
                               },
                               {QStringLiteral("SDI 0")}},
                      EdgeCase{"BlockEndingInCrLfLeavesAnEmptyLine",
                               [](CompileInputs& in) {
                                   // The block is split on CRLF, so a trailing CRLF gives "SDI 1"
                                   // followed by an empty line.
                                   in.PreBatch = QStringLiteral("SDI 1\r\n");
                                   in.Drawings.clear();
                               },
                               {QStringLiteral("SDI 1"), QString(), QStringLiteral("SDI 0")}},
                      EdgeCase{"EmptyUserScriptLeavesAnEmptyLine",
                               [](CompileInputs& in) {
                                   // An empty user script still takes one empty line between the
                                   // pre-user block and the save.
                                   in.UserScript.clear();
                                   in.PreUserScript = QStringLiteral("ZOOM E");
                                   in.PreBatch.clear();
                                   in.PostBatch.clear();
                                   in.Drawings.removeLast();
                               },
                               {QStringLiteral("_OPEN \"C:\\DWG\\A-101.dwg\""), QStringLiteral("ZOOM E"),
                                QString(), QStringLiteral("_QSAVE")}},
                      EdgeCase{"PostUserScriptFollowsTheSaveLine",
                               [](CompileInputs& in) {
                                   in.PreBatch.clear();
                                   in.PreUserScript.clear();
                                   in.PostUserScript = QStringLiteral("_CLOSE");
                                   in.PostBatch.clear();
                                   in.Drawings.removeLast();
                               },
                               {QStringLiteral("_OPEN \"C:\\DWG\\A-101.dwg\""), QStringLiteral("_AUDIT"),
                                QStringLiteral("_Y"), QStringLiteral("_QSAVE"), QStringLiteral("_CLOSE")}},
                      EdgeCase{"CounterAdvancesPerDrawing",
                               [](CompileInputs& in) {
                                   in.PreBatch.clear();
                                   in.PreUserScript.clear();
                                   in.PostBatch.clear();
                                   in.Mode = SaveMode::NoSave;
                                   // $COUNTER$ starts at CounterStart and adds CounterStep per
                                   // drawing: 10, 15, 20. The repeated drawing counts as a new
                                   // drawing.
                                   in.UserScript = QStringLiteral("N $COUNTER$");
                                   in.Tags.CounterStart = 10;
                                   in.Tags.CounterStep = 5;
                                   in.Drawings.append(in.Drawings.first());
                               },
                               {QStringLiteral("_OPEN \"C:\\DWG\\A-101.dwg\""), QStringLiteral("N 10"),
                                QStringLiteral("_OPEN \"C:\\DWG\\A-102.dwg\""), QStringLiteral("N 15"),
                                QStringLiteral("_OPEN \"C:\\DWG\\A-101.dwg\""), QStringLiteral("N 20")}},
                      // Two drawings of the same name go to one folder: the second target does not exist
                      // yet when the script is built, so it gets no " Y" either.
                      EdgeCase{"OverwriteAsksTheFileSystemNowOnly",
                               [](CompileInputs& in) {
                                   in.PreBatch.clear();
                                   in.PreUserScript.clear();
                                   in.PostBatch.clear();
                                   in.UserScript = QStringLiteral("_AUDIT");
                                   in.Mode = SaveMode::SaveAs;
                                   in.SaveAsOriginalLocation = false;
                                   in.DWGOutFolder = inStyle(QStringLiteral("D:\\OUT\\"), in.Style);
                                   in.Drawings = {inStyle(QStringLiteral("C:\\A\\X-1.dwg"), in.Style),
                                                  inStyle(QStringLiteral("C:\\B\\X-1.dwg"), in.Style)};
                                   // Nothing exists, so neither save gets " Y", although both
                                   // write D:\OUT\X-1.dwg. The type left from the example inputs
                                   // writes nothing between the two spaces.
                                   in.FileExists = [](const QString&) { return false; };
                               },
                               {QStringLiteral("_OPEN \"C:\\A\\X-1.dwg\""), QStringLiteral("_AUDIT"),
                                QStringLiteral("_SAVEAS  \"D:\\OUT\\X-1.dwg\""),
                                QStringLiteral("_OPEN \"C:\\B\\X-1.dwg\""), QStringLiteral("_AUDIT"),
                                QStringLiteral("_SAVEAS  \"D:\\OUT\\X-1.dwg\"")}}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// Which drawings open with "_OPEN Y ": only later drawings in Trial, and in SaveAs with R14.
TEST(BatchScriptOpenLines, FirstDrawingRulePerMode) {
    struct Row {
        SaveMode mode;
        bool r14;
        bool laterAnswerY;
    } rows[] = {{SaveMode::QSave, false, false},  {SaveMode::QSave, true, false},
                {SaveMode::NoSave, true, false},  {SaveMode::Trial, false, true},
                {SaveMode::SaveAs, false, false}, {SaveMode::SaveAs, true, true}};
    for (const Row& row : rows) {
        // The trace value, mode times ten plus the R14 flag, tells the rows apart.
        SCOPED_TRACE(int(row.mode) * 10 + int(row.r14));
        FixedClock clock(exampleTime());
        CompileInputs in = exampleInputs(PathStyle::Windows, clock);
        // A third drawing lets the rule for later drawings be checked twice.
        in.Drawings.append(QStringLiteral("C:\\DWG\\A-103.dwg"));
        in.Mode = row.mode;
        in.R14Compatible = row.r14;
        const QStringList lines = BuildBatchScript(in).text().split(QStringLiteral("\r\n"));
        QStringList opens;
        for (const QString& line : lines)
            if (line.startsWith(QStringLiteral("_OPEN")))
                opens.append(line.section(u'"', 0, 0));
        const QString later = row.laterAnswerY ? QStringLiteral("_OPEN Y ") : QStringLiteral("_OPEN ");
        // The first drawing never opens with Y, whatever the mode.
        EXPECT_EQ(opens, (QStringList{QStringLiteral("_OPEN "), later, later}));
    }
}

TEST(BatchScriptSaveAs, AsksForExistenceOncePerDrawingOnlyWithOverwriteOn) {
    for (const bool overwrite : {true, false}) {
        FixedClock clock(exampleTime());
        FakeFiles files;
        CompileInputs in = exampleInputs(PathStyle::Posix, clock);
        in.Mode = SaveMode::SaveAs;
        in.OverWriteFiles = overwrite;
        in.FileExists = files.predicate();
        ASSERT_TRUE(BuildBatchScript(in).ok());
        // FakeFiles counts predicate calls: two drawings give two questions with overwrite on, and
        // none with it off.
        EXPECT_EQ(files.asked, overwrite ? 2 : 0);
    }
}

TEST(BatchScriptFailures, NamesTheDrawingThatCannotBeWritten) {
    struct Row {
        const char* name;
        std::function<void(CompileInputs&)> setup;
        int number;
        const char* reasonPart;
    } rows[] = {
        {"sheet count not a number",
         [](CompileInputs& in) {
             in.UserScript = QStringLiteral("$SHEET$");
             // "A" cannot be read as a sheet character count, so the first drawing fails.
             in.Tags.SheetChars = QStringLiteral("A");
         },
         1, "\"A\" is not a whole number"},
        {"path too short for the sheet",
         [](CompileInputs& in) {
             // The tag is matched in lower case too. The inserted second drawing, "a.dwg", is
             // shorter than the 3 sheet characters.
             in.UserScript = QStringLiteral("$sheet$");
             in.Drawings.insert(1, QStringLiteral("a.dwg"));
         },
         2, "too short for its 3 characters"},
        {"counter leaves 16 bits",
         [](CompileInputs& in) {
             in.UserScript = QStringLiteral("$COUNTER$");
             // Drawing 1 gets 32767. Drawing 2 would get 32768, which no longer fits in 16 signed
             // bits.
             in.Tags.CounterStart = 32767;
         },
         2, "32768"},
        {"SAVEAS name of a file without a base name",
         [](CompileInputs& in) {
             in.Mode = SaveMode::SaveAs;
             // "A.b" is the third drawing and has too short a base name to build a SAVEAS name.
             in.Drawings.append(QStringLiteral("C:\\DWG\\A.b"));
         },
         3, "\"A.b\" is too short"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FixedClock clock(exampleTime());
        CompileInputs in = exampleInputs(PathStyle::Windows, clock);
        row.setup(in);
        const BatchScriptText script = BuildBatchScript(in);
        ASSERT_FALSE(script.ok());
        EXPECT_EQ(script.failure->number, row.number);
        // The failure number is the drawing's 1-based position, so number - 1 indexes the queue to
        // check the reported path.
        EXPECT_EQ(script.failure->path, in.Drawings.at(row.number - 1));
        EXPECT_TRUE(script.failure->reason.contains(QString::fromUtf8(row.reasonPart)))
            << qPrintable(script.failure->reason);
    }
}

// Streamed in pieces, the script is byte for byte the one built whole, whatever the piece size.
TEST(StreamBatchScript, PiecesJoinToTheWholeScript) {
    FixedClock clock(exampleTime());
    CompileInputs in = exampleInputs(PathStyle::Windows, clock);
    in.DebugComments = true;
    in.PreBatch = QStringLiteral("SDI 1");
    in.PostBatch = QStringLiteral("SDI 0");
    // 500 drawings make the script long enough to span many pieces at every size tried.
    for (int i = 0; i < 500; ++i)
        in.Drawings.append(QStringLiteral("C:\\DWG\\Sheet-%1.dwg").arg(i));
    for (const QString& user : {QStringLiteral("_ZOOM E"), QStringLiteral("_AUDIT $FILENAME$\r\n_Y")}) {
        in.UserScript = user;
        const QByteArray whole = BuildBatchScript(in).bytes;
        // Piece sizes of 1, 7, 4096 and 1 MiB cover single bytes, odd splits and a piece larger
        // than the script.
        for (const qsizetype chunk : {qsizetype(1), qsizetype(7), qsizetype(4096), qsizetype(1) << 20}) {
            SCOPED_TRACE(chunk);
            QByteArray joined;
            int pieces = 0;
            const BatchScriptText streamed = StreamBatchScript(in, [&](QByteArrayView piece) {
                joined.append(piece);
                ++pieces;
                return true;
            }, chunk);
            ASSERT_TRUE(streamed.ok());
            // Streaming hands everything to the sink and keeps nothing in bytes.
            EXPECT_TRUE(streamed.bytes.isEmpty());
            EXPECT_EQ(streamed.drawingsWritten, in.Drawings.size());
            EXPECT_EQ(joined, whole);
            // At least size divided by chunk pieces are expected, capped at 1000 so the one-byte
            // run needs only 1000. At 1 MiB the bound is zero.
            EXPECT_GE(pieces, int(std::min<qsizetype>(whole.size() / chunk, 1000)));
        }
    }
}

TEST(StreamBatchScript, StopsWhenTheSinkRefusesAndReportsAFailingDrawing) {
    FixedClock clock(exampleTime());
    CompileInputs in = exampleInputs(PathStyle::Windows, clock);
    for (int i = 0; i < 2000; ++i)
        in.Drawings.append(QStringLiteral("C:\\DWG\\Sheet-%1.dwg").arg(i));
    int calls = 0;
    // The sink accepts the first piece and refuses on its second call.
    const BatchScriptText refused = StreamBatchScript(in, [&](QByteArrayView) { return ++calls < 2; }, 256);
    EXPECT_TRUE(refused.sinkRefused);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(calls, 2); // nothing more is handed over once refused
    // With 256-byte pieces the refusal comes before any drawing is counted as written.
    EXPECT_EQ(refused.drawingsWritten, 0);

    in.UserScript = QStringLiteral("$SHEET$");
    in.Tags.SheetChars = QStringLiteral("3");
    // The appended "a.dwg" is too short for the sheet tag, so the failure names the last drawing
    // and the sink is never refused.
    in.Drawings.append(QStringLiteral("a.dwg"));
    const BatchScriptText failed = StreamBatchScript(in, [](QByteArrayView) { return true; }, 256);
    ASSERT_TRUE(failed.failure.has_value());
    EXPECT_EQ(failed.failure->number, in.Drawings.size());
    EXPECT_FALSE(failed.sinkRefused);
}

TEST(BatchScriptFailures, UnusedValuesDoNotStopTheCompile) {
    FixedClock clock(exampleTime());
    CompileInputs in = exampleInputs(PathStyle::Windows, clock);
    in.Tags.SheetChars = QStringLiteral("A");
    in.Tags.FirstFileChars = QString();
    // The default user script uses no tags, so bad tag values are never evaluated.
    in.Tags.CounterStart = 32767; // the second drawing's counter leaves 16 bits, but it is not used
    EXPECT_TRUE(BuildBatchScript(in).ok());
}

TEST(OutputFormats, ListPerRelease) {
    // The R14-era list offers R12 and R13. The later list starts with Don't Change and R14,
    // followed by release years.
    EXPECT_EQ(FillOutputFormats(true), (QStringList{QStringLiteral("Don't Change"), QStringLiteral("R12"),
                                                    QStringLiteral("R13"), QStringLiteral("R14")}));
    // The described entries first, then today's releases as the CAD program's SAVEAS names them;
    // R13 is not offered, since AutoCAD 2004 and later cannot write it.
    EXPECT_EQ(FillOutputFormats(false),
              (QStringList{QStringLiteral("Don't Change"), QStringLiteral("R14"), QStringLiteral("2000"),
                           QStringLiteral("2004"), QStringLiteral("2007"), QStringLiteral("2010"),
                           QStringLiteral("2013"), QStringLiteral("2018")}));
}

TEST(OutputFormats, ATodaysReleaseGoesIntoTheSaveLineAsChosen) {
    FixedClock clock{exampleTime()};
    CompileInputs in = exampleInputs(PathStyle::Windows, clock);
    in.Mode = SaveMode::SaveAs;
    // mid(3) skips Don't Change, R14 and 2000; each later release is written verbatim after
    // "_SAVEAS ", and the drawing is saved beside its original.
    for (const QString& format : FillOutputFormats(false).mid(3)) {
        in.SaveAsType = format;
        EXPECT_EQ(saveAsLine(in, in.Drawings.first()),
                  QStringLiteral("_SAVEAS ") + format + QStringLiteral(" \"C:\\DWG\\A-101.dwg\""));
    }
}

TEST(SaveModes, PrecedenceOfTheThreeBoxes) {
    // By these rows, the first box gives SaveAs whatever the others are, the second and third
    // together give Trial, the third alone gives NoSave, and no box gives QSave.
    EXPECT_EQ(saveModeFrom(false, false, false), SaveMode::QSave);
    EXPECT_EQ(saveModeFrom(false, false, true), SaveMode::NoSave);
    EXPECT_EQ(saveModeFrom(false, true, true), SaveMode::Trial);
    EXPECT_EQ(saveModeFrom(true, true, true), SaveMode::SaveAs);
    EXPECT_EQ(saveModeFrom(true, false, false), SaveMode::SaveAs);
}

} // namespace
