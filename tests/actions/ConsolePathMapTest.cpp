// Console runs through the CAD path map: {drawing} and {script} are the paths the CAD program
// sees, as the batch script path of Create && RUN is, and a path the map cannot place refuses
// the run before any script or program.

#include "actions/ConsoleAction.h"
#include "script/ConsoleCommand.h"
#include "script/ConsoleReport.h"
#include "script/ConsoleRun.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/QtPrinters.h"
#include "support/RecordingFace.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class ConsolePathMapTest : public testing::Test {
  protected:
    // The program is /usr/bin/env, and the argument template quotes each placeholder. The empty
    // pre-script makes the script start with the user's line, whose $FILENAME$ and $FILEPATH$ the
    // expected bytes show filled in.
    void SetUp() override {
        ASSERT_TRUE(program.isValid());
        inputs.settings = Settings::defaults(HostDefaults{});
        inputs.settings.setText(Key::ConsoleEXE, QStringLiteral("/usr/bin/env"));
        inputs.settings.setText(Key::ConsoleArgs, QStringLiteral("/i \"{drawing}\" /s \"{script}\""));
        inputs.settings.setText(Key::PreUserScript, QString());
        inputs.drawings = {QStringLiteral("/dwg/A-101.dwg")};
        inputs.userScript = QStringLiteral("; $FILENAME$ in $FILEPATH$");
    }

    ActionServices services() { return {env, user, clock, boxes, starter}; }
    // The parent of every run folder, under the environment's data folder; the tests either remove
    // it or check that it is empty.
    QString runs() const { return env.dataDir() + QStringLiteral("runs"); }
    // The fixed clock names the run folder after its date and time, so every run in a test lands
    // in this same folder.
    QString folder() const { return runs() + QStringLiteral("/20020315-222233"); }
    /// What --print-commands prints, and why it printed nothing.
    ConsoleCommands print(QStringList& lines) {
        // Each printed line is appended to lines and the callback returns true. A refused run
        // leaves lines empty and puts the reason in the outcome.
        return consoleCommandLines(inputs, services(), face, [&lines](const QString& line) {
            lines << line;
            return true;
        });
    }
    // What the map "/=Z:\" makes of a local path: "/a/b.scr" becomes "Z:\a\b.scr".
    static QString onDriveZ(const QString& local) { return QStringLiteral("Z:") + QString(local).replace(u'/', u'\\'); }

    TempProgramDir program;
    AppEnvironment env = program.env();
    FakeUserInfo user{QStringLiteral("ann"), QStringLiteral("CADPC")};
    FixedClock clock{QDateTime(QDate(2002, 3, 15), QTime(22, 22, 33))};
    FakeMessageBoxes boxes;
    FakeProgramStarter starter;
    RecordingFace face;
    ActionInputs inputs;
};

TEST_F(ConsolePathMapTest, DrawingAndScriptReachTheProgramAsTheMapPlacesThem) {
    // The first script of a run is 0001.scr in the run folder.
    const QString script = folder() + QStringLiteral("/0001.scr");
    // Map entries are local=CAD pairs joined by ";". In the third row, /dwg/A-101.dwg lies under
    // both "/" and "/dwg/"; the longer one wins and gives \\srv\cad\A-101.dwg, while the script
    // lies only under "/" and goes to Z:. The last row's unquoted -s{script} becomes one argument
    // joined to -s.
    const struct {
        const char* what;
        QString map;
        QString drawing;
        QString argumentTemplate;
        QStringList arguments;
        QByteArray scriptBytes;
    } rows[] = {
        {"no map: the local paths, as always", QString(), QStringLiteral("/dwg/A-101.dwg"),
         QStringLiteral("/i \"{drawing}\" /s \"{script}\""),
         {QStringLiteral("/i"), QStringLiteral("/dwg/A-101.dwg"), QStringLiteral("/s"), script},
         "; A-101 in /dwg/\r\n_QSAVE\r\n"},
        {"the Wine root", QStringLiteral("/=Z:\\"), QStringLiteral("/dwg/A-101.dwg"),
         QStringLiteral("/i \"{drawing}\" /s \"{script}\""),
         {QStringLiteral("/i"), QStringLiteral("Z:\\dwg\\A-101.dwg"), QStringLiteral("/s"), onDriveZ(script)},
         "; A-101 in Z:\\dwg\\\r\n_QSAVE\r\n"},
        {"the longest prefix wins, a share", QStringLiteral("/=Z:\\;/dwg/=\\\\srv\\cad\\"),
         QStringLiteral("/dwg/A-101.dwg"), QStringLiteral("/i \"{drawing}\" /s \"{script}\""),
         {QStringLiteral("/i"), QStringLiteral("\\\\srv\\cad\\A-101.dwg"), QStringLiteral("/s"), onDriveZ(script)},
         "; A-101 in \\\\srv\\cad\\\r\n_QSAVE\r\n"},
        {"blanks and a quote stay in one argument", QStringLiteral("/=Z:\\"),
         QStringLiteral("/dwg/Site plan/it's A-101.dwg"), QStringLiteral("/i \"{drawing}\" -s{script}"),
         {QStringLiteral("/i"), QStringLiteral("Z:\\dwg\\Site plan\\it's A-101.dwg"), QStringLiteral("-s") + onDriveZ(script)},
         "; it's A-101 in Z:\\dwg\\Site plan\\\r\n_QSAVE\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The folder name never changes under the fixed clock, so it is removed before each row,
        // letting the row write 0001.scr afresh.
        QDir(runs()).removeRecursively();
        inputs.settings.setText(Key::CADPathMap, row.map);
        inputs.settings.setText(Key::ConsoleArgs, row.argumentTemplate);
        inputs.drawings = {row.drawing};
        QStringList lines;
        const ConsoleCommands commands = print(lines);
        ASSERT_TRUE(commands.outcome.done()) << commands.outcome.reason.toStdString();
        EXPECT_EQ(commands.folder, folder());
        // Exactly one line: the program and the expected arguments, quoted for a shell by
        // PosixCommandLine.
        EXPECT_EQ(lines, QStringList{PosixCommandLine(QStringLiteral("/usr/bin/env"), row.arguments)});
        // $FILENAME$ becomes the name without its extension, and $FILEPATH$ the mapped folder with
        // its trailing separator. _QSAVE follows the user's line, and each line ends in CR LF.
        EXPECT_EQ(readBytes(script), row.scriptBytes);
    }
    // What a shell is given for the row with blanks and a quote, written out.
    EXPECT_EQ(PosixCommandLine(QStringLiteral("/usr/bin/env"), rows[3].arguments),
              QStringLiteral("/usr/bin/env /i 'Z:\\dwg\\Site plan\\it'\\''s A-101.dwg' '-s") + onDriveZ(script) +
                  u'\'');
}

TEST_F(ConsolePathMapTest, APathTheMapCannotPlaceRefusesTheRunWithTheMapsReason) {
    const QString data = QDir::cleanPath(env.dataDir());
    const QString script = folder() + QStringLiteral("/0001.scr");
    // When the drawing, its name or the map fails, the reason names drawing 1 and its path. When
    // the run folder is what lies outside the map, as in the third row, the reason gives only the
    // path.
    const struct {
        const char* what;
        QString map;
        QString drawing;
        QString reason;
    } rows[] = {
        {"a drawing outside the map", data + QStringLiteral("=D:\\"), QStringLiteral("/dwg/A-101.dwg"),
         QStringLiteral("Drawing 1 (\"/dwg/A-101.dwg\"): The path /dwg/A-101.dwg lies under no folder of the CAD "
                        "path map.")},
        {"a drawing name Windows cannot carry", QStringLiteral("/=Z:\\"), QStringLiteral("/dwg/A:101.dwg"),
         QStringLiteral("Drawing 1 (\"/dwg/A:101.dwg\"): The path /dwg/A:101.dwg holds a backslash or one of : * ? "
                        "< > |, which a Windows path cannot carry.")},
        {"the run folder outside the map", QStringLiteral("/dwg/=P:\\"), QStringLiteral("/dwg/A-101.dwg"),
         QStringLiteral("The path %1 lies under no folder of the CAD path map.").arg(script)},
        {"a map that cannot be read", QStringLiteral("dwg=Z:\\"), QStringLiteral("/dwg/A-101.dwg"),
         QStringLiteral("Drawing 1 (\"/dwg/A-101.dwg\"): The CAD path map entry \"dwg=Z:\\\" does not start with "
                        "an absolute local folder.")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        inputs.settings.setText(Key::CADPathMap, row.map);
        inputs.drawings = {row.drawing};
        QStringList lines;
        // Printing is refused as NotPlanned with the map's reason, and nothing is printed.
        const ConsoleCommands commands = print(lines);
        EXPECT_EQ(commands.outcome.status, ActionStatus::NotPlanned);
        EXPECT_EQ(commands.outcome.reason, row.reason);
        EXPECT_TRUE(lines.isEmpty());
        // Preparing a real run gives the same refusal, makes no run and leaves the runs folder
        // empty. That folder is never removed between rows, so a folder left by any row would fail
        // the later rows too.
        const ConsoleStart start = prepareConsoleRun(inputs, services(), face);
        EXPECT_EQ(start.outcome.status, ActionStatus::NotPlanned);
        EXPECT_EQ(start.outcome.reason, row.reason);
        EXPECT_FALSE(start.run);
        EXPECT_TRUE(QDir(runs()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            << "a refused run leaves no folder";
        EXPECT_TRUE(starter.watchedStarts().isEmpty());
    }
}

TEST_F(ConsolePathMapTest, TheSaveAsTargetIsMappedOrRefusesTheRun) {
    // SAVEAS to the output folder /out/ with no prefix or suffix makes the target /out/A-101.dwg,
    // which the root map turns into Z:\out\A-101.dwg.
    inputs.settings.setFlag(Key::SAVEAS, true);
    inputs.settings.setText(Key::SaveAsType, QStringLiteral("2018"));
    inputs.settings.setNumber(Key::SaveAsOriginalLocation, 0);
    inputs.settings.setText(Key::DWGOutFolder, QStringLiteral("/out/"));
    inputs.settings.setText(Key::NamePrefix, QString());
    inputs.settings.setText(Key::NameSuffix, QString());
    inputs.userScript = QStringLiteral("_AUDIT");
    inputs.settings.setText(Key::CADPathMap, QStringLiteral("/=Z:\\"));
    QStringList lines;
    ASSERT_TRUE(print(lines).outcome.done());
    // With SAVEAS, the script ends in a _SAVEAS line with the type and the quoted mapped target,
    // and it has no _QSAVE line.
    EXPECT_EQ(readBytes(folder() + QStringLiteral("/0001.scr")), QByteArray("_AUDIT\r\n_SAVEAS 2018 \"Z:\\out\\A-101.dwg\"\r\n"));

    QDir(runs()).removeRecursively();
    // This map places the drawing under /dwg/ and the run folder under the data folder, but not
    // /out/. Only the save target fails, and the reason names it after drawing 1.
    inputs.settings.setText(Key::CADPathMap,
                            QStringLiteral("/dwg/=P:\\;") + QDir::cleanPath(env.dataDir()) + QStringLiteral("=D:\\"));
    lines.clear();
    const ConsoleCommands refused = print(lines);
    EXPECT_EQ(refused.outcome.status, ActionStatus::NotPlanned);
    EXPECT_EQ(refused.outcome.reason, QStringLiteral("Drawing 1 (\"/dwg/A-101.dwg\"): The path /out/A-101.dwg lies "
                                                     "under no folder of the CAD path map."));
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(ConsolePathMapTest, AResumeWithADrawingTheMapCannotPlaceStartsNothing) {
    const QString run = folder();
    ASSERT_TRUE(QDir().mkpath(run));
    // A run folder left as if stopped: a second script, and a report in which A-101 is done and
    // A-102 failed.
    writeBytes(run + QStringLiteral("/0002.scr"), "_AUDIT\r\n");
    writeBytes(run + QStringLiteral("/report.csv"),
               consoleReportBytes({{QStringLiteral("/dwg/A-101.dwg"), QStringLiteral("done"), QStringLiteral("0"),
                                    QStringLiteral("1.000"), QStringLiteral("0001.log")},
                                   {QStringLiteral("/other/A-102.dwg"), QStringLiteral("failed"), QStringLiteral("3"),
                                    QStringLiteral("1.000"), QStringLiteral("0002.log")}}));
    // The map places /dwg/ and the data folder but not /other/, so the failed drawing cannot be
    // placed. The reason carries its path without a drawing number.
    inputs.settings.setText(Key::CADPathMap, QStringLiteral("/dwg/=P:\\;") + QDir::cleanPath(env.dataDir()) +
                                                 QStringLiteral("=D:\\"));
    const ConsoleStart start = resumeConsoleRun(run, inputs, services(), face);
    EXPECT_EQ(start.outcome.status, ActionStatus::NotPlanned);
    EXPECT_EQ(start.outcome.reason,
              QStringLiteral("The path /other/A-102.dwg lies under no folder of the CAD path map."));
    EXPECT_FALSE(start.run);
    EXPECT_TRUE(starter.watchedStarts().isEmpty());

    // The drawing that is done needs no place: with the other one placed, the run goes on.
    inputs.settings.setText(Key::CADPathMap, QStringLiteral("/other/=O:\\;") + QDir::cleanPath(env.dataDir()) +
                                                 QStringLiteral("=D:\\"));
    const ConsoleStart resumed = resumeConsoleRun(run, inputs, services(), face);
    EXPECT_TRUE(resumed.outcome.done()) << resumed.outcome.reason.toStdString();
    // Only the failed drawing is run again.
    EXPECT_EQ(resumed.outcome.drawings, 1);
    EXPECT_TRUE(resumed.run);
}

} // namespace
