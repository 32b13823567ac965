// `kestrune-cli run --console` against the stand-in CAD program in its console role.
#include "settings/WorkingState.h"
#include "CliSandbox.h"
#include "ConsoleCliFixture.h"
#include "support/TestPaths.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

using namespace kestrune;
using namespace kestrune::test;

namespace {

using ConsoleRunCliTest = ConsoleCliFixture;

// True once the process no longer exists or only waits to be reaped; waits up to ten seconds.
bool processGone(qint64 pid) {
    // Polls every 50 ms, 200 times, which makes the ten seconds.
    for (int i = 0; i < 200; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // The stat file can no longer be opened once the process has ended and been reaped.
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray text = stat.readAll();
        // The command name sits in parentheses and may itself hold ')', so the last one is taken.
        // The state letter follows after ") ", and Z marks a process that has exited but not been
        // reaped.
        const qsizetype close = text.lastIndexOf(')');
        if (close >= 0 && text.mid(close + 2, 1) == "Z")
            return true;
        QThread::msleep(50);
    }
    return false;
}

// The duration is the one part of a line that cannot be known in advance.
QStringList withoutTimes(const QByteArray& out) {
    // A line like "done (exit 0, 1.234 s) /x/a.dwg" becomes "done (exit 0, T s) /x/a.dwg"; exactly
    // three decimals are matched.
    static const QRegularExpression time(QStringLiteral(", [0-9]+\\.[0-9]{3} s\\)"));
    // Skipping empty parts drops the piece after the output's final newline.
    QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    for (QString& line : lines)
        line.replace(time, QStringLiteral(", T s)"));
    return lines;
}

TEST_F(ConsoleRunCliTest, OneLinePerDrawingASummaryAndStatusThreeWhenSomeFailed) {
    queue({QStringLiteral("a.dwg"), QStringLiteral("b fail.dwg"), QStringLiteral("c hang.dwg"),
           QStringLiteral("d.dwg")});
    const CliRun r = cli.run({QStringLiteral("run"), QStringLiteral("--console"), QStringLiteral("--jobs"),
                              QStringLiteral("2"), QStringLiteral("--timeout=1")});
    // Status 3, because one drawing failed and one timed out.
    EXPECT_EQ(r.exitCode, 3) << r.err.constData();
    ASSERT_EQ(runFolders().size(), 1);
    const QString folder = cli.tempPath(QStringLiteral("DATA/runs/")) + runFolders().first();
    QStringList lines = withoutTimes(r.out);
    // One line per drawing, plus the summary.
    ASSERT_EQ(lines.size(), 5) << r.out.constData();
    const QString summary = lines.takeLast();
    EXPECT_EQ(summary,
              QStringLiteral("4 drawings: 2 done, 1 failed, 1 timed out, 0 cancelled, 0 not started; "
                             "report: %1/report.csv")
                  .arg(folder));
    // The drawings end in any order; the counter in front counts the ends.
    static const QRegularExpression counter(QStringLiteral("^\\[[1-4]/4\\] "));
    for (QString& line : lines)
        line.remove(counter);
    // With the counters gone, the lines sort by status word (done, failed, timed out), and the two
    // done lines by path, a before d.
    lines.sort();
    // Logs are named by queue position, so b, second in the queue, gets 0002.log whatever order
    // the ends came in.
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("done (exit 0, T s) ") + drawings.at(0),
                         QStringLiteral("done (exit 0, T s) ") + drawings.at(3),
                         QStringLiteral("failed (exit 3, T s) ") + drawings.at(1) +
                             QStringLiteral(" - log: ") + folder + QStringLiteral("/0002.log"),
                         QStringLiteral("timed out (no exit status, T s) ") + drawings.at(2) +
                             QStringLiteral(" - log: ") + folder + QStringLiteral("/0003.log"),
                     }));
    // The script as the console program read it; written at the drawing's turn, gone once it
    // was done, kept where it failed.
    EXPECT_EQ(readBytes(record + QStringLiteral("/a.dwg.scr")), QByteArray("_AUDIT\r\n_Y\r\n; a\r\n_QSAVE\r\n"));
    // Only the scripts of the failed and the timed-out drawing remain; a's and d's were removed.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.scr")}, QDir::Files),
              (QStringList{QStringLiteral("0002.scr"), QStringLiteral("0003.scr")}));
    EXPECT_EQ(readBytes(folder + QStringLiteral("/0002.scr")), QByteArray("_AUDIT\r\n_Y\r\n; b fail\r\n_QSAVE\r\n"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/report.csv")));
}

TEST_F(ConsoleRunCliTest, StatusZeroWhenEveryDrawingIsDone) {
    queue({QStringLiteral("a.dwg"), QStringLiteral("b.dwg"), QStringLiteral("c.dwg")});
    set("Console", "ConsoleJobs", QStringLiteral("3"));
    const CliRun r = cli.run({QStringLiteral("run"), QStringLiteral("--console")});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    // last() is the summary line.
    EXPECT_TRUE(withoutTimes(r.out).last().startsWith(
        QStringLiteral("3 drawings: 3 done, 0 failed, 0 timed out, 0 cancelled, 0 not started; report: ")));
}

TEST_F(ConsoleRunCliTest, KilledOutrightItTakesItsConsoleProgramAlongAndLeavesAReport) {
    queue({QStringLiteral("a.dwg"), QStringLiteral("b hang.dwg"), QStringLiteral("c.dwg")});
    QProcess p;
    // One job at a time: a runs and ends, then b hangs while c waits.
    cli.start(p, {QStringLiteral("run"), QStringLiteral("--console"), QStringLiteral("--jobs=1")});
    // Each start of the stand-in writes its process id; the hanging one then its helper's.
    const QString pids = record + QStringLiteral("/pids.txt");
    QList<qint64> started;
    // Re-reads the whole file every 50 ms, for up to twenty seconds, until three ids are there:
    // a's, b's and the helper's.
    for (int i = 0; i < 400 && started.size() < 3; ++i) {
        QThread::msleep(50);
        started.clear();
        for (const QByteArray& line : readBytes(pids).split('\n'))
            if (!line.isEmpty())
                started.append(line.toLongLong());
    }
    // The run is killed before the failing assertion so it does not outlive the test.
    if (started.size() != 3)
        p.kill();
    ASSERT_EQ(started.size(), 3) << "the hanging drawing never started";
    // Let the report catch up with the first drawing's end.
    QThread::msleep(1500);
    ::kill(pid_t(p.processId()), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(10000));
    // started.at(1) is b's console program; killing kestrune-cli must take it along.
    EXPECT_TRUE(processGone(started.at(1))) << "the console program outlived kestrune-cli";
    // What it started is out of our reach once we are gone; the test ends it itself.
    ::kill(pid_t(started.at(2)), SIGKILL);

    ASSERT_EQ(runFolders().size(), 1);
    const QString folder = cli.tempPath(QStringLiteral("DATA/runs/")) + runFolders().first();
    const QList<QByteArray> report = readBytes(folder + QStringLiteral("/report.csv")).split('\n');
    // Splitting on '\n' leaves an empty part after the last line end.
    ASSERT_EQ(report.size(), 5) << "a header, three drawings and nothing after the last line end";
    // Each row starts with position, drawing, status and exit code: a ended with 0, while b was
    // still running and has no exit code.
    EXPECT_TRUE(report.at(1).startsWith("1," + drawings.at(0).toUtf8() + ",done,0,")) << report.at(1).constData();
    EXPECT_TRUE(report.at(2).startsWith("2," + drawings.at(1).toUtf8() + ",running,,")) << report.at(2).constData();
    // c's whole row: waiting, empty fields, and a log name already given. The trailing \r shows
    // that rows end in CRLF.
    EXPECT_EQ(report.at(3), "3," + drawings.at(2).toUtf8() + ",waiting,,,0003.log\r");
}

TEST_F(ConsoleRunCliTest, PrintCommandsWritesTheScriptsAndPrintsLinesAShellRunsAsIs) {
    // One name holds a single quote and one holds shell command substitution, to test how the
    // printed lines are quoted.
    queue({QStringLiteral("it's a.dwg"), QStringLiteral("b $(touch PWNED).dwg")});
    const CliRun r =
        cli.run({QStringLiteral("run"), QStringLiteral("--console"), QStringLiteral("--print-commands")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    ASSERT_EQ(runFolders().size(), 1);
    const QString folder = cli.tempPath(QStringLiteral("DATA/runs/")) + runFolders().first();
    // The console path holds a space, so it is quoted whole in single quotes.
    const QString quotedConsole = u'\'' + console + u'\'';
    // Inside single quotes a ' becomes '\'' (close, escaped quote, reopen), so "it's a.dwg" prints
    // as 'it'\''s a.dwg', while $( ) stays literal. The script paths are printed unquoted.
    EXPECT_EQ(QString::fromUtf8(r.out), quotedConsole + QStringLiteral(" /i '") +
                                            cli.tempPath(QStringLiteral("My DWG/it'\\''s a.dwg")) +
                                            QStringLiteral("' /s ") + folder + QStringLiteral("/0001.scr\n") +
                                            quotedConsole + QStringLiteral(" /i '") +
                                            cli.tempPath(QStringLiteral("My DWG/b $(touch PWNED).dwg")) +
                                            QStringLiteral("' /s ") + folder + QStringLiteral("/0002.scr\n"));
    // The scripts are written even though nothing runs, and the drawing's name appears in them as
    // it is.
    EXPECT_EQ(readBytes(folder + QStringLiteral("/0002.scr")),
              QByteArray("_AUDIT\r\n_Y\r\n; b $(touch PWNED)\r\n_QSAVE\r\n"));
    EXPECT_FALSE(QFileInfo::exists(record)) << "nothing was started";

    // What a job runner does with each line: hand it to a shell.
    for (const QString& line : QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts)) {
        QProcess sh;
        sh.setWorkingDirectory(folder);
        sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
        ASSERT_TRUE(sh.waitForFinished(20000));
        EXPECT_EQ(sh.exitCode(), 0);
    }
    EXPECT_EQ(readBytes(record + QStringLiteral("/b $(touch PWNED).dwg.args")),
              "/i\n" + drawings.at(1).toUtf8() + "\n/s\n" + folder.toUtf8() + "/0002.scr\n");
    // No PWNED file in the run folder, so the substitution never ran.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/PWNED")));
}

TEST_F(ConsoleRunCliTest, UsageErrorsAndRefusals) {
    queue({QStringLiteral("a.dwg")});
    struct Case {
        QStringList args;
        int status;
        const char* err;
    };
    // --jobs takes 1 to 64, so 0, 65 and a word are refused; --timeout refuses a negative value;
    // --jobs and --print-commands need --console. Each of these gives status 2.
    const Case cases[] = {
        {{"run", "--console", "--jobs", "0"}, 2, "--jobs takes a whole number from 1 to 64, not '0'"},
        {{"run", "--console", "--jobs", "65"}, 2, "--jobs takes a whole number"},
        {{"run", "--console", "--jobs", "two"}, 2, "--jobs takes a whole number"},
        {{"run", "--console", "--timeout", "-1"}, 2, "--timeout takes whole seconds"},
        {{"run", "--jobs", "2"}, 2, "--jobs goes with --console"},
        {{"run", "--print-commands"}, 2, "--print-commands goes with --console"},
    };
    for (const Case& c : cases) {
        const CliRun r = cli.run(c.args);
        EXPECT_EQ(r.exitCode, c.status) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.constData();
    }
    // Usage errors stop the run before a run folder is made.
    EXPECT_TRUE(runFolders().isEmpty());

    set("Console", "ConsoleEXE", QString());
    const CliRun none = cli.run({QStringLiteral("run"), QStringLiteral("--console")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains("No console program is set (Console, ConsoleEXE)."));
    EXPECT_TRUE(none.err.contains("kestrune-cli settings set Console ConsoleEXE PATH"));

    set("Console", "ConsoleEXE", cli.tempPath(QStringLiteral("no such program")));
    const CliRun missing = cli.run({QStringLiteral("run"), QStringLiteral("--console")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("is not an executable file")) << missing.err.constData();
    EXPECT_TRUE(runFolders().isEmpty());
}

} // namespace
