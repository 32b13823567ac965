/*
 * Drives CreateAndRun through hooks that append tags to one shared events list, with a fake
 * program starter and fake message boxes, so each test can check which effects happened and in
 * what order. SetUp makes an empty file with the owner's execute bit in a temporary folder. Each
 * test then points the executable setting at that file or at a missing sibling, or leaves it
 * empty. The compile hook returns compileWrites, and the script path hook gives a fixed path with
 * a blank in it. run() always passes PathStyle::Posix, so the expected arguments are in POSIX
 * form.
 */
#include "script/CreateAndRun.h"

#include "script/Starters.h"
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

/// Records the order of the main window's effects.
class CreateAndRunTest : public testing::Test {
  protected:
    // The executable is left empty; these tests only need it to exist with the owner's execute
    // permission set.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        exe = dir.filePath(QStringLiteral("acad"));
        QFile f(exe);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        settings = Settings::defaults(HostDefaults{});
        // Each hook appends a tag to events, so comparing the whole list checks both which steps
        // ran and the order they ran in.
        hooks.setCompletionFirstParagraph = [this](const QString& text) { events << "paragraph:" + text; };
        // Returns compileWrites, so a test can make the compile report failure by clearing that
        // flag before calling run().
        hooks.compile = [this] {
            events << QStringLiteral("compile");
            return compileWrites;
        };
        // The blank in the folder name lets the argument test show that the script path stays one
        // argument after /b.
        hooks.scriptPath = [] { return QStringLiteral("/tmp/out dir/kestrune.scr"); };
        hooks.showOptions = [this] { events << QStringLiteral("options"); };
    }

    CreateAndRunOutcome run() { return CreateAndRun(settings, hooks, starter, boxes, PathStyle::Posix); }

    QTemporaryDir dir;
    QString exe;
    Settings settings;
    CreateAndRunHooks hooks;
    bool compileWrites = true;
    QStringList events;
    FakeProgramStarter starter;
    FakeMessageBoxes boxes;
};

const QString kSetupText =
    QStringLiteral("You don't have a valid AutoCAD Executable specified...\r\n\r\nPlease select it now, and "
                   "then press 'CREATE' again...");

// With no executable set, CreateAndRun stops before the paragraph and compile hooks run. The only
// effects are one Setup Issue box and the options window.
TEST_F(CreateAndRunTest, EmptyExecutableCompilesNothingAndOpensOptions) {
    EXPECT_EQ(run(), CreateAndRunOutcome::NoExecutable);
    EXPECT_EQ(events, QStringList{QStringLiteral("options")});
    EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral("Setup Issue")});
    EXPECT_EQ(boxes.texts(), QStringList{kSetupText});
    EXPECT_TRUE(starter.starts().isEmpty());
}

// A path that does not exist passes the emptiness check, so the paragraph and the compile run
// first. The executable is found bad only afterwards, and then options opens.
TEST_F(CreateAndRunTest, MissingExecutableIsReportedAfterTheScriptIsWritten) {
    settings.setText(Key::AutoCADEXE, exe + QStringLiteral("-gone"));
    EXPECT_EQ(run(), CreateAndRunOutcome::InvalidExecutable);
    ASSERT_EQ(events.size(), 3);
    EXPECT_TRUE(events[0].startsWith(QStringLiteral("paragraph:")));
    EXPECT_EQ(events[1], QStringLiteral("compile"));
    EXPECT_EQ(events[2], QStringLiteral("options"));
    EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral("Setup Issue")});
    EXPECT_TRUE(starter.starts().isEmpty());
}

// A path wrapped in quote characters counts as invalid, so nothing is started.
TEST_F(CreateAndRunTest, QuotedExecutableFailsTheTest) {
    settings.setText(Key::AutoCADEXE, u'"' + exe + u'"');
    EXPECT_EQ(run(), CreateAndRunOutcome::InvalidExecutable);
    EXPECT_TRUE(starter.starts().isEmpty());
}

TEST_F(CreateAndRunTest, ValidExecutableStartsAfterTheCompileWithTheCommandLine) {
    settings.setText(Key::AutoCADEXE, exe);
    // Switches are split at blanks, with a quoted part kept whole, and then /b and the script path
    // follow. Shell-like words such as ; and rm come through as plain arguments.
    settings.setText(Key::Switches, QStringLiteral(R"(/p "my profile" ; rm -rf ~)"));
    EXPECT_EQ(run(), CreateAndRunOutcome::Started);
    EXPECT_EQ(events,
              (QStringList{QStringLiteral("paragraph:After you press the 'OK' button below, AutoCAD will be "
                                          "started, and the script you created will be run..."),
                           QStringLiteral("compile")}));
    ASSERT_EQ(starter.starts().size(), 1);
    EXPECT_EQ(starter.starts()[0].program, exe);
    // The working folder is the folder that holds the executable, which here is the temporary
    // directory.
    EXPECT_EQ(starter.starts()[0].workingFolder, dir.path());
    EXPECT_EQ(starter.starts()[0].arguments,
              (QStringList{"/p", "my profile", ";", "rm", "-rf", "~", "/b", "/tmp/out dir/kestrune.scr"}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// When compile returns false, the outcome is CompileFailed: no box is shown, nothing starts and
// options stays closed.
TEST_F(CreateAndRunTest, FailedCompileStartsNothing) {
    settings.setText(Key::AutoCADEXE, exe);
    compileWrites = false;
    EXPECT_EQ(run(), CreateAndRunOutcome::CompileFailed);
    EXPECT_TRUE(starter.starts().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty()) << "the compile has reported its own failure";
    EXPECT_FALSE(events.contains(QStringLiteral("options")));
}

// The executable setting is read again after the compile, so the path set inside the compile hook
// decides what starts. The path set before the compile does not exist.
TEST_F(CreateAndRunTest, SettingsChangedDuringTheCompileAreUsed) {
    settings.setText(Key::AutoCADEXE, QStringLiteral("/nonexistent/acad"));
    hooks.compile = [this] {
        settings.setText(Key::AutoCADEXE, exe);
        return true;
    };
    EXPECT_EQ(run(), CreateAndRunOutcome::Started);
    ASSERT_EQ(starter.starts().size(), 1);
    EXPECT_EQ(starter.starts()[0].program, exe);
}

// A NotFound result from the starter gives StartFailed and an Oops box instead of Started.
TEST_F(CreateAndRunTest, StartFailureIsNotReportedAsStarted) {
    settings.setText(Key::AutoCADEXE, exe);
    starter.setNotFound(exe);
    EXPECT_EQ(run(), CreateAndRunOutcome::StartFailed);
    EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral("Oops")});
}

} // namespace
