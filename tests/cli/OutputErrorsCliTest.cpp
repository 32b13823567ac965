// Every command that prints fails when what it prints cannot be written, as GNU tools do:
// `kestrune-cli queue list > /dev/full` must not end with status 0 and nothing written.

#include "settings/WorkingState.h"
#include "CliSandbox.h"
#include "platform/TextFile.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <QDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Fixture: a sandbox whose queue holds one drawing and whose user script holds _AUDIT, so the list
// and show commands have something to print.
class OutputErrorsCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(cli.isValid());
        // Every write to /dev/full fails with ENOSPC; without it these tests cannot run.
        ASSERT_TRUE(QFileInfo(QStringLiteral("/dev/full")).exists()) << "this system has no /dev/full";
        drawing = cli.tempPath(QStringLiteral("A-101.dwg"));
        // Six header bytes followed by 64 zero bytes.
        writeBytes(drawing, QByteArray("AC1009") + QByteArray(64, '\0'));
        writeBytes(cli.files().queue, queueFileBytes({drawing}));
        writeBytes(cli.files().script, "_AUDIT\r\n");
    }

    /// The command with its standard output going to /dev/full.
    CliRun runIntoFullDisk(const QStringList& args) const {
        // Standard output goes to /dev/full, so the result's output field is always empty and only
        // the status and standard error count.
        QProcess p;
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        cli.start(p, args);
        // Closing the write channel gives the child an empty standard input, so a command that
        // reads it cannot block.
        p.closeWriteChannel();
        // After 30 s the child is killed and waited for, and the result is status -1 with a
        // message in place of standard error.
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            return {-1, {}, "did not end within 30 s\n"};
        }
        // A crash also counts as -1, so only a normal exit can match the expected status 1.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, {}, p.readAllStandardError()};
    }

    CliSandbox cli;
    QString drawing;
};

TEST_F(OutputErrorsCliTest, EveryCommandThatPrintsFailsWhenItsOutputCannotBeWritten) {
    const QString outScript = cli.tempPath(QStringLiteral("out.scr"));
    // Each command here prints something when it succeeds.
    const QStringList commands[] = {
        {QStringLiteral("queue"), QStringLiteral("list")},
        {QStringLiteral("queue"), QStringLiteral("list"), QStringLiteral("-0")},
        {QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("Startup"), QStringLiteral("Initialize")},
        {QStringLiteral("settings"), QStringLiteral("list")},
        {QStringLiteral("script"), QStringLiteral("show")},
        {QStringLiteral("wizard"), QStringLiteral("purge"), QStringLiteral("--type=Layers"), QStringLiteral("--print")},
        {QStringLiteral("scan"), cli.program().path(), QStringLiteral("--versions=R12")},
        {QStringLiteral("compile"), QStringLiteral("--output"), outScript},
        {QStringLiteral("run"), QStringLiteral("--console"), QStringLiteral("--print-commands")},
        {QStringLiteral("--help")},
        {QStringLiteral("--version")},
        {QStringLiteral("help"), QStringLiteral("queue")},
        {QStringLiteral("queue"), QStringLiteral("--help")},
    };
    // run --console needs a console program that exists; /bin/true starts and exits at once.
    ASSERT_EQ(cli.run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Console"),
                       QStringLiteral("ConsoleEXE"), QStringLiteral("/bin/true")})
                  .exitCode,
              0);
    // Built from the system's own strerror text for ENOSPC, so the check matches whatever wording
    // the C library uses.
    const QByteArray reason = "kestrune-cli: error writing to standard output: " + QByteArray(std::strerror(ENOSPC));
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        // The command works and prints something when its output can be written...
        const CliRun written = cli.run(args);
        // First proves the command succeeds and prints, otherwise a failing status into /dev/full
        // would prove nothing.
        ASSERT_EQ(written.exitCode, 0) << written.err.constData();
        ASSERT_FALSE(written.out.isEmpty());
        // ...and fails, saying why, when it cannot.
        const CliRun full = runIntoFullDisk(args);
        // Failed output must end with status 1.
        EXPECT_EQ(full.exitCode, 1);
        EXPECT_TRUE(full.err.contains(reason)) << full.err.constData();
    }
}

// Printed commands stop at the first failed write: no more scripts are written for lines
// that nobody will read.
TEST_F(OutputErrorsCliTest, PrintedCommandsStopWritingScriptsWhenTheOutputFails) {
    ASSERT_EQ(cli.run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Console"),
                       QStringLiteral("ConsoleEXE"), QStringLiteral("/bin/true")})
                  .exitCode,
              0);
    // 3000 copies of one drawing, so a run that went on to the end would write 3000 scripts.
    writeBytes(cli.files().queue, queueFileBytes(QStringList(3000, drawing)));
    const CliRun r = runIntoFullDisk({QStringLiteral("run"), QStringLiteral("--console"), QStringLiteral("--print-commands")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Standard output failed at command line ")) << r.err.constData();
    // The run made exactly one run folder under DATA/runs.
    const QStringList runs = QDir(cli.tempPath(QStringLiteral("DATA/runs"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(runs.size(), 1);
    const qsizetype scripts =
        QDir(cli.tempPath(QStringLiteral("DATA/runs/")) + runs.first()).entryList({QStringLiteral("*.scr")}, QDir::Files).size();
    // Between 1 and 2999 scripts: writing began and then stopped after the failed write, before
    // the end of the queue.
    EXPECT_GT(scripts, 0);
    EXPECT_LT(scripts, 3000);
}

// A command that prints nothing has nothing that could fail to be written.
TEST_F(OutputErrorsCliTest, ACommandThatPrintsNothingStillSucceeds) {
    // queue clear prints nothing, so /dev/full cannot fail it; it still ends with 0 and leaves an
    // empty queue file.
    const CliRun r = runIntoFullDisk({QStringLiteral("queue"), QStringLiteral("clear")});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(readBytes(cli.files().queue), QByteArray());
}

} // namespace
