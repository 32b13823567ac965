// `run --track` with a time-out per drawing and going on after a stop, against the stand-in CAD
// program that hangs or crashes on the drawings it is told: each stop is ended and listed, the
// drawings after it run in a restart, nothing is opened twice, and the first run's folder keeps
// the whole story for `runs` and `runs resume`.
#include "TrackedRunCliFixture.h"

#include <QDateTime>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Builds on TrackedRunCliFixture, whose queue(), drawings, runFolders(), runFolder(), opened() and
// progressLines() the tests use as given.
class GoOnAfterStopCliTest : public TrackedRunCliFixture {
  protected:
    // Prepends "run --track" to the options.
    CliRun track(const QStringList& options) const {
        return cli.run(QStringList{QStringLiteral("run"), QStringLiteral("--track")} + options);
    }
    // The part of the output after the summary line.
    static QStringList afterSummary(const QByteArray& out) {
        // SkipEmptyParts drops the empty piece after the final LF. The summary is the line holding
        // both " drawings: " and "; progress: ". Without such a line the result is empty, and
        // every comparison against it fails.
        const QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines.at(i).contains(QStringLiteral(" drawings: ")) && lines.at(i).contains(QStringLiteral("; progress: ")))
                return lines.mid(i + 1);
        return {};
    }
    // Keeps the lines in their printed order.
    static QStringList withPrefix(const QStringList& lines, const QString& prefix) {
        QStringList out;
        for (const QString& line : lines)
            if (line.startsWith(prefix))
                out << line;
        return out;
    }
    // stops.txt of the first run, compared byte for byte: the times are the watcher's own, so
    // each is taken from the file, checked to lie within the run, and written back.
    void expectRecord(const QString& folder, const QStringList& events, const QDateTime& from) const {
        const QByteArray bytes = readBytes(folder + QStringLiteral("/stops.txt"));
        const QList<QByteArray> lines = bytes.split('\n');
        // The file splits into the header, one line per event, and the empty piece after the last
        // LF, hence events.size() + 2.
        ASSERT_EQ(lines.size(), events.size() + 2) << bytes.constData();
        QByteArray expected = "kestrune stops 1\n";
        for (qsizetype i = 0; i < events.size(); ++i) {
            // The time is the text after the last tab.
            const QByteArray time = lines.at(i + 1).mid(lines.at(i + 1).lastIndexOf('\t') + 1);
            const QDateTime at = QDateTime::fromString(QString::fromLatin1(time), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
            // One second of slack on each side, because the stored times have whole-second
            // precision.
            EXPECT_TRUE(at.isValid() && at >= from.addSecs(-1) && at <= QDateTime::currentDateTime().addSecs(1))
                << time.constData();
            // The expected bytes are rebuilt around the file's own times. The final comparison
            // then checks the header, event fields, tabs, order and line ends exactly.
            expected += events.at(i).toUtf8() + '\t' + time + '\n';
        }
        EXPECT_EQ(bytes, expected);
    }
};

TEST_F(GoOnAfterStopCliTest, TwoHangsAreTimedOutAndTheDrawingsAfterEachRunInARestart) {
    queue(200);
    qputenv("KESTRUNE_FAKE_ACAD_HANG_ON", "D-020|D-120");
    const QDateTime from = QDateTime::currentDateTime();
    const CliRun run = track({QStringLiteral("--time-out"), QStringLiteral("1"), QStringLiteral("--go-on")});
    // The exit code is 3 although the run went on, because stops happened.
    ASSERT_EQ(run.exitCode, 3) << run.err.constData() << run.out.constData();
    const QStringList folders = runFolders();
    // Three folders: the first run and one for each restart.
    ASSERT_EQ(folders.size(), 3) << run.out.constData();
    const QString first = runFolder(folders.at(0));
    const QString out = QString::fromUtf8(run.out);
    // 198 saved plus the 2 hung drawings left opened make 200. The progress path is the first
    // run's folder.
    EXPECT_TRUE(out.contains(QStringLiteral("200 drawings: 198 saved, 2 opened, 0 waiting; progress: %1\n").arg(first)))
        << run.out.constData();
    // As they happen, in that order, and again after the summary.
    EXPECT_TRUE(out.contains(QStringLiteral("stopped: 20 timed out %1\nrestarted: %2 (180 drawings)\n")
                                 .arg(drawings.at(19), runFolder(folders.at(1)))))
        << run.out.constData();
    EXPECT_TRUE(out.contains(QStringLiteral("stopped: 120 timed out %1\nrestarted: %2 (80 drawings)\n")
                                 .arg(drawings.at(119), runFolder(folders.at(2)))))
        << run.out.constData();
    const QStringList tail = afterSummary(run.out);
    // The summary tail lists every not-saved drawing first, then every stop, each in drawing
    // order.
    EXPECT_EQ(tail, (QStringList{QStringLiteral("not saved: 20 opened ") + drawings.at(19),
                                 QStringLiteral("not saved: 120 opened ") + drawings.at(119),
                                 QStringLiteral("stopped: 20 timed out ") + drawings.at(19),
                                 QStringLiteral("stopped: 120 timed out ") + drawings.at(119)}));
    // The progress lines count in the first run's numbering, restarts included.
    const QStringList seen = progressLines(run.out);
    EXPECT_EQ(seen.size(), 198 * 2 + 2);
    // The first drawing of the first restart is counted as 21, not 1, and the last drawing of the
    // second restart as 200.
    EXPECT_TRUE(seen.contains(QStringLiteral("21 saved ") + drawings.at(20)));
    EXPECT_TRUE(seen.contains(QStringLiteral("200 saved ") + drawings.at(199)));
    // The restarts begin after the hung drawing, so it is not opened again.
    EXPECT_EQ(opened(), drawings) << "every drawing opened once, in order";
    // A restart event carries its first drawing number, its drawing count and the folder name as
    // runFolders() lists it, not the full path.
    expectRecord(first,
                 {QStringLiteral("stop\t20\t1\ttimed out"),
                  QStringLiteral("restart\t21\t180\t") + folders.at(1),
                  QStringLiteral("stop\t120\t1\ttimed out"),
                  QStringLiteral("restart\t121\t80\t") + folders.at(2)},
                 from);

    // One run with its restarts; nothing of it is left to resume but the two that hung.
    EXPECT_EQ(cli.run({QStringLiteral("runs")}).out,
              (folders.at(0) + QStringLiteral("  window: 200 drawings: 198 saved, 2 opened, 0 waiting; "
                                              "2 stops, 2 restarts\n"))
                  .toUtf8());
    // Unset so that the resume below does not hang again.
    qunsetenv("KESTRUNE_FAKE_ACAD_HANG_ON");
    // With the two stopped drawings skipped nothing is left. The resume succeeds, says so, and
    // creates no folder, as the unchanged count of 3 checks.
    const CliRun resumed = cli.run({QStringLiteral("runs"), QStringLiteral("resume"), QStringLiteral("--skip-stopped")});
    EXPECT_EQ(resumed.exitCode, 0) << resumed.err.constData();
    EXPECT_TRUE(resumed.err.contains("every drawing of " + folders.at(0).toUtf8() + " was saved")) << resumed.err.constData();
    EXPECT_EQ(runFolders().size(), 3);
    // Only a first run can be resumed. Naming a restart's folder fails with exit code 1.
    const CliRun restartNamed = cli.run({QStringLiteral("runs"), QStringLiteral("resume"), folders.at(1)});
    EXPECT_EQ(restartNamed.exitCode, 1);
    EXPECT_TRUE(restartNamed.err.contains("is a restart of another run")) << restartNamed.err.constData();
    // Neither resume attempt opened any drawing.
    EXPECT_EQ(opened(), drawings);
}

TEST_F(GoOnAfterStopCliTest, PastTheRestartLimitTheRestStaysNotSavedAndAResumeStartsOnlyThat) {
    queue(200);
    qputenv("KESTRUNE_FAKE_ACAD_HANG_ON", "D-020|D-120");
    const QDateTime from = QDateTime::currentDateTime();
    // With one restart allowed, the hang at 20 restarts, but the hang at 120 ends the run.
    // Drawings 121–200 stay waiting: 80 waiting and 19 + 99 = 118 saved.
    const CliRun run = track({QStringLiteral("--time-out"), QStringLiteral("1"), QStringLiteral("--go-on"),
                              QStringLiteral("--restarts"), QStringLiteral("1")});
    ASSERT_EQ(run.exitCode, 3) << run.err.constData() << run.out.constData();
    const QStringList folders = runFolders();
    ASSERT_EQ(folders.size(), 2);
    const QString out = QString::fromUtf8(run.out);
    EXPECT_TRUE(out.contains(QStringLiteral("200 drawings: 118 saved, 2 opened, 80 waiting; progress: ")))
        << run.out.constData();
    EXPECT_EQ(out.count(QStringLiteral("restarted: ")), 1);
    const QStringList tail = afterSummary(run.out);
    const QStringList notSaved = withPrefix(tail, QStringLiteral("not saved: "));
    // 82 = 2 opened + 80 waiting, in drawing order. Index 1 is therefore drawing 120 and index 2
    // is drawing 121, the first waiting one.
    ASSERT_EQ(notSaved.size(), 82);
    EXPECT_EQ(notSaved.at(1), QStringLiteral("not saved: 120 opened ") + drawings.at(119));
    EXPECT_EQ(notSaved.at(2), QStringLiteral("not saved: 121 waiting ") + drawings.at(120));
    EXPECT_EQ(withPrefix(tail, QStringLiteral("stopped: ")),
              (QStringList{QStringLiteral("stopped: 20 timed out ") + drawings.at(19),
                           QStringLiteral("stopped: 120 timed out ") + drawings.at(119)}));
    // Nothing past drawing 120 was opened.
    EXPECT_EQ(opened(), drawings.mid(0, 120));
    // The record ends with the second stop and no restart after it.
    expectRecord(runFolder(folders.at(0)),
                 {QStringLiteral("stop\t20\t1\ttimed out"), QStringLiteral("restart\t21\t180\t") + folders.at(1),
                  QStringLiteral("stop\t120\t1\ttimed out")},
                 from);
    EXPECT_EQ(cli.run({QStringLiteral("runs")}).out,
              (folders.at(0) + QStringLiteral("  window: 200 drawings: 118 saved, 2 opened, 80 waiting; "
                                              "2 stops, 1 restarts\n"))
                  .toUtf8());

    // The resume of the first run leaves what its restart saved, and the two that hung.
    qunsetenv("KESTRUNE_FAKE_ACAD_HANG_ON");
    // The resume skips the two stopped drawings and runs only the 80 waiting ones.
    const CliRun resumed = cli.run({QStringLiteral("runs"), QStringLiteral("resume"), QStringLiteral("--skip-stopped")});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err.constData() << resumed.out.constData();
    EXPECT_TRUE(resumed.out.contains("80 drawings: 80 saved, 0 opened, 0 waiting")) << resumed.out.constData();
    EXPECT_EQ(opened(), drawings) << "every drawing opened once over the run, its restart and the resume";
}

TEST_F(GoOnAfterStopCliTest, ACrashEndsTheProgramAndTheRestGoesOnWithoutATimeOut) {
    queue(10);
    // A crash, not a hang, and no --time-out. The stop reason is "ended" rather than "timed out".
    qputenv("KESTRUNE_FAKE_ACAD_CRASH_ON", "D-005");
    const QDateTime from = QDateTime::currentDateTime();
    const CliRun run = track({QStringLiteral("--go-on")});
    ASSERT_EQ(run.exitCode, 3) << run.err.constData() << run.out.constData();
    const QStringList folders = runFolders();
    ASSERT_EQ(folders.size(), 2);
    EXPECT_TRUE(run.out.contains("10 drawings: 9 saved, 1 opened, 0 waiting")) << run.out.constData();
    EXPECT_EQ(afterSummary(run.out), (QStringList{QStringLiteral("not saved: 5 opened ") + drawings.at(4),
                                                  QStringLiteral("stopped: 5 ended ") + drawings.at(4)}));
    EXPECT_EQ(opened(), drawings);
    // The restart begins at drawing 6 and holds the remaining 5.
    expectRecord(runFolder(folders.at(0)),
                 {QStringLiteral("stop\t5\t1\tended"), QStringLiteral("restart\t6\t5\t") + folders.at(1)}, from);
}

// Without going on, a stop is recorded and the rest waits; a time-out of its own ends a hang.
TEST_F(GoOnAfterStopCliTest, WithoutGoingOnAStopIsRecordedAndTheRestWaits) {
    queue(6);
    qputenv("KESTRUNE_FAKE_ACAD_HANG_ON", "D-003");
    const QDateTime from = QDateTime::currentDateTime();
    // No --go-on: one folder, drawings 1–2 saved, 3 stopped and 4–6 waiting.
    const CliRun run = track({QStringLiteral("--time-out"), QStringLiteral("1")});
    ASSERT_EQ(run.exitCode, 3) << run.err.constData() << run.out.constData();
    ASSERT_EQ(runFolders().size(), 1);
    EXPECT_TRUE(run.out.contains("6 drawings: 2 saved, 1 opened, 3 waiting")) << run.out.constData();
    EXPECT_EQ(withPrefix(afterSummary(run.out), QStringLiteral("stopped: ")),
              QStringList{QStringLiteral("stopped: 3 timed out ") + drawings.at(2)});
    EXPECT_FALSE(run.out.contains("restarted: "));
    // Only the stop is recorded, with no restart event.
    expectRecord(runFolder(runFolders().first()), {QStringLiteral("stop\t3\t1\ttimed out")}, from);
}

TEST_F(GoOnAfterStopCliTest, TheWatchOptionsGoWithATrackedRunAndTakeNumbers) {
    const struct {
        QStringList args;
        const char* message;
    } rows[] = {
        {{QStringLiteral("run"), QStringLiteral("--go-on")}, "go with --track"},
        {{QStringLiteral("run"), QStringLiteral("--track"), QStringLiteral("--time-out"), QStringLiteral("-1")},
         "--time-out takes a whole number"},
        {{QStringLiteral("run"), QStringLiteral("--track"), QStringLiteral("--time-out"), QStringLiteral("1s")},
         "--time-out takes a whole number"},
        {{QStringLiteral("run"), QStringLiteral("--track"), QStringLiteral("--restarts"), QStringLiteral("x")},
         "--restarts takes a whole number"},
        {{QStringLiteral("runs"), QStringLiteral("--time-out"), QStringLiteral("5")}, "go with resume"},
    };
    // A queued drawing exists, so a run could start. The empty folder list checked afterwards
    // shows that no row started one.
    queue(1);
    for (const auto& row : rows) {
        const CliRun r = cli.run(row.args);
        // Each of these option errors exits with 2, apart from the 1 a command failure gives
        // elsewhere.
        EXPECT_EQ(r.exitCode, 2) << row.message;
        EXPECT_TRUE(r.err.contains(row.message)) << r.err.constData();
    }
    EXPECT_TRUE(runFolders().isEmpty());
}

} // namespace
