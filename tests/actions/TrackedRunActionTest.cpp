// Create && RUN with Track progress: the run folder is made before the compile, the scripts
// report into it, and its list holds the drawings as compiled; a compile that fails leaves no
// folder behind.

#include "actions/CreateAndRunAction.h"
#include "script/RunProgress.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/RecordingFace.h"
#include "support/TestEnv.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class TrackedRunActionTest : public testing::Test {
  protected:
    // programDir points at the temporary folder so the run folders land in DATA/runs inside it,
    // where runs() looks; TrackProgress is on for every test unless one turns it off.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        env.programDir = dir.path();
        // An empty file with owner execute permission passes the executable check; the starter is
        // a fake, so nothing is run.
        const QString exe = dir.filePath(QStringLiteral("acad"));
        writeBytes(exe, {});
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        inputs.settings = Settings::defaults(HostDefaults{});
        inputs.settings.setText(Key::OutputNorm, dir.filePath(QStringLiteral("kestrune.scr")));
        inputs.settings.setText(Key::AutoCADEXE, exe);
        inputs.settings.setNumber(Key::VerifyFiles, 0);
        inputs.settings.setFlag(Key::TrackProgress, true);
        inputs.drawings = {QStringLiteral("/dwg/A-101.dwg"), QStringLiteral("/dwg/A-102.dwg"),
                           QStringLiteral("/dwg/A-103.dwg")};
        inputs.userScript = QStringLiteral("_AUDIT\r\n_Y");
    }

    ActionOutcome run() { return createAndRun(inputs, {env, user, clock, boxes, starter}, face, PathStyle::Posix); }
    // The folder under which each tracked run gets a folder named from the clock, as the expected
    // "20261213-223500" shows.
    QString runs() const { return dir.filePath(QStringLiteral("DATA/runs")); }

    QTemporaryDir dir;
    ActionInputs inputs;
    AppEnvironment env{QString(), QStringLiteral("ann"), PathStyle::Posix, {}};
    FakeUserInfo user{QStringLiteral("ann"), QStringLiteral("CADPC")};
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(22, 35, 0))};
    FakeMessageBoxes boxes;
    FakeProgramStarter starter;
    RecordingFace face;
};

// With one session the only progress file is progress.txt; with two each script writes
// progress-N.txt, and the third drawing falls to session 2.
TEST_F(TrackedRunActionTest, TheRunFolderHoldsTheListAndTheScriptsReportIntoIt) {
    const struct {
        int sessions;
        QStringList progressFiles;
    } rows[] = {{1, {QStringLiteral("progress.txt")}},
                {2, {QStringLiteral("progress-1.txt"), QStringLiteral("progress-2.txt")}}};
    QStringList folders;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sessions);
        inputs.settings.setNumber(Key::Sessions, qint16(row.sessions));
        const ActionOutcome outcome = run();
        ASSERT_TRUE(outcome.done()) << boxes.shown().size();
        folders << outcome.runFolder;
        const std::optional<RunList> list = readRunList(outcome.runFolder);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->sessions, row.sessions);
        ASSERT_EQ(list->drawings.size(), 3);
        EXPECT_EQ(list->drawings.at(2).local, QStringLiteral("/dwg/A-103.dwg"));
        EXPECT_EQ(list->drawings.at(2).session, row.sessions);
        ASSERT_EQ(outcome.scripts.size(), row.progressFiles.size());
        // Each script must open its own progress file in the run folder in append mode, so the CAD
        // program adds to it rather than overwriting it.
        for (qsizetype k = 0; k < outcome.scripts.size(); ++k)
            EXPECT_TRUE(readBytes(outcome.scripts.at(k))
                            .contains("(open \"" + (outcome.runFolder + u'/' + row.progressFiles.at(k)).toUtf8() + "\" \"a\")"))
                << outcome.scripts.at(k).toStdString();
    }
    // The second run in the same second gets a folder of its own.
    EXPECT_EQ(folders, (QStringList{runs() + QStringLiteral("/20261213-223500"),
                                    runs() + QStringLiteral("/20261213-223500-2")}));
}

// A run that started no CAD program would be listed, and resumed, as one that stopped before
// its first drawing.
TEST_F(TrackedRunActionTest, ARunThatStartsNoCadProgramLeavesNoRunFolder) {
    // Each row spoils one step: the compile (a double quote in a drawing name), the executable
    // check, or the start itself.
    const struct {
        const char* what;
        std::function<void()> spoil;
        ActionStatus status;
    } rows[] = {
        {"compile fails", [this] { inputs.drawings = {QStringLiteral("/dwg/bad\"name.dwg")}; },
         ActionStatus::CompileFailed},
        {"no executable there",
         [this] { inputs.settings.setText(Key::AutoCADEXE, QStringLiteral("/nowhere/acad")); },
         ActionStatus::InvalidExecutable},
        {"start fails", [this] { starter.setResult(StartResult::Failed); },
         ActionStatus::StartFailed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // SetUp runs again so each row starts from the same inputs; the runs folder must stay
        // empty after every row, so a folder made before the compile is removed again on failure.
        SetUp();
        row.spoil();
        const ActionOutcome outcome = run();
        EXPECT_EQ(outcome.status, row.status);
        EXPECT_TRUE(outcome.runFolder.isEmpty());
        EXPECT_TRUE(QDir(runs()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }
}

// Without tracking neither a run folder nor DATA/runs is made, and the script holds no
// "write-line" for progress lines.
TEST_F(TrackedRunActionTest, WithTrackingOffNoFolderIsMade) {
    inputs.settings.setFlag(Key::TrackProgress, false);
    const ActionOutcome outcome = run();
    ASSERT_TRUE(outcome.done());
    EXPECT_TRUE(outcome.runFolder.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(runs()));
    EXPECT_FALSE(readBytes(outcome.scripts.first()).contains("write-line"));
}

} // namespace
