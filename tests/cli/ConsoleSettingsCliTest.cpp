// The console settings are checked where a run uses them, so that a run that starts also works.
#include "ConsoleCliFixture.h"

using namespace kestrune;
using namespace kestrune::test;

namespace {

class ConsoleSettingsCliTest : public ConsoleCliFixture {};

TEST_F(ConsoleSettingsCliTest, ARelativeConsoleProgramIsTakenFromTheFolderTheCommandRunsIn) {
    queue({QStringLiteral("a.dwg"), QStringLiteral("b.dwg")});
    // The program lies below the folder the command is started in, not below the run folder.
    set("Console", "ConsoleEXE", QStringLiteral("Console Apps/accore console"));
    const CliRun r = cli.run({QStringLiteral("run"), QStringLiteral("--console")}, {}, cli.tempPath(QString()));
    EXPECT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
    EXPECT_EQ(sortedStarts(), sortedDrawings());

    const CliRun printed =
        cli.run({QStringLiteral("run"), QStringLiteral("--console"), QStringLiteral("--print-commands")}, {},
                cli.tempPath(QString()));
    ASSERT_EQ(printed.exitCode, 0) << printed.err.constData();
    // The printed command carries the resolved absolute path, not the relative setting.
    EXPECT_TRUE(printed.out.startsWith("'" + console.toUtf8() + "' ")) << printed.out.constData();
}

// ConsoleArgs holding only {script} is refused with status 1, for a real run and for
// --print-commands alike, and the message names {drawing} and the setting.
TEST_F(ConsoleSettingsCliTest, ArgumentsThatDoNotNameTheDrawingAreRefusedBeforeAnythingRuns) {
    queue({QStringLiteral("a.dwg")});
    set("Console", "ConsoleArgs", QStringLiteral("/s \"{script}\""));
    for (const QStringList& args : {QStringList{QStringLiteral("run"), QStringLiteral("--console")},
                                    QStringList{QStringLiteral("run"), QStringLiteral("--console"),
                                                QStringLiteral("--print-commands")}}) {
        const CliRun r = cli.run(args);
        EXPECT_EQ(r.exitCode, 1) << r.out.constData();
        EXPECT_TRUE(r.err.contains("{drawing}")) << r.err.constData();
        EXPECT_TRUE(r.err.contains("ConsoleArgs")) << r.err.constData();
    }
    // Neither a start nor a run folder: the check comes before either.
    EXPECT_TRUE(starts().isEmpty());
    EXPECT_TRUE(runFolders().isEmpty());
}

// TAG2's value holds a tab and is written straight into the store, not through `settings set`.
TEST_F(ConsoleSettingsCliTest, ATagValueWithAControlCharacterNeverReachesAScript) {
    queue({QStringLiteral("a.dwg")});
    writeBytes(cli.files().script, "_TEXT 0,0 2.5 0 $TAG2$\r\n");
    // Stored as a hand edit or another program would store it.
    ASSERT_TRUE(cli.store().write(QStringLiteral("UserTags"), QStringLiteral("TAG2"), QStringLiteral("REV\tB")));
    const CliRun console = cli.run({QStringLiteral("run"), QStringLiteral("--console")});
    // The run refuses with status 1, naming the tag and the control character.
    EXPECT_EQ(console.exitCode, 1);
    EXPECT_TRUE(console.err.contains("$TAG2$")) << console.err.constData();
    EXPECT_TRUE(console.err.contains("control character")) << console.err.constData();
    // compile refuses too and leaves no output file behind.
    const CliRun compiled = cli.run({QStringLiteral("compile"), QStringLiteral("--output"), cli.tempPath(QStringLiteral("x.scr"))});
    EXPECT_EQ(compiled.exitCode, 1);
    EXPECT_TRUE(compiled.err.contains("$TAG2$")) << compiled.err.constData();
    EXPECT_FALSE(QFileInfo::exists(cli.tempPath(QStringLiteral("x.scr"))));
    EXPECT_TRUE(starts().isEmpty());
}

} // namespace
