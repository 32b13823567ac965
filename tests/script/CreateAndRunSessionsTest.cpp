/*
 * Tests CreateAndRun, and ResetSystemVariables::reset, against a fake program starter that records
 * each program and argument list, and fake message boxes that record their texts. The hooks stand
 * in for compiling: with one session the run calls compile and takes the path from scriptPath,
 * while with more it calls compileSessions, which returns at most `dealt` paths. The events list
 * records which hook ran and with what session count. Each test then checks the outcome and the
 * recorded starts, and on refusals that nothing started and one message box was shown.
 */
#include "script/CreateAndRun.h"
#include "script/ResetSystemVariables.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;
using kestrune::test::FakeMessageBoxes;
using kestrune::test::FakeProgramStarter;

namespace {

// Create && RUN with several sessions, a script switch and a CAD path map, against a starter
// that records what would have been started.
class CreateAndRunSessionsTest : public testing::Test {
  protected:
    // An empty file with owner execute permission in a temporary folder is enough for AutoCADEXE
    // to name an existing executable, so no real program is ever run.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        exe = dir.filePath(QStringLiteral("acad"));
        QFile f(exe);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        settings = Settings::defaults(HostDefaults{});
        settings.setText(Key::AutoCADEXE, exe);
        hooks.compile = [this] {
            events << QStringLiteral("compile");
            return true;
        };
        hooks.scriptPath = [] { return QStringLiteral("/home/ann/out dir/kestrune.scr"); };
        // Returns min(sessions, dealt) paths numbered from 1, so dealt 2 with 4 sessions gives two
        // scripts and dealt 0 gives an empty list, which the run reports as CompileFailed.
        hooks.compileSessions = [this](int sessions) {
            events << QStringLiteral("sessions:%1").arg(sessions);
            QStringList paths;
            for (int k = 1; k <= std::min(sessions, dealt); ++k)
                paths << QStringLiteral("/home/ann/out dir/kestrune-%1.scr").arg(k);
            return paths;
        };
    }

    CreateAndRunOutcome run() { return CreateAndRun(settings, hooks, starter, boxes, PathStyle::Posix); }
    QList<QStringList> startedArguments() const {
        QList<QStringList> all;
        for (const auto& start : starter.starts())
            all << start.arguments;
        return all;
    }

    QTemporaryDir dir;
    QString exe;
    Settings settings;
    CreateAndRunHooks hooks;
    int dealt = 16; // how many scripts the compile writes at most
    QStringList events;
    FakeProgramStarter starter;
    FakeMessageBoxes boxes;
};

// With default settings one program starts with the switch /b, and the script path stays one
// argument despite its blank.
TEST_F(CreateAndRunSessionsTest, DefaultsStartOneProgramWithTheDescribedCommandLine) {
    EXPECT_EQ(run(), CreateAndRunOutcome::Started);
    EXPECT_EQ(events, QStringList{QStringLiteral("compile")});
    EXPECT_EQ(startedArguments(), (QList<QStringList>{{"/b", "/home/ann/out dir/kestrune.scr"}}));
}

TEST_F(CreateAndRunSessionsTest, ThreeSessionsStartOneProgramPerScript) {
    settings.setNumber(Key::Sessions, 3);
    EXPECT_EQ(run(), CreateAndRunOutcome::Started);
    EXPECT_EQ(events, QStringList{QStringLiteral("sessions:3")});
    EXPECT_EQ(startedArguments(), (QList<QStringList>{{"/b", "/home/ann/out dir/kestrune-1.scr"},
                                                      {"/b", "/home/ann/out dir/kestrune-2.scr"},
                                                      {"/b", "/home/ann/out dir/kestrune-3.scr"}}));
    for (const auto& start : starter.starts())
        EXPECT_EQ(start.program, exe);
}

TEST_F(CreateAndRunSessionsTest, FewerDrawingsThanSessionsStartOnlyTheScriptsWritten) {
    settings.setNumber(Key::Sessions, 4);
    dealt = 2;
    EXPECT_EQ(run(), CreateAndRunOutcome::Started);
    EXPECT_EQ(starter.starts().size(), 2);
}

TEST_F(CreateAndRunSessionsTest, AFailedSessionsCompileStartsNothing) {
    settings.setNumber(Key::Sessions, 3);
    dealt = 0;
    EXPECT_EQ(run(), CreateAndRunOutcome::CompileFailed);
    EXPECT_TRUE(starter.starts().isEmpty());
}

// 99 sessions is held to 16, and -4 falls back to a single session, which takes the compile hook
// rather than compileSessions.
TEST_F(CreateAndRunSessionsTest, SessionsOutsideTheRangeAreHeldToIt) {
    settings.setNumber(Key::Sessions, 99);
    EXPECT_EQ(run(), CreateAndRunOutcome::Started);
    EXPECT_EQ(events, QStringList{QStringLiteral("sessions:16")});
    settings.setNumber(Key::Sessions, -4);
    events.clear();
    EXPECT_EQ(run(), CreateAndRunOutcome::Started);
    EXPECT_EQ(events, QStringList{QStringLiteral("compile")});
}

// A map entry replaces a path prefix and turns slashes into backslashes; with both entries present
// the expected paths use the /home/ann/ entry over the / one, and the ScriptSwitch setting
// replaces /b.
TEST_F(CreateAndRunSessionsTest, TheMappedScriptPathFollowsTheScriptSwitch) {
    settings.setText(Key::CADPathMap, QStringLiteral("/=Z:\\"));
    EXPECT_EQ(run(), CreateAndRunOutcome::Started);
    EXPECT_EQ(startedArguments(), (QList<QStringList>{{"/b", "Z:\\home\\ann\\out dir\\kestrune.scr"}}));

    starter.clear();
    settings.setNumber(Key::Sessions, 2);
    settings.setText(Key::CADPathMap, QStringLiteral("/=Z:\\;/home/ann/=H:\\"));
    settings.setText(Key::ScriptSwitch, QStringLiteral("-b"));
    EXPECT_EQ(run(), CreateAndRunOutcome::Started);
    EXPECT_EQ(startedArguments(), (QList<QStringList>{{"-b", "H:\\out dir\\kestrune-1.scr"},
                                                      {"-b", "H:\\out dir\\kestrune-2.scr"}}));
}

// The map covers only the first session's script, so the second cannot be mapped; no session
// starts at all, and the single message names that script.
TEST_F(CreateAndRunSessionsTest, AScriptOutsideTheMapStartsNoSessionAtAll) {
    settings.setNumber(Key::Sessions, 3);
    settings.setText(Key::CADPathMap, QStringLiteral("/home/ann/out dir/kestrune-1.scr=Z:\\1.scr"));
    EXPECT_EQ(run(), CreateAndRunOutcome::ScriptUnmapped);
    EXPECT_TRUE(starter.starts().isEmpty());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("kestrune-2.scr")))
        << boxes.texts()[0].toStdString();
}

// A map entry with no '=' in it is refused the same way as an unmapped script.
TEST_F(CreateAndRunSessionsTest, AMapThatCannotBeReadStartsNothing) {
    settings.setText(Key::CADPathMap, QStringLiteral("/home"));
    EXPECT_EQ(run(), CreateAndRunOutcome::ScriptUnmapped);
    EXPECT_TRUE(starter.starts().isEmpty());
    EXPECT_EQ(boxes.texts().size(), 1);
}

// Upper case, a doubled dash, trailing shell words and a missing prefix are all refused before any
// start is tried.
TEST_F(CreateAndRunSessionsTest, AnUnknownScriptSwitchIsASetupIssue) {
    for (const char* bad : {"/B", "--b", "/b ; rm", "b"}) {
        starter.clear();
        settings.setText(Key::ScriptSwitch, QString::fromLatin1(bad));
        EXPECT_EQ(run(), CreateAndRunOutcome::InvalidExecutable) << bad;
        EXPECT_TRUE(starter.starts().isEmpty()) << bad;
    }
}

// The first start succeeds and the second fails; calls reaching 2 shows the second was tried, and
// the outcome is PartlyStarted rather than a plain failure.
TEST_F(CreateAndRunSessionsTest, ALaterSessionThatCannotStartIsPartlyStarted) {
    settings.setNumber(Key::Sessions, 2);
    int calls = 0;
    class SecondFails final : public kestrune::IProgramStarter {
      public:
        explicit SecondFails(int& calls) : m_calls(calls) {}
        StartResult startDetached(const QString&, const QStringList&, const QString&) override {
            return ++m_calls == 1 ? StartResult::Started : StartResult::Failed;
        }
        bool openWithDefaultHandler(const QString&) override { return true; }

      private:
        int& m_calls;
    } secondFails(calls);
    EXPECT_EQ(CreateAndRun(settings, hooks, secondFails, boxes, PathStyle::Posix),
              CreateAndRunOutcome::PartlyStarted);
    EXPECT_EQ(calls, 2);
}

// The reset script lies in the DATA folder under the app folder, and it goes through the same map
// and switch; the /p night switches do not appear in the expected arguments.
TEST_F(CreateAndRunSessionsTest, TheResetScriptGoesThroughTheMapAndTheSwitchToo) {
    const AppEnvironment env{QStringLiteral("/opt/Kestrune"), QStringLiteral("ann"), PathStyle::Posix, {}};
    settings.setText(Key::Switches, QStringLiteral("/p night"));
    settings.setText(Key::CADPathMap, QStringLiteral("/=Z:\\"));
    settings.setText(Key::ScriptSwitch, QStringLiteral("-b"));
    EXPECT_EQ(ResetSystemVariables::reset(settings, env, starter, boxes, {}),
              ResetSystemVariables::Outcome::Started);
    EXPECT_EQ(startedArguments(), (QList<QStringList>{{"-b", "Z:\\opt\\Kestrune\\DATA\\reset.scr"}}));

    starter.clear();
    // This map covers only /home/, so the reset script under /opt cannot be mapped; nothing starts
    // and one message is shown.
    settings.setText(Key::CADPathMap, QStringLiteral("/home/=H:\\"));
    EXPECT_EQ(ResetSystemVariables::reset(settings, env, starter, boxes, {}),
              ResetSystemVariables::Outcome::StartFailed);
    EXPECT_TRUE(starter.starts().isEmpty());
    EXPECT_EQ(boxes.texts().size(), 1);
}

} // namespace
