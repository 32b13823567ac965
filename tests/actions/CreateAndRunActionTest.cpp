// The compile and Create && RUN as the window and kestrune-cli both run them: what is refused,
// what is written, what the face is told and in which order, what is started.

#include "actions/CompileAction.h"
#include "actions/CreateAndRunAction.h"
#include "script/BatchCompile.h"
#include "script/Starters.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/QtPrinters.h"
#include "support/RecordingFace.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The exact text the empty-executable box must show.
const QString kSetupText =
    QStringLiteral("You don't have a valid AutoCAD Executable specified...\r\n\r\nPlease select it now, and "
                   "then press 'CREATE' again...");

class ActionTest : public testing::Test {
  protected:
    // An empty file named acad with the owner's execute bit is the executable that the valid cases
    // point at, and the output folder has a blank in its name. The two queued drawings are not on
    // disk; with VerifyFiles at 0 they are still written into the script, as the compile test
    // shows.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        exe = dir.filePath(QStringLiteral("acad"));
        writeBytes(exe, {});
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        outDir = dir.filePath(QStringLiteral("out dir"));
        ASSERT_TRUE(QDir().mkpath(outDir));
        script = outDir + QStringLiteral("/kestrune.scr");
        inputs.settings = Settings::defaults(HostDefaults{});
        inputs.settings.setText(Key::OutputNorm, script);
        inputs.settings.setNumber(Key::VerifyFiles, 0);
        inputs.drawings = {QStringLiteral("/dwg/A-101.dwg"), QStringLiteral("/dwg/A-102.dwg")};
        inputs.userScript = QStringLiteral("_AUDIT\r\n_Y");
    }

    ActionServices services() { return {env, user, clock, boxes, starter}; }
    // Every Create && RUN here uses Posix paths.
    ActionOutcome run() { return createAndRun(inputs, services(), face, PathStyle::Posix); }

    QTemporaryDir dir;
    QString exe, outDir, script;
    ActionInputs inputs;
    AppEnvironment env{QStringLiteral("/opt/Kestrune"), QStringLiteral("ann"), PathStyle::Posix, {}};
    FakeUserInfo user{QStringLiteral("ann"), QStringLiteral("CADPC")};
    FixedClock clock{QDateTime(QDate(2002, 3, 15), QTime(22, 22, 33))};
    FakeMessageBoxes boxes;
    FakeProgramStarter starter;
    RecordingFace face;
};

// Both buttons are disabled in the window then; a night run, a location write and the
// command line reach the actions anyway, and must not write or start anything.
TEST_F(ActionTest, AnEmptyQueueOrScriptIsRefusedBeforeAnythingHappens) {
    // A valid executable, so each refusal comes from the empty queue or the empty script.
    inputs.settings.setText(Key::AutoCADEXE, exe);
    inputs.userScript = QStringLiteral("ZOOM  E"); // would warn, were it looked at
    // "neither" gives EmptyQueue, so the queue is checked before the script.
    const struct {
        const char* what;
        QStringList drawings;
        QString userScript;
        ActionStatus status;
    } rows[] = {
        {"no drawings", {}, QStringLiteral("ZOOM  E"), ActionStatus::EmptyQueue},
        {"no script", {QStringLiteral("/dwg/A-101.dwg")}, QString(), ActionStatus::EmptyScript},
        {"neither", {}, QString(), ActionStatus::EmptyQueue},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        inputs.drawings = row.drawings;
        inputs.userScript = row.userScript;
        // Both actions must refuse alike, with a refusal text, and before any box, face event,
        // start or script file.
        EXPECT_EQ(compileQueue(inputs, services(), face).status, row.status);
        EXPECT_EQ(run().status, row.status);
        EXPECT_FALSE(refusalText(row.status).isEmpty());
        EXPECT_TRUE(boxes.shown().isEmpty());
        EXPECT_TRUE(face.events.isEmpty());
        EXPECT_TRUE(starter.starts().isEmpty());
        EXPECT_FALSE(QFile::exists(script));
    }
}

TEST_F(ActionTest, CompileWarnsWritesAndTellsTheFaceWhatTheTotalsGrowBy) {
    // Two blanks between ZOOM and E bring up the warning box, and the script is still written
    // afterwards.
    inputs.userScript = QStringLiteral("ZOOM  E");
    const ActionOutcome outcome = compileQueue(inputs, services(), face);
    ASSERT_EQ(outcome.status, ActionStatus::Done);
    EXPECT_EQ(outcome.scripts, QStringList{script});
    EXPECT_EQ(outcome.drawings, 2);
    EXPECT_EQ(boxes.titles().first(), QStringLiteral("(Only a Warning - Script will still be created)"));
    // The last figure is what the Totals grow by. The first figure is 0 for this compile and 1 in
    // the Create && RUN tests below.
    EXPECT_EQ(face.events, (QStringList{"busy on", "busy off", "compiled 0 2 2"}));
    EXPECT_TRUE(readBytes(script).contains("\r\n_OPEN \"/dwg/A-102.dwg\"\r\n"));

    // A trial run writes the same drawings but adds nothing to the Totals.
    face.events.clear();
    inputs.settings.setNumber(Key::TrialRun, 1);
    ASSERT_TRUE(compileQueue(inputs, services(), face).done());
    EXPECT_EQ(face.events.last(), QStringLiteral("compiled 0 2 0"));
}

TEST_F(ActionTest, TheQueueCheckMayTakeDrawingsOutAndTakingAllOfThemRefuses) {
    const QString present = dir.filePath(QStringLiteral("A-101.dwg"));
    writeBytes(present, "AC1015");
    const QString missing = dir.filePath(QStringLiteral("GONE.dwg"));
    // With VerifyFiles at 1, the queue check runs and finds the missing drawing. The review drops
    // it and keeps the other, so "review 1" comes first, the script lacks GONE, and one drawing is
    // reported.
    inputs.settings.setNumber(Key::VerifyFiles, 1);
    inputs.drawings = {missing, present};
    face.review = [&](const QStringList& drawings, const QStringList& problems) {
        EXPECT_EQ(problems, QStringList{missing});
        QStringList kept = drawings;
        kept.removeAll(missing);
        return kept;
    };
    ASSERT_TRUE(compileQueue(inputs, services(), face).done());
    EXPECT_EQ(face.events.first(), QStringLiteral("review 1"));
    EXPECT_FALSE(readBytes(script).contains("GONE"));
    EXPECT_EQ(face.reports.last().drawings, 1);

    // Removed first, so that the check below shows the refusal wrote nothing.
    QFile::remove(script);
    // A review that keeps nothing refuses the compile as AllLeftOut.
    face.review = [](const QStringList&, const QStringList&) { return QStringList(); };
    EXPECT_EQ(compileQueue(inputs, services(), face).status, ActionStatus::AllLeftOut);
    EXPECT_FALSE(QFile::exists(script));
}

// A drawing open elsewhere (its lock file beside it) opens read-only, and its QSAVE would
// become a question that eats the next lines of the batch. The lock file shows it for any
// user, root included.
TEST_F(ActionTest, DrawingsThatWouldOpenReadOnlyAreShownAndLeftOutOnlyWhenTheFaceSaysSo) {
    const QString open = dir.filePath(QStringLiteral("OPEN.dwg"));
    const QString free = dir.filePath(QStringLiteral("FREE.dwg"));
    writeBytes(open, "AC1015");
    writeBytes(free, "AC1015");
    // The lock file here has an upper-case extension. OPEN.dwg is queued twice, so the check finds
    // 2; leaving both out leaves only FREE.dwg, and 1 drawing is written.
    writeBytes(dir.filePath(QStringLiteral("OPEN.DWL")), "bob\r\n");
    inputs.drawings = {open, free, open};

    struct Case {
        const char* name;
        SaveMode mode;
        bool leaveOut;
        bool originalFolder;
        const char* event; // the face's event, or none when the check does not run
        int written;
    };
    // The check runs only when the drawing is saved where it lies: QSAVE, or SAVEAS to the
    // original folder. Saving elsewhere, a trial run and no save all write the 3 drawings whatever
    // the face would say.
    const Case cases[] = {
        {"QSAVE, kept", SaveMode::QSave, false, true, "read-only 2", 3},
        {"QSAVE, left out", SaveMode::QSave, true, true, "read-only 2", 1},
        {"SAVEAS in place, left out", SaveMode::SaveAs, true, true, "read-only 2", 1},
        {"SAVEAS to another folder, not checked", SaveMode::SaveAs, true, false, nullptr, 3},
        {"trial run, not checked", SaveMode::Trial, true, true, nullptr, 3},
        {"no save, not checked", SaveMode::NoSave, true, true, nullptr, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The three flags and the original-location value (-1 in place, 0 to DWGOutFolder) must
        // add up to the case's mode, which the assert checks before the compile.
        inputs.settings.setNumber(Key::SAVEAS, c.mode == SaveMode::SaveAs ? 1 : 0);
        inputs.settings.setNumber(Key::TrialRun, c.mode == SaveMode::Trial ? 1 : 0);
        inputs.settings.setNumber(Key::NoQSAVE, c.mode == SaveMode::NoSave ? 1 : 0);
        inputs.settings.setNumber(Key::SaveAsOriginalLocation, c.originalFolder ? -1 : 0);
        inputs.settings.setText(Key::DWGOutFolder, outDir);
        ASSERT_EQ(saveModeOf(inputs.settings), c.mode);
        face.events.clear();
        face.leaveOutReadOnly = c.leaveOut;
        ASSERT_TRUE(compileQueue(inputs, services(), face).done());
        EXPECT_EQ(face.events.contains(QStringLiteral("read-only 2")), c.event != nullptr);
        EXPECT_EQ(face.reports.last().drawings, c.written);
        // OPEN.dwg is in the script only when all three were written; FREE.dwg is in it in every
        // case.
        EXPECT_EQ(readBytes(script).contains("OPEN.dwg"), c.written == 3);
        EXPECT_TRUE(readBytes(script).contains("FREE.dwg"));
    }

    // The last case left leaveOutReadOnly true. With QSAVE back on, the only drawing is left out,
    // and the compile refuses as AllLeftOut without writing a script.
    inputs.drawings = {open};
    inputs.settings.setNumber(Key::SAVEAS, 0);
    inputs.settings.setNumber(Key::TrialRun, 0);
    inputs.settings.setNumber(Key::NoQSAVE, 0);
    QFile::remove(script);
    EXPECT_EQ(compileQueue(inputs, services(), face).status, ActionStatus::AllLeftOut);
    EXPECT_FALSE(QFile::exists(script));
}

// A target path with ToLocation writes only there: the configured script is never made, and the
// report carries the kind.
TEST_F(ActionTest, AnExplicitTargetLeavesTheConfiguredScriptAlone) {
    CompileTarget target;
    target.path = outDir + QStringLiteral("/night.scr");
    target.kind = CompileKind::ToLocation;
    const ActionOutcome outcome = compileQueue(inputs, services(), face, target);
    ASSERT_TRUE(outcome.done());
    EXPECT_EQ(outcome.scripts, QStringList{*target.path});
    EXPECT_FALSE(QFile::exists(script));
    EXPECT_EQ(face.reports.last().kind, CompileKind::ToLocation);
}

TEST_F(ActionTest, AScriptLocationThatCannotBeWrittenAsksForTheSettingBeforeTheBox) {
    inputs.settings.setText(Key::OutputNorm, dir.filePath(QStringLiteral("NOSUCH/kestrune.scr")));
    // Box shows are recorded into the face's events, so one list shows the order of boxes and face
    // events.
    boxes.onShow = [this](const MessageBoxRequest&) { face.events << QStringLiteral("box"); };
    EXPECT_EQ(compileQueue(inputs, services(), face).status, ActionStatus::CompileFailed);
    // The script folder does not exist. The build runs, and then the face is asked for setting 0
    // before the "Kestrune Setup Alert" box appears.
    EXPECT_EQ(face.events, (QStringList{"busy on", "busy off", "setting 0", "box"}));
    EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral("Kestrune Setup Alert")});
}

TEST_F(ActionTest, EmptyExecutableCompilesNothingAndAsksForItAfterTheBox) {
    boxes.onShow = [this](const MessageBoxRequest&) { face.events << QStringLiteral("box"); };
    // SetUp sets no executable, so nothing is compiled. The box comes first, then setting 1, and
    // there is no busy pair.
    EXPECT_EQ(run().status, ActionStatus::NoExecutable);
    EXPECT_EQ(face.events, (QStringList{"box", "setting 1"}));
    EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral("Setup Issue")});
    EXPECT_EQ(boxes.texts(), QStringList{kSetupText});
    EXPECT_TRUE(starter.starts().isEmpty());
    EXPECT_FALSE(QFile::exists(script));
}

TEST_F(ActionTest, MissingExecutableIsReportedAfterTheScriptIsWritten) {
    // A missing executable is found only after the script is written and the face is told. Then
    // setting 1 is asked for, along with the "Setup Issue" box.
    inputs.settings.setText(Key::AutoCADEXE, exe + QStringLiteral("-gone"));
    EXPECT_EQ(run().status, ActionStatus::InvalidExecutable);
    EXPECT_EQ(face.events, (QStringList{"busy on", "busy off", "compiled 1 2 2", "setting 1"}));
    EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral("Setup Issue")});
    EXPECT_TRUE(QFile::exists(script));
    EXPECT_TRUE(starter.starts().isEmpty());
}

TEST_F(ActionTest, QuotedExecutableFailsTheTest) {
    // The quotes become part of the path, which then fails the executable test.
    inputs.settings.setText(Key::AutoCADEXE, u'"' + exe + u'"');
    EXPECT_EQ(run().status, ActionStatus::InvalidExecutable);
    EXPECT_TRUE(starter.starts().isEmpty());
}

TEST_F(ActionTest, ValidExecutableStartsAfterTheCompileWithTheCommandLine) {
    inputs.settings.setText(Key::AutoCADEXE, exe);
    // The switches are split into words, with the quoted profile kept as one. ";" and "~" reach
    // the starter as plain arguments, followed by /b and the script, and the working folder is the
    // executable's folder.
    inputs.settings.setText(Key::Switches, QStringLiteral(R"(/p "my profile" ; rm -rf ~)"));
    face.events.clear();
    const ActionOutcome outcome = run();
    EXPECT_EQ(outcome.status, ActionStatus::Done);
    EXPECT_EQ(outcome.scripts, QStringList{script});
    // The face hears of the script (the window's completion window) before the start.
    EXPECT_EQ(face.events.last(), QStringLiteral("compiled 1 2 2"));
    ASSERT_EQ(starter.starts().size(), 1);
    EXPECT_EQ(starter.starts()[0].program, exe);
    EXPECT_EQ(starter.starts()[0].workingFolder, dir.path());
    EXPECT_EQ(starter.starts()[0].arguments,
              (QStringList{"/p", "my profile", ";", "rm", "-rf", "~", "/b", script}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ActionTest, FailedCompileStartsNothing) {
    inputs.settings.setText(Key::AutoCADEXE, exe);
    // An empty script location fails the compile. Only the compile's own alert box appears, with
    // no setting request and no start.
    inputs.settings.setText(Key::OutputNorm, QString());
    EXPECT_EQ(run().status, ActionStatus::CompileFailed);
    EXPECT_TRUE(starter.starts().isEmpty());
    EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral("Kestrune Alert")}) << "the compile's own box only";
    EXPECT_FALSE(face.events.contains(QStringLiteral("setting 1")));
}

TEST_F(ActionTest, StartFailureIsNotReportedAsStarted) {
    inputs.settings.setText(Key::AutoCADEXE, exe);
    // The fake starter reports the executable as not found, which must give StartFailed and the
    // "Oops" box.
    starter.setNotFound(exe);
    EXPECT_EQ(run().status, ActionStatus::StartFailed);
    EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral("Oops")});
}

} // namespace
