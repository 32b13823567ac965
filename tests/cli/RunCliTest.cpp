// `kestrune-cli run` against the stand-in CAD program: the command must start it exactly as
// "Create && &RUN Batch Script" does, so a scheduled batch behaves like one started by hand.
#include "settings/Settings.h"
#include "settings/SettingsIO.h"
#include "CliSandbox.h"
#include "platform/QtProgramStarter.h"
#include "actions/CreateAndRunAction.h"
#include "settings/WorkingState.h"
#include "support/RecordingFace.h"
#include "support/FakeMessageBoxes.h"
#include "support/StandInRecord.h"
#include "support/TestPaths.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class RunCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(cli.isValid());
        // Blanks in the paths show that the command line keeps each one whole.
        acadDir = cli.tempPath(QStringLiteral("Auto CAD"));
        scriptPath = cli.tempPath(QStringLiteral("Support Files/kestrune.scr"));
        ASSERT_TRUE(QDir().mkpath(acadDir));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(scriptPath).path()));
        ASSERT_TRUE(QDir().mkpath(cli.tempPath(QStringLiteral("DWG"))));
        acad = acadDir + QStringLiteral("/acad");
        // Copied into a folder with a blank in its name, then given owner read, write and execute
        // bits so it can be started.
        ASSERT_TRUE(QFile::copy(fakeAcadProgram(), acad));
        QFile::setPermissions(acad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        drawings = {cli.tempPath(QStringLiteral("DWG/A-101.dwg")),
                    cli.tempPath(QStringLiteral("DWG/b 2.dwg"))};
        for (const QString& d : drawings)
            writeBytes(d, "AC1015");
        writeBytes(cli.files().queue, queueFileBytes(drawings));
        // Audit, an answer to its prompt, and a comment line carrying the $FILENAME$ placeholder
        // so the compiled script shows each drawing's substitution.
        writeBytes(cli.files().script, "_AUDIT\r\n_Y\r\n; $FILENAME$\r\n");
        set("Paths", "OutputNorm", scriptPath);
        set("Paths", "AutoCADEXE", acad);
        set("Paths", "Switches", QStringLiteral(R"x(/p "night shift" ; touch PWNED $(touch PWNED2))x"));
    }

    // Changes go through the tool itself so the stored values are the ones every later run reads.
    // An ASSERT failure here returns only from this helper, not from the calling test.
    void set(const char* section, const char* key, const QString& value) const {
        const CliRun r = cli.run({QStringLiteral("settings"), QStringLiteral("set"),
                                  QString::fromUtf8(section), QString::fromUtf8(key), value});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    }

    // Each record folder sits in the sandbox's temp folder under the given name.
    QString record(const char* name) const { return cli.tempPath(QString::fromUtf8(name)); }

    CliSandbox cli;
    QString acadDir;
    QString acad;
    QString scriptPath;
    QStringList drawings;
};

TEST_F(RunCliTest, StartsTheCadProgramAsTheButtonDoes) {
    // The settings as the window would hold them, read before the command changes the Totals.
    const IniSettingsStore store = cli.store();
    FakeMessageBoxes readBoxes;
    Settings settings;
    // Loaded through the same readers the window uses, so the direct call below gets identical
    // inputs.
    readAllKeys(store, readBoxes, cli.env().host, settings);
    WorkingState state;
    readWorkingState(cli.files(), state);

    qputenv("KESTRUNE_FAKE_ACAD_RECORD", record("from-cli").toLocal8Bit());
    const CliRun r = cli.run({QStringLiteral("run")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // On success standard output holds only the written script's path and a newline.
    EXPECT_EQ(r.out, (scriptPath + u'\n').toUtf8());
    EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    ASSERT_TRUE(waitForFile(record("from-cli/done")));
    const QByteArray cliScript = readBytes(record("from-cli/script.scr"));
    // The creation time from the script header feeds the fixed clock below, so both scripts can be
    // compared byte for byte.
    const QDateTime created = headerTime(cliScript);
    ASSERT_TRUE(created.isValid()) << cliScript.left(200).constData();

    // The button's road: the same use-case with the program's compile at the same moment.
    qputenv("KESTRUNE_FAKE_ACAD_RECORD", record("from-button").toLocal8Bit());
    FixedClock clock(created);
    QtProgramStarter starter;
    FakeMessageBoxes boxes;
    const SystemUserInfo user;
    const AppEnvironment env = cli.env();
    RecordingFace face;
    ActionInputs inputs{settings, state.queue, state.script, QLocale(QLocale::English, QLocale::UnitedStates)};
    // Same environment, user, message boxes and starter as a real click, with the clock pinned to
    // the command's moment.
    ASSERT_EQ(createAndRun(inputs, {env, user, clock, boxes, starter}, face, PathStyle::Posix).status,
              ActionStatus::Done);
    ASSERT_TRUE(waitForFile(record("from-button/done")));

    EXPECT_EQ(readBytes(record("from-cli/args.txt")), readBytes(record("from-button/args.txt")));
    EXPECT_EQ(cliScript, readBytes(record("from-button/script.scr")));
    EXPECT_EQ(readBytes(record("from-cli/cwd.txt")), readBytes(record("from-button/cwd.txt")));
    // What the stand-in got, spelled out: the switches split but never interpreted.
    EXPECT_EQ(readBytes(record("from-cli/args.txt")),
              QByteArray("/p\nnight shift\n;\ntouch\nPWNED\n$(touch\nPWNED2)\n/b\n") + scriptPath.toUtf8() +
                  '\n');
    // The first queued drawing is opened with its path quoted.
    EXPECT_TRUE(cliScript.contains("\r\n_OPEN \"" + drawings.at(0).toUtf8() + "\"\r\n"));
    // Neither file exists in the program's folder, its working folder, so no word of the switches
    // was run as a command.
    EXPECT_FALSE(QFileInfo::exists(acadDir + QStringLiteral("/PWNED")));
    EXPECT_FALSE(QFileInfo::exists(acadDir + QStringLiteral("/PWNED2")));
    EXPECT_EQ(cli.store().read(QStringLiteral("Startup"), QStringLiteral("Counter"), {}),
              QStringLiteral("2"));
}

TEST_F(RunCliTest, NothingStartedGivesStatusOneWithTheReason) {
    // name labels the trace, setup breaks one setting, message is the expected error, and
    // scriptWritten says whether the batch script exists after the failure.
    struct Row {
        const char* name;
        std::function<void()> setup;
        QByteArray message;
        bool scriptWritten;
    } rows[] = {
        {"no executable", [&] { set("Paths", "AutoCADEXE", QString()); },
         "Setup Issue: No valid AutoCAD executable is set.", false},
        {"executable is not a program",
         [&] {
             writeBytes(acadDir + QStringLiteral("/notes.txt"), "x");
             set("Paths", "AutoCADEXE", acadDir + QStringLiteral("/notes.txt"));
         },
         "Setup Issue: No valid AutoCAD executable is set.", true},
        {"executable is a folder", [&] { set("Paths", "AutoCADEXE", acadDir); },
         "Setup Issue: No valid AutoCAD executable is set.", true},
        {"script folder missing",
         [&] { set("Paths", "OutputNorm", cli.tempPath(QStringLiteral("NONE/k.scr"))); },
         "The folder of the batch script location does not exist.", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        set("Paths", "AutoCADEXE", acad);
        set("Paths", "OutputNorm", scriptPath);
        QFile::remove(scriptPath);
        const QString dir = record(row.name);
        qputenv("KESTRUNE_FAKE_ACAD_RECORD", dir.toLocal8Bit());
        row.setup();
        const CliRun r = cli.run({QStringLiteral("run")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
        EXPECT_TRUE(r.err.contains(row.message)) << r.err.constData();
        // Read as a scheduler's log: every line carries its local date and time.
        static const QRegularExpression dated(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(Z|[+-]\\d\\d:\\d\\d) \\S"));
        // Every non-empty line, not just the first, must carry the stamp: for example
        // "2024-05-01T08:00:00+02:00 Setup…".
        for (const QString& line : QString::fromUtf8(r.err).split(u'\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(dated.match(line).hasMatch()) << line.toStdString();
        EXPECT_TRUE(r.err.endsWith('\n'));
        // An empty executable or a missing script folder stops before the script is written, while
        // a plain file or a folder as the executable is refused after writing it.
        EXPECT_EQ(QFileInfo::exists(scriptPath), row.scriptWritten);
        // Each of these ends before the start, so the stand-in never ran.
        EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/args.txt")));
    }
}

TEST_F(RunCliTest, HelpAndUsageErrors) {
    const CliRun help = cli.run({QStringLiteral("run"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    // The help text goes to standard output with status 0 and starts with the usage line.
    EXPECT_TRUE(help.out.startsWith("Usage: kestrune-cli run [--skip-read-only] [--track]\n")) << help.out.constData();
    EXPECT_TRUE(help.out.contains("  --track     track the progress")) << help.out.constData();
    EXPECT_TRUE(help.out.contains("Exit status: 0 AutoCAD started, 1 not started")) << help.out.constData();

    // A stray argument and an option run does not take both give status 2, with a pointer to
    // --help but no usage text.
    for (const QStringList& args : {QStringList{"run", "extra"}, QStringList{"run", "--output", "x"}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun r = cli.run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains("Try 'kestrune-cli run --help' for more information.\n")) << r.err.constData();
        EXPECT_FALSE(r.err.contains("Usage:")) << r.err.constData();
    }
}

// A drawing open elsewhere (its lock file beside it) is named on standard error by compile
// and run; --skip-read-only leaves it out of the script, never out of the queue.
TEST_F(RunCliTest, DrawingsThatWouldOpenReadOnlyAreListedAndLeftOutOnRequest) {
    // A lock file beside A-101.dwg naming bob marks that drawing as open elsewhere.
    writeBytes(cli.tempPath(QStringLiteral("DWG/A-101.dwl")), "bob\r\n");
    const QByteArray open = drawings.first().toUtf8();
    const QByteArray other = drawings.last().toUtf8();
    qputenv("KESTRUNE_FAKE_ACAD_RECORD", record("read-only").toLocal8Bit());
    const struct {
        QStringList command;
        bool leftOut;
    } cases[] = {
        {{QStringLiteral("compile")}, false},
        {{QStringLiteral("compile"), QStringLiteral("--skip-read-only")}, true},
        {{QStringLiteral("run"), QStringLiteral("--skip-read-only")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.join(u' ').toStdString());
        QFile::remove(scriptPath);
        const CliRun r = cli.run(c.command);
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_TRUE(r.err.contains("would open read-only")) << r.err.constData();
        EXPECT_TRUE(r.err.contains(open + " is open elsewhere by bob")) << r.err.constData();
        // The other drawing has no lock file and is not mentioned.
        EXPECT_FALSE(r.err.contains(other)) << r.err.constData();
        const QByteArray written = readBytes(scriptPath);
        // Only --skip-read-only keeps the locked drawing out of the script, and the other drawing
        // is always kept.
        EXPECT_EQ(written.contains("A-101"), !c.leftOut);
        EXPECT_TRUE(written.contains("b 2"));
    }
    // The queue still lists both drawings after every command.
    EXPECT_EQ(readBytes(cli.files().queue), queueFileBytes(drawings));

    const CliRun console = cli.run({QStringLiteral("run"), QStringLiteral("--console"), QStringLiteral("--skip-read-only")});
    // --skip-read-only together with --console is a usage error.
    EXPECT_EQ(console.exitCode, 2);
}

// The window disables both buttons then; every command that compiles or runs refuses the
// same way, so a scheduled run over an emptied queue starts nothing and counts nothing.
TEST_F(RunCliTest, AnEmptyQueueOrUserScriptIsRefusedByEveryRunAndCompile) {
    set("Console", "ConsoleEXE", acad);
    // Console runs keep their folders here, so an empty or absent folder means no run was
    // recorded.
    const QString runs = cli.program().dataFile(QStringLiteral("runs"));
    const struct {
        const char* what;
        QByteArray queue;
        QByteArray script;
        const char* message;
    } inputs[] = {
        {"empty queue", {}, "_AUDIT\r\n", "The drawing queue is empty"},
        {"empty script", queueFileBytes(drawings), {}, "The user script is empty"},
    };
    const QStringList commands[] = {
        {QStringLiteral("compile")},
        {QStringLiteral("compile"), QStringLiteral("--output"), cli.tempPath(QStringLiteral("other.scr"))},
        {QStringLiteral("run")},
        {QStringLiteral("run"), QStringLiteral("--sessions"), QStringLiteral("2")},
        {QStringLiteral("run"), QStringLiteral("--console")},
        {QStringLiteral("run"), QStringLiteral("--console"), QStringLiteral("--print-commands")},
    };
    qputenv("KESTRUNE_FAKE_ACAD_RECORD", record("refused").toLocal8Bit());
    for (const auto& input : inputs) {
        writeBytes(cli.files().queue, input.queue);
        writeBytes(cli.files().script, input.script);
        for (const QStringList& command : commands) {
            SCOPED_TRACE(std::string(input.what) + ": " + command.join(u' ').toStdString());
            const CliRun r = cli.run(command);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_TRUE(r.err.contains(input.message)) << r.err.constData();
            EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
            EXPECT_FALSE(QFileInfo::exists(scriptPath));
            EXPECT_FALSE(QFileInfo::exists(cli.tempPath(QStringLiteral("other.scr"))));
            // Nor was any kestrune-1.scr written beside the batch script.
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(scriptPath).path() + QStringLiteral("/kestrune-1.scr")));
            EXPECT_TRUE(QDir(runs).isEmpty() || !QDir(runs).exists());
        }
    }
    // Nothing was started: the stand-in would have made its record folder.
    QThread::msleep(200);
    EXPECT_FALSE(QFileInfo::exists(record("refused")));
    // Read with a default of 0, so the counter must be absent or still 0.
    EXPECT_EQ(cli.store().read(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("0")),
              QStringLiteral("0"));
}

} // namespace
