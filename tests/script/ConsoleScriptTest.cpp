// The pieces of a console run that need no process: the per-drawing script, the argument
// template, the shell quoting of --print-commands, report.csv and the run folder.
#include "script/ConsoleScript.h"

#include "settings/Settings.h"
#include "script/ConsoleCommand.h"
#include "script/ConsoleJob.h"
#include "script/ConsolePlan.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace kestrune;
using kestrune::test::fakeAcadProgram;

namespace {

// Shared inputs for the script tests: two Posix drawings, a user script with two tags, and a
// counter that starts at 10 and steps by 5, so index 0 yields TB10 and index 1 yields TB15.
// PreBatch and PostBatch are set but never appear in any expected bytes, which is what the test
// name claims.
CompileInputs consoleInputs() {
    CompileInputs in;
    in.Drawings = {QStringLiteral("/home/ann/DWG/A-101.dwg"), QStringLiteral("/home/ann/DWG/A-102.dwg")};
    // The user script's lines are split on CRLF, and every line of the built script, the last one
    // too, ends in CRLF.
    in.UserScript = QStringLiteral("-INSERT TB$COUNTER$\r\nTEXT $FILENAME$");
    in.PreBatch = QStringLiteral("SDI 1");
    in.PreUserScript = QStringLiteral("ZOOM E");
    in.PostUserScript = QStringLiteral("REGEN");
    in.PostBatch = QStringLiteral("SDI 0");
    in.Style = PathStyle::Posix;
    in.Tags.Style = PathStyle::Posix;
    in.Tags.CounterStart = 10;
    in.Tags.CounterStep = 5;
    in.Created = QDateTime(QDate(2002, 3, 15), QTime(22, 22, 33));
    return in;
}

// One row of the script test: save mode, whether debug comment lines are added, which drawing of
// consoleInputs() to build for, and the exact bytes expected.
struct ScriptCase {
    const char* name;
    SaveMode mode;
    bool debug;
    qsizetype index;
    const char* expected;
};
// Lets gtest name a failing row by its name field instead of dumping the struct's bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.name;
}

class ConsoleScriptCase : public ::testing::TestWithParam<ScriptCase> {};

// Prefix, save-as type and trial delay are set on every row, but only the SaveAs and Trial rows
// show them in their output.
TEST_P(ConsoleScriptCase, HoldsTheDrawingsPartWithoutOpenOrBatchBlocks) {
    const ScriptCase& c = GetParam();
    CompileInputs in = consoleInputs();
    in.Mode = c.mode;
    in.DebugComments = c.debug;
    in.NamePrefix = QStringLiteral("new-");
    in.SaveAsType = QStringLiteral("R14");
    in.TrialRunDelay = QStringLiteral("1500");
    // The expected bytes show the counter as CounterStart plus index times CounterStep, e.g. index
    // 1 gives 10 + 1 * 5 = 15.
    const ConsoleScriptText script = BuildConsoleScript(in, c.index);
    ASSERT_TRUE(script.ok());
    EXPECT_EQ(script.bytes, QByteArray(c.expected));
}

// Every row keeps the order pre-user script, user script with tags filled in, the mode's save
// command, then post-user script. $FILENAME$ becomes the base name without folder or extension,
// and SaveAs puts the quoted prefixed name in the drawing's own folder after the type.
INSTANTIATE_TEST_SUITE_P(
    Modes, ConsoleScriptCase,
    ::testing::Values(ScriptCase{"qsave first", SaveMode::QSave, false, 0,
                                 "ZOOM E\r\n-INSERT TB10\r\nTEXT A-101\r\n_QSAVE\r\nREGEN\r\n"},
                      ScriptCase{"qsave second counts on", SaveMode::QSave, false, 1,
                                 "ZOOM E\r\n-INSERT TB15\r\nTEXT A-102\r\n_QSAVE\r\nREGEN\r\n"},
                      ScriptCase{"no save", SaveMode::NoSave, false, 0,
                                 "ZOOM E\r\n-INSERT TB10\r\nTEXT A-101\r\nREGEN\r\n"},
                      ScriptCase{"trial keeps its delay", SaveMode::Trial, false, 1,
                                 "ZOOM E\r\n-INSERT TB15\r\nTEXT A-102\r\n_DELAY 1500\r\nREGEN\r\n"},
                      ScriptCase{"saveas", SaveMode::SaveAs, false, 0,
                                 "ZOOM E\r\n-INSERT TB10\r\nTEXT A-101\r\n_SAVEAS R14 "
                                 "\"/home/ann/DWG/new-A-101.dwg\"\r\nREGEN\r\n"},
                      ScriptCase{"debug comments", SaveMode::QSave, true, 0,
                                 "; << START OF PRE-USERSCRIPT COMMANDS >>\r\nZOOM E\r\n"
                                 "; << END OF PRE-USERSCRIPT COMMANDS - START OF USER SCRIPT >>\r\n"
                                 "-INSERT TB10\r\nTEXT A-101\r\n_QSAVE\r\n"
                                 "; << END OF USER SCRIPT - START OF POST-USERSCRIPT COMMANDS >>\r\nREGEN\r\n"
                                 "; << END OF POST-USERSCRIPT COMMANDS >>\r\n"}));

// Mode is never set here, so the _QSAVE in the output shows QSave is the default; with both
// user-script blocks empty only two lines remain.
TEST(ConsoleScript, EmptyBlocksLeaveOnlyTheScriptAndTheSave) {
    CompileInputs in = consoleInputs();
    in.PreUserScript.clear();
    in.PostUserScript.clear();
    in.UserScript = QStringLiteral("PURGE A * N");
    const ConsoleScriptText script = BuildConsoleScript(in, 0);
    ASSERT_TRUE(script.ok());
    EXPECT_EQ(script.bytes, QByteArray("PURGE A * N\r\n_QSAVE\r\n"));
}

// A line break in a path cannot be carried on one script line; the failure number is 1-based
// (index 2 gives 3), it holds the full path, and no bytes are returned.
TEST(ConsoleScript, ANameAScriptLineCannotCarryIsRefusedNamingTheDrawing) {
    CompileInputs in = consoleInputs();
    in.Drawings.append(QStringLiteral("/home/ann/DWG/two\nlines.dwg"));
    const ConsoleScriptText script = BuildConsoleScript(in, 2);
    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.failure->number, 3);
    EXPECT_EQ(script.failure->path, in.Drawings.at(2));
    EXPECT_TRUE(script.bytes.isEmpty());
}

// The test expects $FILENAME$ to have no value for /d/a.d, which fails the only drawing with
// number 1.
TEST(ConsoleScript, ATagWithoutValueFailsThatDrawing) {
    CompileInputs in = consoleInputs();
    in.Drawings = {QStringLiteral("/d/a.d")};
    in.UserScript = QStringLiteral("TEXT $FILENAME$");
    const ConsoleScriptText script = BuildConsoleScript(in, 0);
    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.failure->number, 1);
}

// One row of the argument test: the template, the paths put in for {drawing} and {script}, and the
// argument list expected.
struct ArgumentCase {
    const char* name;
    const char* argumentTemplate;
    const char* drawing;
    const char* script;
    QStringList expected;
};
void PrintTo(const ArgumentCase& c, std::ostream* os) {
    *os << c.name;
}

class ConsoleArgumentCase : public ::testing::TestWithParam<ArgumentCase> {};

// The rows show the template is split into words before the placeholders are filled, so a path is
// never split on blanks, quotes or shell characters and is never searched for placeholders again.
TEST_P(ConsoleArgumentCase, PathsStayWholeArguments) {
    const ArgumentCase& c = GetParam();
    EXPECT_EQ(ConsoleArguments(QString::fromUtf8(c.argumentTemplate), QString::fromUtf8(c.drawing),
                               QString::fromUtf8(c.script)),
              c.expected);
}

// A doubled quote inside a quoted word yields one quote, and an empty template yields no arguments
// at all.
INSTANTIATE_TEST_SUITE_P(
    Templates, ConsoleArgumentCase,
    ::testing::Values(ArgumentCase{"default",
                                   "/i \"{drawing}\" /s \"{script}\"",
                                   "/d/a.dwg",
                                   "/r/0001.scr",
                                   {"/i", "/d/a.dwg", "/s", "/r/0001.scr"}},
                      ArgumentCase{"blanks and quotes in the paths",
                                   "/i \"{drawing}\" /s \"{script}\"",
                                   "/home/ann/My DWG/a \"b\" c.dwg",
                                   "/runs/x y/0001.scr",
                                   {"/i", "/home/ann/My DWG/a \"b\" c.dwg", "/s", "/runs/x y/0001.scr"}},
                      ArgumentCase{"shell words stay text",
                                   "{drawing}",
                                   "/d/$(touch x); rm -rf ~ `id`.dwg",
                                   "s",
                                   {"/d/$(touch x); rm -rf ~ `id`.dwg"}},
                      ArgumentCase{"unquoted placeholder is still one argument",
                                   "/i {drawing}",
                                   "/d/a b.dwg",
                                   "s",
                                   {"/i", "/d/a b.dwg"}},
                      ArgumentCase{
                          "line break in a name", "/i {drawing}", "/d/a\nb.dwg", "s", {"/i", "/d/a\nb.dwg"}},
                      ArgumentCase{"placeholder inside a word",
                                   "--in={drawing} --script={script}",
                                   "/d/a.dwg",
                                   "/r/1.scr",
                                   {"--in=/d/a.dwg", "--script=/r/1.scr"}},
                      ArgumentCase{"a drawing named like a placeholder is not replaced again",
                                   "{drawing} {script}",
                                   "/d/{script}.dwg",
                                   "/r/1.scr",
                                   {"/d/{script}.dwg", "/r/1.scr"}},
                      ArgumentCase{"doubled quote in the template",
                                   "/p \"my \"\"best\"\" profile\" {drawing}",
                                   "/d/a.dwg",
                                   "s",
                                   {"/p", "my \"best\" profile", "/d/a.dwg"}},
                      ArgumentCase{"empty template", "", "/d/a.dwg", "s", {}}));

struct QuoteCase {
    const char* text;
    const char* expected;
};

// Only words made of characters a shell takes literally are left bare; anything else, the empty
// string too, is wrapped in single quotes, and an inner single quote becomes '\'' (close, escaped
// quote, reopen).
TEST(PosixShellQuote, QuotesWhatAShellWouldReadOtherwise) {
    const QuoteCase cases[] = {
        {"/opt/acad/accoreconsole", "/opt/acad/accoreconsole"},
        {"/i", "/i"},
        {"/tmp/run_1/0001.scr", "/tmp/run_1/0001.scr"},
        {"", "''"},
        {"My DWG", "'My DWG'"},
        {"it's", "'it'\\''s'"},
        {"$(touch x)", "'$(touch x)'"},
        {"`id`", "'`id`'"},
        {"~/a", "'~/a'"},
        {"a=b", "'a=b'"},
        {"*.dwg", "'*.dwg'"},
        {"a\nb", "'a\nb'"},
        {"\"q\"", "'\"q\"'"},
    };
    for (const QuoteCase& c : cases)
        EXPECT_EQ(PosixShellQuote(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(PosixShellQuote, AShellGivesEveryArgumentBackUnchanged) {
    // The command lines are meant for a shell on another machine; sh here reads them back.
    const QStringList arguments = {QStringLiteral("/i"),
                                   QStringLiteral("/home/ann/My DWG/it's \"A\" $(x).dwg"), QStringLiteral(""),
                                   QStringLiteral("a\nb"), QStringLiteral("~ * ? [a] \\ ;|&")};
    // printf repeats its %s\0 format once per argument, so the output is each argument followed by
    // a NUL, which keeps an empty argument and one with a newline distinct.
    QProcess sh;
    sh.start(QStringLiteral("/bin/sh"),
             {QStringLiteral("-c"),
              PosixCommandLine(QStringLiteral("printf"), QStringList{QStringLiteral("%s\\0")} + arguments)});
    ASSERT_TRUE(sh.waitForFinished(20000));
    QByteArray expected;
    for (const QString& argument : arguments)
        expected += argument.toUtf8() + '\0';
    EXPECT_EQ(sh.readAllStandardOutput(), expected);
}

// Every log lies in one run folder; the expected report shows only the file name such as 0001.log.
ConsoleJob job(const char* drawing, ConsoleOutcome outcome, std::optional<int> status, qint64 ms,
               const char* log) {
    ConsoleJob j;
    j.drawing = QString::fromUtf8(drawing);
    j.outcome = outcome;
    j.exitStatus = status;
    j.milliseconds = ms;
    j.log = QStringLiteral("/k/DATA/runs/20020315-222233/") + QString::fromUtf8(log);
    return j;
}

TEST(ConsoleReport, ColumnsQuotingAndLineEnds) {
    const QList<ConsoleJob> jobs = {
        job("/d/a.dwg", ConsoleOutcome::Done, 0, 1234, "0001.log"),
        job("/d/b, \"c\".dwg", ConsoleOutcome::Failed, 3, 50, "0002.log"),
        job("/d/hang.dwg", ConsoleOutcome::TimedOut, std::nullopt, 300001, "0003.log"),
        job("/d/line\r\nbreak.dwg", ConsoleOutcome::Cancelled, std::nullopt, 7, "0004.log"),
        job("/d/e.dwg", ConsoleOutcome::Waiting, std::nullopt, 0, "0005.log"),
        job("/d/f.dwg", ConsoleOutcome::Failed, std::nullopt, 0, "0006.log"),
    };
    // Rows end in CRLF and are numbered from 1. Outcomes are lower-case words, and an unknown exit
    // status is left empty. Milliseconds print as seconds with three decimals (1234 gives 1.234,
    // 50 gives 0.050). A Waiting job has no Seconds, while a Failed job at 0 ms shows 0.000.
    // Fields holding a comma, quote or line break are quoted with inner quotes doubled.
    EXPECT_EQ(ConsoleReportCsv(jobs), QByteArray("Number,Drawing,Outcome,Exit Status,Seconds,Log\r\n"
                                                 "1,/d/a.dwg,done,0,1.234,0001.log\r\n"
                                                 "2,\"/d/b, \"\"c\"\".dwg\",failed,3,0.050,0002.log\r\n"
                                                 "3,/d/hang.dwg,timed out,,300.001,0003.log\r\n"
                                                 "4,\"/d/line\r\nbreak.dwg\",cancelled,,0.007,0004.log\r\n"
                                                 "5,/d/e.dwg,waiting,,,0005.log\r\n"
                                                 "6,/d/f.dwg,failed,,0.000,0006.log\r\n"));
}

// Cancelled and Done are not failures, so a run the user stops does not count against it.
TEST(ConsoleReport, OnlyFailedAndTimedOutCountAsFailures) {
    EXPECT_TRUE(isFailure(ConsoleOutcome::Failed));
    EXPECT_TRUE(isFailure(ConsoleOutcome::TimedOut));
    for (ConsoleOutcome o :
         {ConsoleOutcome::Waiting, ConsoleOutcome::Running, ConsoleOutcome::Done, ConsoleOutcome::Cancelled})
        EXPECT_FALSE(isFailure(o)) << outcomeText(o).toStdString();
}

class ConsolePlanTest : public ::testing::Test {
  protected:
    // The fake program passes as the console program; with no pre-user script and no debug
    // comments, the written scripts hold only the user script and the save line.
    void SetUp() override {
        settings = Settings::defaults(HostDefaults{});
        settings.setText(Key::ConsoleEXE, fakeAcadProgram());
        settings.setText(Key::PreUserScript, QString());
        settings.setFlag(Key::DebugComments, false);
    }
    ConsolePlanResult plan(const QStringList& drawings, bool write = true) {
        // The one write flag is passed to both boolean arguments; false is the printing case,
        // which creates no run folder.
        return planConsoleRun(settings, drawings, QStringLiteral("TEXT $FILENAME$"), program.env(), user,
                              clock, write, write, QLocale(QLocale::English, QLocale::UnitedStates));
    }
    test::TempProgramDir program;
    test::FakeUserInfo user{QStringLiteral("ann"), QStringLiteral("PC1")};
    // The clock's time names the run folder in the form yyyyMMdd-hhmmss, as the folder checked
    // below shows.
    test::FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(4, 5, 6))};
    Settings settings;
};

// The timeout is stored in seconds and read back in milliseconds, so 300 gives 300000.
TEST_F(ConsolePlanTest, DefaultsOfTheConsoleSettings) {
    const Settings defaults = Settings::defaults(HostDefaults{});
    EXPECT_EQ(defaults.text(Key::ConsoleEXE), QString());
    EXPECT_EQ(defaults.text(Key::ConsoleArgs), QStringLiteral("/i \"{drawing}\" /s \"{script}\""));
    EXPECT_EQ(defaults.number(Key::ConsoleTimeout), 300);
    EXPECT_EQ(defaults.number(Key::ConsoleJobs), 2);
    for (Key key : {Key::ConsoleEXE, Key::ConsoleArgs, Key::ConsoleTimeout, Key::ConsoleJobs})
        EXPECT_EQ(sectionName(definition(key).section), QStringLiteral("Console"))
            << nameOf(key).toStdString();
    EXPECT_EQ(consoleJobsAtOnce(defaults), 2);
    EXPECT_EQ(consoleTimeout(defaults), std::chrono::milliseconds(300000));
}

// Jobs at once are held to 1 to 64; a timeout below 1 becomes 0, and any other value is multiplied
// by 1000, so the largest qint16 gives 32767000 ms.
TEST_F(ConsolePlanTest, JobsAndTimeOutAreKeptInBounds) {
    const std::pair<qint16, int> jobs[] = {{-3, 1}, {0, 1}, {1, 1}, {8, 8}, {64, 64}, {65, 64}, {32767, 64}};
    for (const auto& [stored, used] : jobs) {
        settings.setNumber(Key::ConsoleJobs, stored);
        EXPECT_EQ(consoleJobsAtOnce(settings), used) << stored;
    }
    const std::pair<qint16, qint64> timeouts[] = {{-1, 0}, {0, 0}, {1, 1000}, {32767, 32767000}};
    for (const auto& [stored, ms] : timeouts) {
        settings.setNumber(Key::ConsoleTimeout, stored);
        EXPECT_EQ(consoleTimeout(settings).count(), ms) << stored;
    }
}

// Planning fixes each job's script, log and arguments, with 4-digit 1-based names such as 0002,
// but a script is written only when writeScript(i) is called, which returns an empty string on
// success.
TEST_F(ConsolePlanTest, WritesEachDrawingsScriptWhenAskedInAFreshRunFolder) {
    const QStringList drawings = {QStringLiteral("/home/ann/DWG/A-101.dwg"),
                                  QStringLiteral("/home/ann/My DWG/B 2.dwg")};
    const ConsolePlanResult first = plan(drawings);
    ASSERT_TRUE(first.plan) << first.error.toStdString();
    const QString folder = program.path() + QStringLiteral("/DATA/runs/20261213-040506");
    EXPECT_EQ(first.plan->folder, folder);
    EXPECT_EQ(first.plan->reportPath(), folder + QStringLiteral("/report.csv"));
    ASSERT_EQ(first.plan->count(), 2);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList()) << "each script is written at its turn";
    const ConsoleJob b = first.plan->job(1);
    EXPECT_EQ(b.drawing, drawings.at(1));
    EXPECT_EQ(b.script, folder + QStringLiteral("/0002.scr"));
    EXPECT_EQ(b.log, folder + QStringLiteral("/0002.log"));
    EXPECT_EQ(b.arguments,
              (QStringList{QStringLiteral("/i"), drawings.at(1), QStringLiteral("/s"), b.script}));
    for (qsizetype i = 0; i < 2; ++i)
        EXPECT_EQ(first.plan->writeScript(i), QString());
    EXPECT_EQ(test::readBytes(first.plan->job(0).script), QByteArray("TEXT A-101\r\n_QSAVE\r\n"));
    // The tag keeps the blank in the base name B 2, since the script line takes the name as it is.
    EXPECT_EQ(test::readBytes(b.script), QByteArray("TEXT B 2\r\n_QSAVE\r\n"));

    // The same second again: a folder of its own, the first run's files untouched.
    const ConsolePlanResult second = plan(drawings);
    ASSERT_TRUE(second.plan);
    EXPECT_EQ(second.plan->folder, folder + QStringLiteral("-2"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"0001.scr", "0002.scr"}));
}

TEST_F(ConsolePlanTest, PrintingCreatesNothing) {
    const ConsolePlanResult printed = plan({QStringLiteral("/d/a.dwg")}, false);
    ASSERT_TRUE(printed.plan);
    // With the write flag false the plan still succeeds, yet not even the runs folder exists
    // afterwards.
    EXPECT_FALSE(QFileInfo::exists(program.path() + QStringLiteral("/DATA/runs")));
}

TEST_F(ConsolePlanTest, RefusalsWriteNothing) {
    struct Refusal {
        const char* name;
        QString exe;
        QStringList drawings;
        const char* error;
    };
    // A null error only checks that some message is given, as for the DATA folder, which exists
    // but is not a program. A tag refusal names the drawing's 1-based number and quoted path.
    const Refusal refusals[] = {
        {"no program",
         QString(),
         {QStringLiteral("/d/a.dwg")},
         "No console program is set (Console, ConsoleEXE)."},
        {"not a program", program.path() + QStringLiteral("/DATA"), {QStringLiteral("/d/a.dwg")}, nullptr},
        {"empty queue", fakeAcadProgram(), {}, "The queue is empty."},
        {"tag without value",
         fakeAcadProgram(),
         {QStringLiteral("/d/long-name.dwg"), QStringLiteral("/d/a.d")},
         "Drawing 2 (\"/d/a.d\"): "},
    };
    for (const Refusal& r : refusals) {
        settings.setText(Key::ConsoleEXE, r.exe);
        const ConsolePlanResult result = plan(r.drawings);
        EXPECT_FALSE(result.plan) << r.name;
        EXPECT_FALSE(result.error.isEmpty()) << r.name;
        if (r.error) {
            EXPECT_TRUE(result.error.startsWith(QString::fromUtf8(r.error)))
                << r.name << ": " << result.error.toStdString();
        }
        // Every refusal must leave no run folder for the fixed time, so a failed plan leaves
        // nothing behind to clean up.
        EXPECT_FALSE(QFileInfo::exists(program.path() + QStringLiteral("/DATA/runs/20261213-040506")))
            << r.name;
    }
}

} // namespace
