// Console runs report the truth: a report that cannot be written fails the run, a run that was
// killed reads as interrupted, and `runs resume` runs what it left, once each.
#include "ConsoleCliFixture.h"

#include <csignal>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class RunsCliTest : public ConsoleCliFixture {
  protected:
    QList<QByteArray> reportLines(const QString& folder) const {
        return readBytes(folder + QStringLiteral("/report.csv")).split('\n');
    }
};

TEST_F(RunsCliTest, AReportThatCannotBeWrittenFailsTheRun) {
    queue({QStringLiteral("a sleep2000.dwg")});
    QProcess run;
    cli.start(run, {QStringLiteral("run"), QStringLiteral("--console")});
    ASSERT_TRUE(waitForStarts(1));
    ASSERT_EQ(runFolders().size(), 1);
    // What a full disk does to the next write: it fails. A folder in the report's place fails
    // every write the same way.
    const QString report = runFolder(runFolders().first()) + QStringLiteral("/report.csv");
    ASSERT_TRUE(QFile::remove(report));
    ASSERT_TRUE(QDir().mkdir(report));
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString err = QString::fromUtf8(run.readAllStandardError());
    EXPECT_EQ(run.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("the report %1 could not be written").arg(report))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("is a folder"))) << err.toStdString();
}

TEST_F(RunsCliTest, AKilledRunReadsAsInterruptedAndResumeRunsWhatItLeftOnceEach) {
    queue({QStringLiteral("a.dwg"), QStringLiteral("b sleep3000.dwg"), QStringLiteral("c.dwg")});
    QProcess run;
    cli.start(run, {QStringLiteral("run"), QStringLiteral("--console"), QStringLiteral("--jobs=1")});
    ASSERT_TRUE(waitForStarts(2));
    // The report follows the drawings within a second: a is done in it then, b running.
    QThread::msleep(1500);
    ::kill(pid_t(run.processId()), SIGKILL);
    ASSERT_TRUE(run.waitForFinished(10000));
    ASSERT_EQ(runFolders().size(), 1);
    const QString name = runFolders().first();
    const QString folder = runFolder(name);
    ASSERT_TRUE(reportLines(folder).at(2).startsWith("2," + drawings.at(1).toUtf8() + ",running,"));

    const CliRun listed = cli.run({QStringLiteral("runs")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.constData();
    EXPECT_EQ(QString::fromUtf8(listed.out),
              name + QStringLiteral("  3 drawings: 1 done, 0 failed, 0 timed out, 0 cancelled, 1 interrupted, "
                                    "1 waiting\n"));
    // Read once, the report says so itself.
    EXPECT_TRUE(reportLines(folder).at(2).startsWith("2," + drawings.at(1).toUtf8() + ",interrupted,,"))
        << reportLines(folder).at(2).constData();

    // The run wrote the scripts of a and b at their starts and never got to c's; a, done, lost
    // its script. Resume runs b's own script, and makes c's from the user script as it is now.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.scr")}, QDir::Files), QStringList{QStringLiteral("0002.scr")});
    writeBytes(cli.files().script, "_AUDIT\r\n; now $FILENAME$\r\n");
    const CliRun resumed = cli.run({QStringLiteral("runs"), QStringLiteral("resume")});
    EXPECT_EQ(resumed.exitCode, 0) << resumed.err.constData();
    EXPECT_EQ(readBytes(record + QStringLiteral("/b sleep3000.dwg.scr")),
              QByteArray("_AUDIT\r\n_Y\r\n; b sleep3000\r\n_QSAVE\r\n"));
    EXPECT_EQ(readBytes(record + QStringLiteral("/c.dwg.scr")), QByteArray("_AUDIT\r\n; now c\r\n_QSAVE\r\n"));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.scr")}, QDir::Files), QStringList())
        << "every drawing is done";
    // The resumed two start side by side, in either order.
    QStringList started = starts();
    ASSERT_EQ(started.size(), 4);
    EXPECT_EQ(started.mid(0, 2), (QStringList{drawings.at(0), drawings.at(1)}));
    started = started.mid(2);
    started.sort();
    EXPECT_EQ(started, (QStringList{drawings.at(1), drawings.at(2)}));
    EXPECT_TRUE(resumed.out.contains("3 drawings: 3 done, 0 failed, 0 timed out, 0 cancelled, 0 not started; report: " +
                                     folder.toUtf8() + "/report.csv"))
        << resumed.out.constData();
    const QList<QByteArray> lines = reportLines(folder);
    ASSERT_EQ(lines.size(), 5);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(lines.at(i).contains(",done,0,")) << lines.at(i).constData();
    EXPECT_EQ(runFolders().size(), 1) << "a resume goes on in the run's own folder";

    // Nothing is left: a second resume starts nothing.
    const CliRun again = cli.run({QStringLiteral("runs"), QStringLiteral("resume"), name});
    EXPECT_EQ(again.exitCode, 0) << again.err.constData();
    EXPECT_EQ(starts().size(), 4);
    EXPECT_TRUE(again.err.contains("nothing is left to run")) << again.err.constData();

    const CliRun unknown = cli.run({QStringLiteral("runs"), QStringLiteral("resume"), QStringLiteral("19990101-000000")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains("no run 19990101-000000")) << unknown.err.constData();
}

} // namespace
