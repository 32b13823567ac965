/*
 * Tests the reset of the CAD program's system variables. The fixture makes a temporary program
 * folder holding an owner-executable file, stores it as the CAD executable and switches the
 * environment to POSIX paths. Each test then drives ResetSystemVariables through a fake program
 * starter and fake message boxes. A callback counts how often the options window would open, so a
 * started program, a setup issue and an editor launch can each be told apart by the starts, the
 * boxes and that count.
 */
#include "script/ResetSystemVariables.h"

#include "settings/Settings.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class ResetSystemVariablesTest : public ::testing::Test {
  protected:
    // The executable sits under a folder whose name has a blank, so the quoting of the command
    // line is exercised. Its only permission bits are owner read, write and execute, and the first
    // test expects the reset to accept it as usable.
    void SetUp() override {
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(QDir().mkpath(program.file(QStringLiteral("Auto CAD"))));
        acad = program.file(QStringLiteral("Auto CAD/acad"));
        writeBytes(acad, "#!/bin/true\n");
        QFile::setPermissions(acad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        settings.setText(Key::AutoCADEXE, acad);
        env = program.env();
        // The style is set after copying the program's environment, so the script path is joined
        // with '/' as the expected paths below assume.
        env.style = PathStyle::Posix;
    }

    ResetSystemVariables::Outcome reset() {
        // The lambda stands in for opening the options window; it only bumps optionsShown, which
        // each test then expects to be 0 or 1.
        return ResetSystemVariables::reset(settings, env, starter, boxes, [this] { ++optionsShown; });
    }

    TempProgramDir program;
    AppEnvironment env;
    Settings settings = Settings::defaults(HostDefaults{});
    FakeProgramStarter starter;
    FakeMessageBoxes boxes;
    QString acad;
    int optionsShown = 0;
};

TEST_F(ResetSystemVariablesTest, StartsTheCadProgramOnTheResetScriptWithoutTheSwitches) {
    // Switches with quoted blanks are set to show that they never reach the command: the expected
    // arguments hold only /b and the script path.
    settings.setText(Key::Switches, QStringLiteral("/p \"night shift\" /t template.dwt"));
    const QString script = program.path() + QStringLiteral("/DATA/reset.scr");
    EXPECT_EQ(ResetSystemVariables::scriptPath(env), script);
    // One blank between the executable's closing quote and "/b", whatever the switches hold.
    EXPECT_EQ(ResetSystemVariables::commandLine(acad, script),
              u'"' + acad + QStringLiteral("\" /b \"") + script + u'"');

    // The script is not there: AutoCAD is still started on its path and reports it itself.
    ASSERT_FALSE(QFile::exists(script));
    EXPECT_EQ(reset(), ResetSystemVariables::Outcome::Started);
    ASSERT_EQ(starter.starts().size(), 1);
    EXPECT_EQ(starter.starts()[0].program, acad);
    // The arguments are a list rather than the quoted commandLine text, so the blank in the
    // executable's folder needs no quoting here.
    EXPECT_EQ(starter.starts()[0].arguments, (QStringList{QStringLiteral("/b"), script}));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(optionsShown, 0);
}

TEST_F(ResetSystemVariablesTest, NoUsableExecutableGivesTheSetupIssueAndTheOptionsWindow) {
    writeBytes(program.file(QStringLiteral("notes.txt")), "x");
    // Four ways to have no usable executable: an empty setting, a plain text file, a folder, and a
    // path that does not exist.
    const QString cases[] = {QString(), program.file(QStringLiteral("notes.txt")), program.path(),
                             program.file(QStringLiteral("missing/acad"))};
    for (const QString& executable : cases) {
        SCOPED_TRACE(executable.toStdString());
        settings.setText(Key::AutoCADEXE, executable);
        // Boxes and the counter are reset for each case so that every expectation sees only one
        // box and one options opening. Starts are checked once at the end, since no case may add
        // any.
        boxes.clear();
        optionsShown = 0;
        EXPECT_EQ(reset(), ResetSystemVariables::Outcome::SetupIssue);
        EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral("Setup Issue")});
        EXPECT_EQ(boxes.texts(),
                  QStringList{QStringLiteral("You don't have a valid AutoCAD Executable specified...\r\n\r\n"
                                             "Please select it now, and then press 'CREATE' again...")});
        EXPECT_EQ(optionsShown, 1);
    }
    EXPECT_TRUE(starter.starts().isEmpty());
}

TEST_F(ResetSystemVariablesTest, EditOpensTheScriptInTheConfiguredEditor) {
    // The editor setting holds a program and its arguments in one string; it is split at the
    // blank, and the script path becomes the last argument.
    settings.setText(Key::TextEditor, QStringLiteral("kate --new"));
    ResetSystemVariables::edit(settings, env, starter, boxes, [this] { ++optionsShown; });
    ASSERT_EQ(starter.starts().size(), 1);
    EXPECT_EQ(starter.starts()[0].program, QStringLiteral("kate"));
    EXPECT_EQ(starter.starts()[0].arguments,
              (QStringList{QStringLiteral("--new"), ResetSystemVariables::scriptPath(env)}));
    EXPECT_EQ(optionsShown, 0);

    // An empty editor setting starts nothing, shows one box pointing to the options and opens them
    // once. The starter is cleared first so the earlier start is not counted; boxes are not
    // cleared, which shows the first edit showed none.
    settings.setText(Key::TextEditor, QString());
    starter.clear();
    ResetSystemVariables::edit(settings, env, starter, boxes, [this] { ++optionsShown; });
    EXPECT_TRUE(starter.starts().isEmpty());
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Please select menu 'Tools -> Options' and setup a text editor")});
    EXPECT_EQ(optionsShown, 1);
}

} // namespace
