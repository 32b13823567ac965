// One run at a time over one queue: two real kestrune-cli processes started over the same
// store and queue.
#include "ConsoleCliFixture.h"

#include <QSysInfo>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class RunLockCliTest : public ConsoleCliFixture {};

TEST_F(RunLockCliTest, ASecondRunOverTheQueueIsRefusedNamingTheFirstAndNoDrawingRunsTwice) {
    queue({QStringLiteral("a sleep2500.dwg"), QStringLiteral("b sleep2500.dwg")});
    set("Console", "ConsoleJobs", QStringLiteral("2"));
    // Create & RUN needs a CAD program to pass its check before it would start one.
    set("Paths", "AutoCADEXE", console);
    set("Paths", "OutputNorm", cli.tempPath(QStringLiteral("kestrune.scr")));
    // Two drawings run side by side, and both must start before the other commands are tried, so
    // the first run surely holds the lock.
    QProcess first;
    cli.start(first, {QStringLiteral("run"), QStringLiteral("--console")});
    ASSERT_TRUE(waitForStarts(2)) << "the first run never started its drawings";

    const QStringList seconds[] = {
        {QStringLiteral("run"), QStringLiteral("--console")},
        {QStringLiteral("run"), QStringLiteral("--console"), QStringLiteral("--print-commands")},
        {QStringLiteral("run")},
    };
    // The plain `run` is refused as well, not only the console forms.
    for (const QStringList& args : seconds) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun second = cli.run(args);
        EXPECT_EQ(second.exitCode, 1) << second.out.constData() << second.err.constData();
        const QString said = QString::fromUtf8(second.err);
        EXPECT_TRUE(said.contains(QStringLiteral("kestrune-cli"))) << said.toStdString();
        // The refusal names the first run's process, its host and the time it began.
        EXPECT_TRUE(said.contains(QStringLiteral("process %1").arg(first.processId()))) << said.toStdString();
        EXPECT_TRUE(said.contains(QSysInfo::machineHostName())) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("since "))) << said.toStdString();
        EXPECT_TRUE(second.out.isEmpty()) << second.out.constData();
    }
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
    // Every drawing started exactly once, so no refused command ran any of them.
    EXPECT_EQ(sortedStarts(), sortedDrawings()) << "every drawing once, in one CAD process";
    EXPECT_EQ(runFolders().size(), 1) << "the refused runs wrote nothing";
    // The refused plain `run` never wrote its batch script.
    EXPECT_FALSE(QFileInfo::exists(cli.tempPath(QStringLiteral("kestrune.scr"))));

    // The lock went with the run: the next one goes.
    queue({QStringLiteral("c.dwg")});
    // Once the first run has finished, a new run goes ahead.
    const CliRun after = cli.run({QStringLiteral("run"), QStringLiteral("--console")});
    EXPECT_EQ(after.exitCode, 0) << after.err.constData();
}

TEST_F(RunLockCliTest, ARunKilledOutrightLeavesNoLockBehind) {
    queue({QStringLiteral("a sleep60000.dwg")});
    QProcess first;
    cli.start(first, {QStringLiteral("run"), QStringLiteral("--console")});
    ASSERT_TRUE(waitForStarts(1));
    // QProcess::kill sends SIGKILL on Unix, so the run does no cleanup of its own.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(10000));
    queue({QStringLiteral("b.dwg")});
    const CliRun next = cli.run({QStringLiteral("run"), QStringLiteral("--console")});
    EXPECT_EQ(next.exitCode, 0) << next.err.constData();
    // The new run started the queued b.dwg, so the killed run's lock did not outlive it.
    EXPECT_EQ(starts().last(), drawings.first());
}

} // namespace
