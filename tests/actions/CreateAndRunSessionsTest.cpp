/*
 * Tests that Create && RUN starts one CAD program per compiled script, passing the configured
 * script switch and the script path, mapped through the CAD path map when one is set. SetUp makes
 * an empty file with owner execute permission to stand as the CAD program, an output folder whose
 * name holds a space, and a queue of twenty drawings. Each test changes a few settings, calls
 * run(), and checks the outcome, the starts recorded by FakeProgramStarter and the texts of
 * FakeMessageBoxes. Failures found before any start (compile, unmapped script, unreadable map,
 * unknown switch) must leave the starter untouched.
 */
#include "actions/CreateAndRunAction.h"
#include "script/ResetSystemVariables.h"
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

// Create && RUN with several sessions, a script switch and a CAD path map, against a starter
// that records what would have been started.
class CreateAndRunSessionsTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        exe = dir.filePath(QStringLiteral("acad"));
        writeBytes(exe, {});
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The space in "out dir" checks that a script path with a space reaches the starter as one
        // argument, as in "H:\out dir\kestrune-1.scr" below.
        outDir = dir.filePath(QStringLiteral("out dir"));
        ASSERT_TRUE(QDir().mkpath(outDir));
        inputs.settings = Settings::defaults(HostDefaults{});
        inputs.settings.setText(Key::AutoCADEXE, exe);
        // OutputNorm names the script of a single session; with several sessions the tests expect
        // "-1", "-2" and so on before the extension, e.g. kestrune-2.scr.
        inputs.settings.setText(Key::OutputNorm, outDir + QStringLiteral("/kestrune.scr"));
        inputs.settings.setNumber(Key::VerifyFiles, 0);
        // Twenty drawings is more than the sixteen sessions the range allows, so the clamping test
        // can see sixteen scripts written.
        for (int n = 1; n <= 20; ++n)
            inputs.drawings << QStringLiteral("/dwg/D%1.dwg").arg(n);
        inputs.userScript = QStringLiteral("_AUDIT\r\n_Y");
    }

    // The starter is a parameter so a test can put in its own; env, user, clock, boxes and face
    // stay the fixture's in every run.
    ActionOutcome run(IProgramStarter& with) {
        const ActionServices services{env, user, clock, boxes, with};
        return createAndRun(inputs, services, face, PathStyle::Posix);
    }
    ActionOutcome run() { return run(starter); }
    // Only the argument lists, in start order; the program of each start is checked on its own
    // where it matters.
    QList<QStringList> startedArguments() const {
        QList<QStringList> all;
        for (const auto& start : starter.starts())
            all << start.arguments;
        return all;
    }
    /// A script of the output folder as the CAD program sees it through "/=Z:\".
    QString onZ(const QString& name) const {
        // For an outDir of "/tmp/x/out dir" and "kestrune.scr" this gives "Z:\tmp\x\out
        // dir\kestrune.scr": the leading "/" is taken by "Z:\" and every other slash turns into a
        // backslash.
        return QStringLiteral("Z:") + QString(outDir + u'/' + name).replace(u'/', u'\\');
    }
    QString out(const QString& name) const { return outDir + u'/' + name; }

    QTemporaryDir dir;
    QString exe, outDir;
    ActionInputs inputs;
    // The program folder /opt/Kestrune is where the reset test's expected
    // "Z:\opt\Kestrune\DATA\reset.scr" comes from.
    AppEnvironment env{QStringLiteral("/opt/Kestrune"), QStringLiteral("ann"), PathStyle::Posix, {}};
    FakeUserInfo user{QStringLiteral("ann"), QStringLiteral("CADPC")};
    FixedClock clock{QDateTime(QDate(2002, 3, 15), QTime(22, 22, 33))};
    RecordingFace face;
    FakeProgramStarter starter;
    FakeMessageBoxes boxes;
};

// With default settings there is one script, named exactly as OutputNorm, and "/b" is the switch
// put before it.
TEST_F(CreateAndRunSessionsTest, DefaultsStartOneProgramWithTheDescribedCommandLine) {
    EXPECT_EQ(run().scripts, QStringList{out(QStringLiteral("kestrune.scr"))});
    EXPECT_EQ(startedArguments(), (QList<QStringList>{{"/b", out(QStringLiteral("kestrune.scr"))}}));
}

// All twenty drawings are counted although they are split over three scripts, and the last report
// to the face lists the same scripts as the outcome.
TEST_F(CreateAndRunSessionsTest, ThreeSessionsStartOneProgramPerScript) {
    inputs.settings.setNumber(Key::Sessions, 3);
    const ActionOutcome outcome = run();
    EXPECT_EQ(outcome.status, ActionStatus::Done);
    EXPECT_EQ(outcome.drawings, 20);
    EXPECT_EQ(startedArguments(), (QList<QStringList>{{"/b", out(QStringLiteral("kestrune-1.scr"))},
                                                      {"/b", out(QStringLiteral("kestrune-2.scr"))},
                                                      {"/b", out(QStringLiteral("kestrune-3.scr"))}}));
    for (const auto& start : starter.starts())
        EXPECT_EQ(start.program, exe);
    EXPECT_EQ(face.reports.last().scripts, outcome.scripts);
}

// Two drawings cannot fill four sessions: only the two scripts that were written are started, so
// no empty session is started.
TEST_F(CreateAndRunSessionsTest, FewerDrawingsThanSessionsStartOnlyTheScriptsWritten) {
    inputs.settings.setNumber(Key::Sessions, 4);
    inputs.drawings = inputs.drawings.mid(0, 2);
    EXPECT_EQ(run().status, ActionStatus::Done);
    EXPECT_EQ(starter.starts().size(), 2);
}

// The NOSUCH folder does not exist, so writing the scripts fails; none of the three sessions is
// started, not even one whose script could have been written.
TEST_F(CreateAndRunSessionsTest, AFailedSessionsCompileStartsNothing) {
    inputs.settings.setNumber(Key::Sessions, 3);
    inputs.settings.setText(Key::OutputNorm, dir.filePath(QStringLiteral("NOSUCH/kestrune.scr")));
    EXPECT_EQ(run().status, ActionStatus::CompileFailed);
    EXPECT_TRUE(starter.starts().isEmpty());
}

// 99 is held to sixteen scripts and -4 to one; a single session keeps the unnumbered name. clear()
// drops the starts of the first run so the second is judged alone.
TEST_F(CreateAndRunSessionsTest, SessionsOutsideTheRangeAreHeldToIt) {
    inputs.settings.setNumber(Key::Sessions, 99);
    EXPECT_EQ(run().scripts.size(), 16);
    starter.clear();
    inputs.settings.setNumber(Key::Sessions, -4);
    EXPECT_EQ(run().scripts, QStringList{out(QStringLiteral("kestrune.scr"))});
}

// With one session the whole path goes through "/=Z:\"; in the second part the script under
// dir.path() maps through the dir entry, not through "/", and "-b" is passed as given.
TEST_F(CreateAndRunSessionsTest, TheMappedScriptPathFollowsTheScriptSwitch) {
    inputs.settings.setText(Key::CADPathMap, QStringLiteral("/=Z:\\"));
    EXPECT_EQ(run().status, ActionStatus::Done);
    EXPECT_EQ(startedArguments(), (QList<QStringList>{{"/b", onZ(QStringLiteral("kestrune.scr"))}}));

    starter.clear();
    inputs.settings.setNumber(Key::Sessions, 2);
    inputs.settings.setText(Key::CADPathMap,
                            QStringLiteral("/=Z:\\;") + dir.path() + QStringLiteral("/=H:\\"));
    inputs.settings.setText(Key::ScriptSwitch, QStringLiteral("-b"));
    EXPECT_EQ(run().status, ActionStatus::Done);
    EXPECT_EQ(startedArguments(), (QList<QStringList>{{"-b", "H:\\out dir\\kestrune-1.scr"},
                                                      {"-b", "H:\\out dir\\kestrune-2.scr"}}));
}

// Only kestrune-1.scr has an entry of its own, so kestrune-2.scr cannot be mapped; the status is
// ScriptUnmapped, not even session 1 is started, and the single message box names kestrune-2.scr.
TEST_F(CreateAndRunSessionsTest, AScriptOutsideTheMapStartsNoSessionAtAll) {
    inputs.settings.setNumber(Key::Sessions, 3);
    // The drawings have their place; of the scripts only the first.
    inputs.settings.setText(Key::CADPathMap, QStringLiteral("/dwg/=D:\\;") + out(QStringLiteral("kestrune-1.scr")) +
                                                 QStringLiteral("=Z:\\1.scr"));
    EXPECT_EQ(run().status, ActionStatus::ScriptUnmapped);
    EXPECT_TRUE(starter.starts().isEmpty());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("kestrune-2.scr")))
        << boxes.texts()[0].toStdString();
}

// "/home" has no "=" and is not a map entry; one message box is shown and nothing is started.
TEST_F(CreateAndRunSessionsTest, AMapThatCannotBeReadStartsNothing) {
    // The compile reads the map for the drawings' paths first, and stops there.
    inputs.settings.setText(Key::CADPathMap, QStringLiteral("/home"));
    EXPECT_EQ(run().status, ActionStatus::CompileFailed);
    EXPECT_TRUE(starter.starts().isEmpty());
    EXPECT_EQ(boxes.texts().size(), 1);
}

// Each of these differs from "/b" or "-b" by case, an extra dash, trailing text or a missing
// prefix; each is refused as InvalidExecutable before anything starts.
TEST_F(CreateAndRunSessionsTest, AnUnknownScriptSwitchIsASetupIssue) {
    for (const char* bad : {"/B", "--b", "/b ; rm", "b"}) {
        starter.clear();
        inputs.settings.setText(Key::ScriptSwitch, QString::fromLatin1(bad));
        EXPECT_EQ(run().status, ActionStatus::InvalidExecutable) << bad;
        EXPECT_TRUE(starter.starts().isEmpty()) << bad;
    }
}

// The local starter lets the first start succeed and fails the second; calls reaching 2 shows the
// action still tried the second session after the first had started.
TEST_F(CreateAndRunSessionsTest, ALaterSessionThatCannotStartIsPartlyStarted) {
    inputs.settings.setNumber(Key::Sessions, 2);
    int calls = 0;
    class SecondFails final : public kestrune::IProgramStarter {
      public:
        explicit SecondFails(int& calls) : m_calls(calls) {}
        StartResult startDetached(const QString&, const QStringList&, const QString&) override {
            // m_calls refers to the test's counter, so the count is still readable after run()
            // returns.
            return ++m_calls == 1 ? StartResult::Started : StartResult::Failed;
        }
        std::unique_ptr<IWatchedProcess> watched(const WatchedStart&) override { return nullptr; }
        bool openWithDefaultHandler(const QString&) override { return true; }

      private:
        int& m_calls;
    } secondFails(calls);
    EXPECT_EQ(run(secondFails).status, ActionStatus::PartlyStarted);
    EXPECT_EQ(calls, 2);
}

// ResetSystemVariables starts the reset script from DATA under the program folder; with "/p night"
// in Switches the recorded arguments still hold only the switch and the mapped script path.
TEST_F(CreateAndRunSessionsTest, TheResetScriptGoesThroughTheMapAndTheSwitchToo) {
    Settings& settings = inputs.settings;
    settings.setText(Key::Switches, QStringLiteral("/p night"));
    settings.setText(Key::CADPathMap, QStringLiteral("/=Z:\\"));
    settings.setText(Key::ScriptSwitch, QStringLiteral("-b"));
    EXPECT_EQ(ResetSystemVariables::reset(settings, env, starter, boxes, {}),
              ResetSystemVariables::Outcome::Started);
    EXPECT_EQ(startedArguments(), (QList<QStringList>{{"-b", "Z:\\opt\\Kestrune\\DATA\\reset.scr"}}));

    starter.clear();
    // "/home/" does not cover /opt/Kestrune, so the reset script cannot be mapped: StartFailed, no
    // start, one message box.
    settings.setText(Key::CADPathMap, QStringLiteral("/home/=H:\\"));
    EXPECT_EQ(ResetSystemVariables::reset(settings, env, starter, boxes, {}),
              ResetSystemVariables::Outcome::StartFailed);
    EXPECT_TRUE(starter.starts().isEmpty());
    EXPECT_EQ(boxes.texts().size(), 1);
}

} // namespace
