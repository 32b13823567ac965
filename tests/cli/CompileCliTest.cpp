/*
 * Checks kestrune-cli's compile command against the library's own batch-script build. The fixture
 * makes two drawings and points the stored script location into a SUPPORT folder. Each test stores
 * settings through 'settings set', writes the queue and user script files, then compiles.
 * programBytes rebuilds the expected script in-process from the same store and working state, at
 * the creation time read back from the written header, so only that time has to be recovered. The
 * tests also fix the stored counter, how trial run and SAVEAS interact, which warnings go to
 * standard error, status 1 with the old script kept, and the --output override.
 */
#include "settings/Settings.h"
#include "settings/SettingsIO.h"
#include "CliSandbox.h"
#include "platform/TextFile.h"
#include "script/BatchCompile.h"
#include "support/FakeMessageBoxes.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QRegularExpression>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class CompileCliTest : public ::testing::Test {
  protected:
    // Each test starts with two drawings whose content is a short version tag, and with OutputNorm
    // set to SUPPORT/kestrune.scr. Both folders are created first so the location is writable.
    void SetUp() override {
        ASSERT_TRUE(cli.isValid());
        scriptPath = cli.tempPath(QStringLiteral("SUPPORT/kestrune.scr"));
        QDir().mkpath(cli.tempPath(QStringLiteral("SUPPORT")));
        QDir().mkpath(cli.tempPath(QStringLiteral("DWG")));
        drawings = {cli.tempPath(QStringLiteral("DWG/A-101.dwg")),
                    cli.tempPath(QStringLiteral("DWG/A-102.dwg"))};
        for (const QString& d : drawings)
            writeBytes(d, "AC1015");
        ASSERT_EQ(set("Paths", "OutputNorm", scriptPath).exitCode, 0);
    }

    // Returns the whole run so callers choose whether a failed store ends the test.
    CliRun set(const char* section, const char* key, const QString& value) const {
        return cli.run({QStringLiteral("settings"), QStringLiteral("set"), QString::fromUtf8(section),
                        QString::fromUtf8(key), value});
    }
    CliRun compile(const QStringList& extra = {}) const {
        return cli.run(QStringList{QStringLiteral("compile")} + extra);
    }
    void storeQueue(const QStringList& queue) const { writeBytes(cli.files().queue, queueFileBytes(queue)); }

    /// What the program's own compile writes for the stored settings, queue and script at `created`.
    QByteArray programBytes(const QDateTime& created) const {
        const IniSettingsStore store = cli.store();
        // readAllKeys takes a message-box sink; the fake one receives whatever reading the keys
        // reports, so the build can run in the test process.
        FakeMessageBoxes boxes;
        Settings settings;
        readAllKeys(store, boxes, cli.env().host, settings);
        WorkingState state;
        readWorkingState(cli.files(), state);
        // A clock fixed at the header's time makes any time-based tags expand the way the CLI
        // expanded them at its own run.
        FixedClock clock(created);
        // US English here matches the LC_ALL the sandbox hands the copy, so dates and times are
        // formatted alike.
        const TagContext tags = tagContextFromSettings(settings, cli.env(), SystemUserInfo(), clock,
                                                       QLocale(QLocale::English, QLocale::UnitedStates));
        return BuildBatchScript(compileInputsFromSettings(settings, state.queue, state.script, tags, created))
            .bytes;
    }

    /// The script's creation time as its header gives it, US English forms.
    static QDateTime headerTime(const QByteArray& script) {
        // The pattern matches the whole second line, including its trailing \r, because lines are
        // split on \n alone. The time is 12-hour with AM or PM.
        static const QRegularExpression header(
            QStringLiteral("^;  KESTRUNE 6\\.0 Build 101 - SCRIPT CREATED (\\d{1,2}/\\d{1,2}/\\d{4}) : "
                           "(\\d{1,2}:\\d\\d:\\d\\d [AP]M)\r$"));
        const QString second = QString::fromUtf8(script).section(u'\n', 1, 1);
        const auto m = header.match(second);
        // No match yields an invalid QDateTime, which the caller's ASSERT reports along with the
        // start of the script.
        if (!m.hasMatch())
            return {};
        // The M, d and h formats accept one or two digits, as the pattern does.
        return QDateTime(QDate::fromString(m.captured(1), QStringLiteral("M/d/yyyy")),
                         QTime::fromString(m.captured(2), QStringLiteral("h:mm:ss AP")));
    }

    // Reads the counter the copy left in the store, 0 when absent. In these tests it ends at 2 for
    // two drawings and goes from 40 to 42, while a trial run leaves it unchanged.
    qint16 storedCounter() const {
        return qint16(cli.store()
                          .read(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("0"))
                          .toInt());
    }

    CliSandbox cli;
    QString scriptPath;
    QStringList drawings;
};

// The must-show: settings, queue and user script stored from outside, then the same bytes
// as the program's compile.
TEST_F(CompileCliTest, WritesTheSameBytesAsTheProgram) {
    ASSERT_EQ(set("Startup", "Initialize", QStringLiteral("SDI 1")).exitCode, 0);
    ASSERT_EQ(set("Startup", "DebugComments", QStringLiteral("0")).exitCode, 0);
    ASSERT_EQ(set("UserTags", "CounterStart", QStringLiteral("10")).exitCode, 0);
    storeQueue(drawings);
    // The user script goes in through 'script set -' with LF endings and several tags, so both
    // storing and tag expansion are covered.
    ASSERT_EQ(cli.run({QStringLiteral("script"), QStringLiteral("set"), QStringLiteral("-")},
                      "_AUDIT\n_Y\n; $FILENAME$ $COUNTER$ $TAG1$ $KES_PATH$ $USER$\n")
                  .exitCode,
              0);

    const CliRun r = compile();
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // On success the only thing on standard output is the written script's path.
    EXPECT_EQ(r.out, (scriptPath + u'\n').toUtf8());
    EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();

    const QByteArray written = readBytes(scriptPath);
    const QDateTime created = headerTime(written);
    ASSERT_TRUE(created.isValid()) << written.left(200).constData();
    // Byte equality with the in-process build holds only when both use the same settings, queue,
    // script and creation time.
    EXPECT_EQ(written, programBytes(created));
    const QString user = SystemUserInfo().userName();
    // For the first drawing, $FILENAME$ becomes A-101 with no extension and $COUNTER$ starts at
    // CounterStart, 10. $TAG1$ gives GADGETS && CO. without being set here. $KES_PATH$ is the
    // program folder with a trailing slash, and $USER$ is the login name.
    EXPECT_TRUE(written.contains(
        ("\r\n; A-101 10 GADGETS && CO. " + cli.program().path() + "/ " + user + "\r\n").toUtf8()));
    // Every drawing is opened by its quoted full path; the second one is checked here.
    EXPECT_TRUE(written.contains("\r\n_OPEN \"" + drawings.at(1).toUtf8() + "\"\r\n"));
    // The stored counter rises by one per drawing compiled, here to 2, regardless of CounterStart.
    EXPECT_EQ(storedCounter(), 2);
}

TEST_F(CompileCliTest, TrialRunLeavesTheTotalsAndSaveAsFollowsTheStoredFields) {
    storeQueue(drawings);
    writeBytes(cli.files().script, "_AUDIT\r\n");
    ASSERT_EQ(set("Startup", "Counter", QStringLiteral("40")).exitCode, 0);
    ASSERT_EQ(set("Startup", "TrialRun", QStringLiteral("1")).exitCode, 0);
    ASSERT_EQ(compile().exitCode, 0);
    // A trial run adds a delay to the script and leaves the counter at 40.
    EXPECT_TRUE(readBytes(scriptPath).contains("_DELAY 2000\r\n"));
    EXPECT_EQ(storedCounter(), 40);

    // SAVEAS wins over Trial Run, as the program's check boxes do.
    ASSERT_EQ(set("Startup", "SAVEAS", QStringLiteral("1")).exitCode, 0);
    ASSERT_EQ(set("Startup", "SaveAsOriginalLocation", QStringLiteral("0")).exitCode, 0);
    // DWGOutFolder is the drawings' own folder, so the SAVEAS target equals the first drawing's
    // path.
    ASSERT_EQ(set("Paths", "DWGOutFolder", cli.tempPath(QStringLiteral("DWG/"))).exitCode, 0);
    ASSERT_EQ(set("Startup", "SaveAsType", QStringLiteral("2000")).exitCode, 0);
    ASSERT_EQ(compile().exitCode, 0);
    const QByteArray saveAs = readBytes(scriptPath);
    // With SAVEAS set, each drawing is saved in the chosen type to the output folder and answered
    // with Y.
    EXPECT_TRUE(saveAs.contains("\r\n_SAVEAS 2000 \"" + drawings.at(0).toUtf8() + "\" Y\r\n"));
    EXPECT_FALSE(saveAs.contains("_DELAY"));
    // Once SAVEAS overrides the trial run, the two drawings advance the counter from 40 to 42.
    EXPECT_EQ(storedCounter(), 42);
}

TEST_F(CompileCliTest, WarningsAndQueueProblemsGoToStandardErrorAndTheCompileGoesOn) {
    const QString missing = cli.tempPath(QStringLiteral("DWG/GONE.dwg"));
    storeQueue({drawings.at(0), missing});
    const QByteArray queueBefore = readBytes(cli.files().queue);
    // The double space in the user script is what triggers the syntax warning below.
    writeBytes(cli.files().script, "ZOOM  E\r\n");
    const CliRun r = compile();
    EXPECT_EQ(r.exitCode, 0);
    const QByteArray warning = "(Only a Warning - Script will still be created): \n"
                               "One of the lines of your script contains a DOUBLE SPACE.\n"
                               "If this is intentional, no problem...\n";
    // The window's hint names a menu and a tab; the terminal's names the settings.
    const QByteArray hint = "Kestrune: \nSyntax warnings are turned off with 'kestrune-cli settings set Startup "
                            "WarnBlankLine 0'";
    ASSERT_TRUE(r.err.contains(warning)) << r.err.constData();
    ASSERT_TRUE(r.err.contains(hint)) << r.err.constData();
    // The warning text must come before the terminal's hint.
    EXPECT_LT(r.err.indexOf(warning), r.err.indexOf(hint));
    // Only the drawing that does not exist is listed, indented by two spaces on its own line.
    EXPECT_TRUE(r.err.contains("\n  " + missing.toUtf8() + "\n")) << r.err.constData();
    EXPECT_FALSE(r.err.contains(drawings.at(0).toUtf8()));
    // Reporting a missing drawing changes neither the queue file nor the output: the drawing stays
    // in the written script.
    EXPECT_EQ(readBytes(cli.files().queue), queueBefore);
    EXPECT_TRUE(readBytes(scriptPath).contains(missing.toUtf8()));

    // With VerifyFiles off, the missing drawing is no longer reported.
    ASSERT_EQ(set("Startup", "VerifyFiles", QStringLiteral("0")).exitCode, 0);
    EXPECT_FALSE(compile().err.contains(missing.toUtf8()));
}

TEST_F(CompileCliTest, NotWrittenGivesStatusOneAndKeepsTheOldScript) {
    struct Row {
        const char* name;
        std::function<void()> setup;
        QByteArray message;
    } rows[] = {
        {"no script location", [&] { set("Paths", "OutputNorm", QString()); },
         "Kestrune Alert: The batch script location is no path of a file that can be written."},
        {"folder missing",
         [&] { set("Paths", "OutputNorm", cli.tempPath(QStringLiteral("NONE/kestrune.scr"))); },
         "Kestrune Setup Alert: The folder of the batch script location does not exist."},
        {"sheet count not a number",
         [&] {
             set("UserTags", "SheetChars", QStringLiteral("x"));
             // A non-numeric SheetChars with $SHEET$ in the script makes the first drawing's
             // expansion fail, and the message names that drawing.
             writeBytes(cli.files().script, "$SHEET$\r\n");
         },
         "Kestrune Alert: The batch script was not written.\nDrawing 1 of the queue, "},
    };
    storeQueue(drawings);
    writeBytes(cli.files().script, "_AUDIT\r\n");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row restores the old script and the location, since an earlier row may have changed
        // OutputNorm.
        writeBytes(scriptPath, "OLD\r\n");
        set("Paths", "OutputNorm", scriptPath);
        row.setup();
        const CliRun r = compile();
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(row.message)) << r.err.constData();
        EXPECT_EQ(readBytes(scriptPath), QByteArray("OLD\r\n"));
        // A failed compile leaves the counter at 0 as well as the old script.
        EXPECT_EQ(storedCounter(), 0);
    }
}

TEST_F(CompileCliTest, OutputOptionReplacesTheStoredLocation) {
    storeQueue(drawings);
    writeBytes(cli.files().script, "_AUDIT\r\n");
    // A relative --output resolves against the working folder, here the program folder.
    const CliRun r = compile({QStringLiteral("--output"), QStringLiteral("elsewhere.scr")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QString elsewhere = QDir(cli.program().path()).filePath(QStringLiteral("elsewhere.scr"));
    EXPECT_EQ(r.out, (elsewhere + u'\n').toUtf8());
    EXPECT_TRUE(readBytes(elsewhere).contains("_AUDIT\r\n"));
    // The stored location is not written at all when --output replaces it.
    EXPECT_FALSE(QFile::exists(scriptPath));
}

} // namespace
