// `run --track` and the resume of a tracked run against the stand-in CAD program playing the
// compiled script: it writes the progress lines as the CAD program would and stops where told.
#include "TrackedRunCliFixture.h"

#include <QFileInfo>

using namespace kestrune;
using namespace kestrune::test;

namespace {

using TrackedRunCliTest = TrackedRunCliFixture;

TEST_F(TrackedRunCliTest, AStopAtDrawing57IsReportedAndResumedWithoutRunningAnythingTwice) {
    queue(200);
    qputenv("KESTRUNE_FAKE_ACAD_STOP_AT", "57");
    const CliRun run = cli.run({QStringLiteral("run"), QStringLiteral("--track")});
    ASSERT_EQ(run.exitCode, 3) << run.err.constData() << run.out.constData();
    ASSERT_EQ(runFolders().size(), 1);
    const QString folder = runFolder(runFolders().first());
    const QStringList seen = progressLines(run.out);
    // 113 lines: an opened line and a saved line for each of drawings 1 to 56, then the opened
    // line of 57, which is never saved. Index 111 is the 112th line, the saved line of 56.
    ASSERT_EQ(seen.size(), 56 * 2 + 1) << run.out.constData();
    EXPECT_EQ(seen.at(0), QStringLiteral("1 opened ") + drawings.at(0));
    EXPECT_EQ(seen.at(111), QStringLiteral("56 saved ") + drawings.at(55));
    EXPECT_EQ(seen.last(), QStringLiteral("57 opened ") + drawings.at(56));
    const QString out = QString::fromUtf8(run.out);
    // The tally adds up to the queue: 56 saved, 57 opened but not saved, and 200 - 57 = 143 never
    // reached.
    EXPECT_TRUE(out.contains(QStringLiteral("200 drawings: 56 saved, 1 opened, 143 waiting; progress: %1\n").arg(folder)))
        << run.out.constData();
    EXPECT_TRUE(out.contains(QStringLiteral("not saved: 57 opened %1\nnot saved: 58 waiting %2\n")
                                 .arg(drawings.at(56), drawings.at(57))));
    // One not-saved line per unsaved drawing: 1 opened plus 143 waiting.
    EXPECT_EQ(out.count(QStringLiteral("not saved: ")), 144);
    EXPECT_EQ(opened(), drawings.mid(0, 57));
    // Turned on for that run only.
    EXPECT_EQ(cli.run({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("Startup"),
                       QStringLiteral("TrackProgress")})
                  .out,
              QByteArray("0\n"));
    EXPECT_EQ(cli.run({QStringLiteral("runs")}).out,
              (runFolders().first() + QStringLiteral("  window: 200 drawings: 56 saved, 1 opened, 143 waiting\n")).toUtf8());

    qunsetenv("KESTRUNE_FAKE_ACAD_STOP_AT");
    // --skip-stopped leaves out drawing 57, the one opened but not saved, so the resume covers the
    // 143 waiting drawings in a new run folder.
    const CliRun resumed = cli.run({QStringLiteral("runs"), QStringLiteral("resume"), QStringLiteral("--skip-stopped")});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err.constData() << resumed.out.constData();
    ASSERT_EQ(runFolders().size(), 2);
    EXPECT_TRUE(resumed.out.contains("143 drawings: 143 saved, 0 opened, 0 waiting"));
    // The new run numbers its drawings from 1 again, starting at drawing 58 of the queue.
    EXPECT_EQ(progressLines(resumed.out).first(), QStringLiteral("1 opened ") + drawings.at(57));
    // Every drawing opened exactly once over both runs, 57 included.
    EXPECT_EQ(opened(), drawings);

    // Resuming with no run named picks the last folder by name, the finished resume. Nothing is
    // left there, so it exits 0 and opens no drawing.
    const CliRun again = cli.run({QStringLiteral("runs"), QStringLiteral("resume")});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains("every drawing of " + runFolders().last().toUtf8() + " was saved"));
    EXPECT_EQ(opened(), drawings);
}

// A progress file that is damaged or written by another run is named and never trusted: the
// resume starts nothing. A last line cut off mid-write is no damage.
TEST_F(TrackedRunCliTest, ADamagedOrForeignProgressFileIsRefusedForAResume) {
    queue(3);
    qputenv("KESTRUNE_FAKE_ACAD_STOP_AT", "2");
    ASSERT_EQ(cli.run({QStringLiteral("run"), QStringLiteral("--track")}).exitCode, 3);
    qunsetenv("KESTRUNE_FAKE_ACAD_STOP_AT");
    const QString name = runFolders().first();
    const QString progress = runFolder(name) + QStringLiteral("/progress.txt");
    const QByteArray good = readBytes(progress);
    ASSERT_EQ(good.count('\n'), 3);
    const QByteArray run = name.toUtf8();
    const QByteArray first = drawings.at(0).toUtf8();
    // Each row appends one run,number,state,path line with CR LF: a foreign run name, drawing 1's
    // path under number 3, a number past the 3 drawings, and bytes that are no progress line.
    const struct {
        const char* what;
        QByteArray extra;
        const char* fault;
    } rows[] = {
        {"another run", "20000101-000000,3,opened," + drawings.at(2).toUtf8() + "\r\n", "written by the run 20000101-000000"},
        {"another drawing", run + ",3,opened," + first + "\r\n", "drawing 3 is"},
        {"number out of range", run + ",4,opened," + first + "\r\n", "no drawing of the run has the number 4"},
        {"garbage", "\xff\xfe garbage\r\n", "no progress line"},
    };
    for (const auto& row : rows) {
        writeBytes(progress, good + row.extra);
        const CliRun listed = cli.run({QStringLiteral("runs")});
        EXPECT_TRUE(listed.out.contains("  window: not trusted: " + progress.toUtf8() + ": line 4: " + row.fault))
            << row.what << ": " << listed.out.constData();
        // A refused resume makes no run folder and opens nothing, so the record still holds only
        // drawings 1 and 2.
        const CliRun resumed = cli.run({QStringLiteral("runs"), QStringLiteral("resume"), QString::fromUtf8(run)});
        EXPECT_EQ(resumed.exitCode, 1) << row.what;
        EXPECT_TRUE(resumed.err.contains("cannot be trusted; nothing was started")) << row.what << resumed.err.constData();
        EXPECT_EQ(runFolders().size(), 1) << row.what;
        EXPECT_EQ(opened(), drawings.mid(0, 2)) << row.what;
    }

    // A last line with no line end, cut off in the word saved, does not count. Drawing 2 stays
    // opened, so the resume reopens 2 and then runs 3, and the record reads 1, 2, 2, 3.
    writeBytes(progress, good + run + ",2,sav");
    const CliRun resumed = cli.run({QStringLiteral("runs"), QStringLiteral("resume"), QString::fromUtf8(run)});
    EXPECT_EQ(resumed.exitCode, 0) << resumed.err.constData();
    EXPECT_TRUE(resumed.out.contains("2 drawings: 2 saved, 0 opened, 0 waiting")) << resumed.out.constData();
    EXPECT_EQ(opened(), (QStringList{drawings.at(0), drawings.at(1), drawings.at(1), drawings.at(2)}));
}

// Two CAD programs at once, each with its own progress file: the one that stops leaves its
// drawings, the other finishes its own.
TEST_F(TrackedRunCliTest, SessionsAreFollowedUntilEveryCadProgramHasEnded) {
    // The session that stops leaves drawing 2 opened and 3 waiting, which gives 4 saved, 1 opened
    // and 1 waiting out of 6.
    queue(6);
    qputenv("KESTRUNE_FAKE_ACAD_STOP_AT", "2");
    const CliRun run = cli.run({QStringLiteral("run"), QStringLiteral("--track"), QStringLiteral("--sessions"),
                                QStringLiteral("2")});
    ASSERT_EQ(run.exitCode, 3) << run.err.constData() << run.out.constData();
    ASSERT_EQ(runFolders().size(), 1);
    const QString name = runFolders().first();
    for (const char* file : {"progress-1.txt", "progress-2.txt"})
        EXPECT_TRUE(QFileInfo::exists(runFolder(name) + u'/' + QLatin1String(file))) << file;
    EXPECT_TRUE(run.out.contains("6 drawings: 4 saved, 1 opened, 1 waiting")) << run.out.constData();
    const QString out = QString::fromUtf8(run.out);
    EXPECT_TRUE(out.contains(QStringLiteral("not saved: 2 opened %1\nnot saved: 3 waiting %2\n")
                                 .arg(drawings.at(1), drawings.at(2))))
        << run.out.constData();
    EXPECT_EQ(out.count(QStringLiteral("not saved: ")), 2);
    // The two sessions' lines can interleave in any order. The 9 lines are two opened lines and
    // one saved line from the stopped session, plus an opened and a saved line for each of the
    // other session's 3 drawings.
    QStringList seen = progressLines(run.out);
    seen.sort();
    EXPECT_EQ(seen.size(), 2 + 1 + 3 * 2) << run.out.constData();
    // With two sessions, the listing says sessions 2 where a single run says window.
    EXPECT_EQ(cli.run({QStringLiteral("runs")}).out,
              (name + QStringLiteral("  sessions 2: 6 drawings: 4 saved, 1 opened, 1 waiting\n")).toUtf8());
}

TEST_F(TrackedRunCliTest, TrackGoesWithoutConsoleAndSkipStoppedWithResumeOnly) {
    const struct {
        QStringList args;
        const char* message;
    } rows[] = {
        {{QStringLiteral("run"), QStringLiteral("--track"), QStringLiteral("--console")}, "--track does not go with --console"},
        {{QStringLiteral("runs"), QStringLiteral("--skip-stopped")}, "--skip-stopped goes with resume"},
    };
    for (const auto& row : rows) {
        const CliRun r = cli.run(row.args);
        EXPECT_EQ(r.exitCode, 2) << row.message;
        EXPECT_TRUE(r.err.contains(row.message)) << r.err.constData();
    }
}

} // namespace
