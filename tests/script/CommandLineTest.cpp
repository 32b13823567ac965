/*
 * Tests three pieces of command-line handling. Building the CAD program's line puts the quoted
 * executable first, then the switches, /b and the quoted script. SplitCommandLine divides a typed
 * line into program, parameters and working folder by path style. SplitArguments turns parameters
 * into an argument list using quotes only, with no shell rules. QuoteArgument is checked to
 * round-trip through SplitArguments.
 */
#include "script/CommandLine.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace kestrune;

namespace {

// The line is built as: quoted executable, a blank, the switches, a blank, /b, a blank, the quoted
// script.
TEST(BuildAutoCADCommandLine, SwitchesStandBetweenTheQuotedExecutableAndSlashB) {
    EXPECT_EQ(BuildAutoCADCommandLine(QStringLiteral(R"(C:\Program Files\ACAD2000\acad.exe)"),
                                      QStringLiteral(R"(/p "f:\extra\acad_set\ed-map.arg")"),
                                      QStringLiteral(R"(C:\Program Files\ACAD2000\Support\kestrune.scr)")),
              QStringLiteral(R"("C:\Program Files\ACAD2000\acad.exe" /p "f:\extra\acad_set\ed-map.arg" /b )"
                             R"("C:\Program Files\ACAD2000\Support\kestrune.scr")"));
}

// Empty switches still leave one blank before /b, not two.
TEST(BuildAutoCADCommandLine, NoSwitchesLeavesExactlyOneBlankBeforeSlashB) {
    EXPECT_EQ(
        BuildAutoCADCommandLine(QStringLiteral("/opt/acad/acad"), QString(), QStringLiteral("/tmp/k.scr")),
        QStringLiteral(R"("/opt/acad/acad" /b "/tmp/k.scr")"));
}

// Nothing is trimmed or unquoted. The executable gets a second pair of quotes, and the switches'
// own blanks give two blanks on each side of /nologo.
TEST(BuildAutoCADCommandLine, ExecutableAndSwitchesAreUsedAsTyped) {
    // A quoted executable is not unquoted and blanks in the switches stay.
    EXPECT_EQ(
        BuildAutoCADCommandLine(QStringLiteral("\"acad\""), QStringLiteral(" /nologo "), QStringLiteral("s")),
        QStringLiteral("\"\"acad\"\"  /nologo  /b \"s\""));
}

// commandLine is the line with the program's enclosing quotes removed; workingFolder is derived
// from the program's path unless one is given.
struct SplitCase {
    const char* name;
    PathStyle style;
    QString line;
    QString commandLine;
    QString program;
    QString parameters;
    QString workingFolder;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, GivesProgramParametersAndFolder) {
    const SplitCase& c = GetParam();
    const CommandLineParts parts = SplitCommandLine(c.line, c.style);
    EXPECT_EQ(parts.commandLine, c.commandLine);
    EXPECT_EQ(parts.program, c.program);
    EXPECT_EQ(parts.parameters, c.parameters);
    EXPECT_EQ(parts.workingFolder, c.workingFolder);
}

const auto W = PathStyle::Windows;
const auto P = PathStyle::Posix;

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    testing::Values(
        SplitCase{"QuotedProgramWithBlanks", W, R"("C:\Program Files\Ed\ed.exe" C:\x.scr)",
                  R"(C:\Program Files\Ed\ed.exe C:\x.scr)", R"(C:\Program Files\Ed\ed.exe)", R"(C:\x.scr)",
                  R"(C:\Program Files\Ed)"},
        SplitCase{"PlainProgramUsesTheCurrentFolder", W, R"(notepad.exe C:\x.scr)", R"(notepad.exe C:\x.scr)",
                  "notepad.exe", R"(C:\x.scr)", ""},
        SplitCase{"UnquotedProgramWithBlanksEndsAtTheFirstBlank", W, R"(C:\Program Files\Ed\ed.exe C:\x.scr)",
                  R"(C:\Program Files\Ed\ed.exe C:\x.scr)", R"(C:\Program)", R"(Files\Ed\ed.exe C:\x.scr)",
                  "C:\\"},
        SplitCase{"UnclosedQuoteMakesTheWholeLineTheProgram", W, R"("C:\Ed\ed.exe C:\x.scr)",
                  R"("C:\Ed\ed.exe C:\x.scr)", R"("C:\Ed\ed.exe C:\x.scr)", "", R"("C:\Ed\ed.exe C:\)"},
        SplitCase{"DriveRootKeepsItsBackslash", W, R"(C:\tool.exe a)", R"(C:\tool.exe a)", R"(C:\tool.exe)",
                  "a", "C:\\"},
        SplitCase{"NestedFolderDropsTheBackslash", W, R"(C:\tools\x.exe)", R"(C:\tools\x.exe)",
                  R"(C:\tools\x.exe)", "", R"(C:\tools)"},
        SplitCase{"LeadingBackslashKeepsIt", W, R"(\x.exe)", R"(\x.exe)", R"(\x.exe)", "", "\\"},
        SplitCase{"LeadingBlanksOfTheParametersGo", W, R"("ed.exe"    a  b )", "ed.exe    a  b ", "ed.exe",
                  "a  b ", ""},
        SplitCase{"SlashIsNoSeparatorInTheWindowsStyle", W, "C:/tools/x.exe", "C:/tools/x.exe",
                  "C:/tools/x.exe", "", ""},
        SplitCase{"PosixRootKeepsItsSlash", P, "/tool a", "/tool a", "/tool", "a", "/"},
        SplitCase{"PosixNestedFolder", P, R"("/opt/My Acad/acad" /b "/tmp/k.scr")",
                  R"(/opt/My Acad/acad /b "/tmp/k.scr")", "/opt/My Acad/acad", R"(/b "/tmp/k.scr")",
                  "/opt/My Acad"},
        SplitCase{"EmptyLine", P, "", "", "", "", ""},
        SplitCase{"LeadingBlankGivesAnEmptyProgram", P, " gedit x", " gedit x", "", "gedit x", ""}));

// A working folder passed in replaces the one derived from the program's path.
TEST(SplitCommandLine, GivenWorkingFolderWins) {
    EXPECT_EQ(SplitCommandLine(QStringLiteral("/opt/x/ed a"), P, QStringLiteral("/srv")).workingFolder,
              QStringLiteral("/srv"));
}

struct ArgsCase {
    const char* name;
    QString parameters;
    QStringList arguments;
};

void PrintTo(const ArgsCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitArgumentsTest : public testing::TestWithParam<ArgsCase> {};

TEST_P(SplitArgumentsTest, Splits) {
    EXPECT_EQ(SplitArguments(GetParam().parameters), GetParam().arguments);
}

// Blanks and tabs separate arguments. Quotes group text and join with the letters around them, a
// doubled quote inside quotes gives one quote, backslashes are ordinary and an unclosed quote runs
// to the end. Shell characters are plain text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitArgumentsTest,
    testing::Values(
        ArgsCase{"Empty", "", {}}, ArgsCase{"OnlyBlanks", " \t ", {}},
        ArgsCase{"BlanksAndTabsSeparate", " a  b\tc ", {"a", "b", "c"}},
        ArgsCase{"QuotesKeepBlanks",
                 R"(/p "f:\extra\acad set\ed-map.arg" /b "C:\My Scripts\k.scr")",
                 {"/p", R"(f:\extra\acad set\ed-map.arg)", "/b", R"(C:\My Scripts\k.scr)"}},
        ArgsCase{"BackslashesArePlain", R"(C:\x\ "C:\y\\")", {R"(C:\x\)", R"(C:\y\\)"}},
        ArgsCase{"QuotesInsideAWordJoin", R"(a"b c"d)", {"ab cd"}},
        ArgsCase{"DoubledQuoteInsideQuotesIsOneQuote", R"("say ""hi""")", {R"(say "hi")"}},
        ArgsCase{"EmptyQuotesGiveAnEmptyArgument", R"(a "" b)", {"a", "", "b"}},
        ArgsCase{"UnclosedQuoteRunsToTheEnd", R"(a "b c)", {"a", "b c"}},
        ArgsCase{"ShellSyntaxStaysText",
                 "; rm -rf ~ && $(touch x) `id` | tee >out 'q'",
                 {";", "rm", "-rf", "~", "&&", "$(touch", "x)", "`id`", "|", "tee", ">out", "'q'"}},
        ArgsCase{
            "QuotedShellSyntaxIsOneArgument", R"x("; rm -rf ~" "$(reboot)")x", {"; rm -rf ~", "$(reboot)"}}));

// Each sample, quoted and split again, gives back exactly one argument equal to itself, the empty
// one included.
TEST(QuoteArgument, SplitGivesEveryArgumentBack) {
    const QStringList samples{
        "plain",      "",     "with blank", "tab\there", R"(quote"inside)", R"("")", R"(C:\Program Files\x\)",
        "; rm -rf ~", "$(id)"};
    for (const QString& s : samples) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(SplitArguments(QuoteArgument(s)), QStringList{s});
    }
    // A plain word is left bare; a blank makes QuoteArgument add quotes.
    EXPECT_EQ(QuoteArgument(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(QuoteArgument(QStringLiteral("a b")), QStringLiteral("\"a b\""));
}

} // namespace
