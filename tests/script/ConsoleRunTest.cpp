// Console runs end to end: the stand-in CAD program plays a console program that succeeds,
// fails or hangs according to the drawing's name.
#include "platform/QtProgramStarter.h"
#include "script/ConsoleRun.h"

#include "script/ConsoleRunModel.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"
#include "support/TestPaths.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

using namespace kestrune;
using kestrune::test::fakeAcadProgram;
using namespace std::chrono_literals;

namespace {

// One real program starter, made on first use and shared by every test.
kestrune::QtProgramStarter& starter() {
    static kestrune::QtProgramStarter real;
    return real;
}

// Event loops and processes need a Qt application. One is made only if none exists yet, and the
// existing instance is returned otherwise.
QCoreApplication& application() {
    // argc and argv are static because QCoreApplication keeps references to them for its whole
    // life.
    static int argc = 1;
    static char name[] = "script_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// A process counts as gone when it no longer exists or is only waiting to be reaped.
bool processExists(qint64 pid) {
    // Reads the Linux /proc stat line of the process; a failed open means the process is gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The command name in parentheses may hold blanks or ')', so the last ')' is found; the state
    // letter comes two characters after it.
    const qsizetype close = text.lastIndexOf(')');
    // A line with no ')' counts as existing; state Z, waiting to be reaped, counts as gone.
    return close < 0 || text.mid(close + 2, 1) != "Z";
}

// A killed process takes a moment to die; give it up to ten seconds on a busy machine.
bool processAlive(qint64 pid) {
    // At most 200 checks, 50 ms apart, give the ten seconds.
    for (int i = 0; i < 200 && processExists(pid); ++i)
        QThread::msleep(50);
    return processExists(pid);
}

class ConsoleRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        application();
        ASSERT_TRUE(temp.isValid());
        record = temp.filePath(QStringLiteral("record"));
        runFolder = temp.filePath(QStringLiteral("run"));
        ASSERT_TRUE(QDir().mkpath(runFolder));
        qputenv("KESTRUNE_FAKE_ACAD_RECORD", record.toLocal8Bit());
    }
    // Cleared so that no later test records into this test's removed folder.
    void TearDown() override { qunsetenv("KESTRUNE_FAKE_ACAD_RECORD"); }

    QList<ConsoleJob> jobsFor(const QStringList& names) {
        QList<ConsoleJob> jobs;
        for (int i = 0; i < names.size(); ++i) {
            ConsoleJob job;
            job.drawing = QStringLiteral("/drawings/") + names.at(i);
            // Numbers start at one and are padded to four digits: the first job gets 0001.scr and
            // 0001.log.
            job.script = runFolder + QStringLiteral("/%1.scr").arg(i + 1, 4, 10, QLatin1Char('0'));
            job.log = runFolder + QStringLiteral("/%1.log").arg(i + 1, 4, 10, QLatin1Char('0'));
            job.arguments = {QStringLiteral("/i"), job.drawing, QStringLiteral("/s"), job.script};
            jobs.append(job);
        }
        return jobs;
    }

    // Waits for the run's finished(); false when it never came.
    static bool waitForFinished(ConsoleRun& run, std::chrono::milliseconds limit = 120s) {
        // A run that has already finished returns at once; otherwise the loop would wait for a
        // signal that has already gone.
        if (!run.isRunning())
            return true;
        QEventLoop loop;
        QObject::connect(&run, &ConsoleRun::finished, &loop, &QEventLoop::quit);
        // The timer ends the loop with 1, so only finished() gives 0.
        QTimer::singleShot(limit, &loop, [&loop] { loop.exit(1); });
        return loop.exec() == 0;
    }

    QStringList startedDrawings() const {
        QFile file(record + QStringLiteral("/starts.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Drawings running side by side can record their starts in any order; sorting makes the
        // list comparable.
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        lines.sort();
        return lines;
    }

    QList<qint64> recordedPids() const {
        QList<qint64> pids;
        QFile file(record + QStringLiteral("/pids.txt"));
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.isEmpty())
                    pids.append(line.toLongLong());
        return pids;
    }

    QTemporaryDir temp;
    QString record;
    QString runFolder;
};

TEST_F(ConsoleRunTest, TwelveDrawingsThreeAtOnceWithFailureTimeOutAndCancel) {
    // Slot by slot: "hang" holds one slot until the time-out; the sleepers keep the other two
    // busy so that the last drawing starts about two seconds after "hang" and is still
    // running, well before its own time-out, when "hang" is ended and Cancel comes.
    const QStringList names = {QStringLiteral("01.dwg"),           QStringLiteral("02 hang.dwg"),
                               QStringLiteral("03.dwg"),           QStringLiteral("04 fail.dwg"),
                               QStringLiteral("05.dwg"),           QStringLiteral("06 sleep1000.dwg"),
                               QStringLiteral("07 sleep1000.dwg"), QStringLiteral("08 sleep1000.dwg"),
                               QStringLiteral("09 sleep1000.dwg"), QStringLiteral("10.dwg"),
                               QStringLiteral("11.dwg"),           QStringLiteral("12 hang.dwg")};
    const QString report = runFolder + QStringLiteral("/report.csv");
    // Three drawings at once, each allowed 4 s.
    ConsoleRun run(starter(), fakeAcadProgram(), jobsFor(names), runFolder, report, 3, 4s);

    int mostAtOnce = 0;
    // Every job change records the most drawings running at once. Cancel comes once eleven
    // drawings have ended (the time-out included) and the last one is still running.
    QObject::connect(&run, &ConsoleRun::jobChanged, [&](int) {
        mostAtOnce = std::max(mostAtOnce, run.count(ConsoleOutcome::Running));
        const int ended = run.count(ConsoleOutcome::Done) + run.count(ConsoleOutcome::Failed) +
                          run.count(ConsoleOutcome::TimedOut);
        if (ended == 11 && run.jobs().last().outcome == ConsoleOutcome::Running)
            run.cancel();
    });
    run.start();
    ASSERT_TRUE(waitForFinished(run));

    QList<ConsoleOutcome> outcomes;
    for (const ConsoleJob& job : run.jobs())
        outcomes.append(job.outcome);
    using O = ConsoleOutcome;
    EXPECT_EQ(outcomes, (QList<O>{O::Done, O::TimedOut, O::Done, O::Failed, O::Done, O::Done, O::Done,
                                  O::Done, O::Done, O::Done, O::Done, O::Cancelled}));
    EXPECT_EQ(mostAtOnce, 3);
    // The failing program exits with 3. Timed-out and cancelled drawings have no exit status.
    EXPECT_EQ(run.jobs().at(3).exitStatus, 3);
    EXPECT_EQ(run.jobs().at(0).exitStatus, 0);
    EXPECT_FALSE(run.jobs().at(1).exitStatus.has_value());
    EXPECT_FALSE(run.jobs().at(11).exitStatus.has_value());
    // The timed-out drawing ran at least the full 4 s.
    EXPECT_GE(run.jobs().at(1).milliseconds, 4000);
    // Failed and timed-out drawings count as failed; the cancelled one does not.
    EXPECT_EQ(run.failedDrawings(), (QStringList{QStringLiteral("/drawings/02 hang.dwg"),
                                                 QStringLiteral("/drawings/04 fail.dwg")}));

    // The logs hold what each program wrote, standard error included.
    EXPECT_EQ(test::readBytes(run.jobs().at(0).log), QByteArray("processed /drawings/01.dwg\n"));
    EXPECT_EQ(test::readBytes(run.jobs().at(3).log), QByteArray("cannot open /drawings/04 fail.dwg\n"));

    // report.csv: every column but the duration is known in advance.
    const QList<QByteArray> lines = test::readBytes(report).split('\n');
    ASSERT_EQ(lines.size(), 14); // 13 lines and the empty text after the last line end
    EXPECT_EQ(lines.at(0), QByteArray("Number,Drawing,Outcome,Exit Status,Seconds,Log\r"));
    EXPECT_EQ(lines.at(13), QByteArray());
    // Outcome and exit status per row, joined by a comma, in drawing order.
    const char* const expected[] = {"done,0", "timed out,", "done,0", "failed,3", "done,0", "done,0",
                                    "done,0", "done,0",     "done,0", "done,0",   "done,0", "cancelled,"};
    for (int i = 0; i < 12; ++i) {
        const QList<QByteArray> fields = lines.at(i + 1).split(',');
        ASSERT_EQ(fields.size(), 6) << i;
        EXPECT_EQ(fields.at(0), QByteArray::number(i + 1));
        EXPECT_EQ(fields.at(1), names.at(i).toUtf8().prepend("/drawings/"));
        EXPECT_EQ(fields.at(2) + ',' + fields.at(3), QByteArray(expected[i])) << i;
        // Seconds always carry three decimals.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+\\.[0-9]{3}$"))
                        .match(QString::fromLatin1(fields.at(4)))
                        .hasMatch())
            << fields.at(4).toStdString();
        // The log field ends in '\r' because the lines were split on '\n' only.
        EXPECT_EQ(fields.at(5), QStringLiteral("%1.log\r").arg(i + 1, 4, 10, QLatin1Char('0')).toUtf8());
    }

    // Both hanging programs and the helpers they started are gone.
    const QList<qint64> pids = recordedPids();
    // One pid for each of the twelve programs, plus one helper for each of the two hanging ones.
    EXPECT_EQ(pids.size(), 12 + 2);
    for (const qint64 pid : pids)
        EXPECT_FALSE(processAlive(pid)) << pid;

    // "Rerun Failed" starts exactly the failed and the timed-out drawing again.
    QFile::remove(record + QStringLiteral("/starts.txt"));
    QFile::remove(record + QStringLiteral("/pids.txt"));
    // rerunFailed starts only the failed and timed-out drawings. Both end as before, the cancelled
    // one stays cancelled and the nine done stay done.
    ASSERT_TRUE(run.rerunFailed());
    ASSERT_TRUE(waitForFinished(run));
    EXPECT_EQ(startedDrawings(), (QStringList{QStringLiteral("/drawings/02 hang.dwg"),
                                              QStringLiteral("/drawings/04 fail.dwg")}));
    EXPECT_EQ(run.jobs().at(1).outcome, O::TimedOut);
    EXPECT_EQ(run.jobs().at(3).outcome, O::Failed);
    EXPECT_EQ(run.jobs().at(11).outcome, O::Cancelled);
    EXPECT_EQ(run.count(O::Done), 9);
    for (const qint64 pid : recordedPids())
        EXPECT_FALSE(processAlive(pid)) << pid;
}

// With one slot and a zero time-out, the report on disk is rewritten as each drawing changes.
// Destroying the run while a drawing runs cancels that drawing and leaves the rest waiting.
TEST_F(ConsoleRunTest, TheReportFollowsTheRunAndIsLeftWhenTheRunGoesMidway) {
    const QStringList names = {QStringLiteral("a.dwg"), QStringLiteral("b hang.dwg"), QStringLiteral("c.dwg")};
    const QString report = runFolder + QStringLiteral("/report.csv");
    auto rows = [&report] {
        QList<QByteArray> lines = test::readBytes(report).split('\n');
        // Only Number, Drawing, Outcome and Exit Status are kept; Seconds varies from run to run.
        for (QByteArray& line : lines) // the changing seconds are left out
            line = line.split(',').mid(0, 4).join(',');
        return lines;
    };
    {
        ConsoleRun run(starter(), fakeAcadProgram(), jobsFor(names), runFolder, report, 1, 0ms);
        run.start();
        // The report already exists on disk right after start, with the first drawing running.
        EXPECT_EQ(rows().mid(1, 3), (QList<QByteArray>{"1,/drawings/a.dwg,running,", "2,/drawings/b hang.dwg,waiting,",
                                                        "3,/drawings/c.dwg,waiting,"}));
        // Within about a second of the first drawing's end, without the run ending.
        QElapsedTimer waited;
        waited.start();
        // Events are processed for up to 20 s until the report shows the second drawing running.
        while (rows().value(2) != "2,/drawings/b hang.dwg,running," && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(rows().mid(1, 3), (QList<QByteArray>{"1,/drawings/a.dwg,done,0", "2,/drawings/b hang.dwg,running,",
                                                        "3,/drawings/c.dwg,waiting,"}));
        EXPECT_TRUE(run.isRunning());
    }
    // The run's destructor has run here; it rewrote the report and ended the hanging program.
    EXPECT_EQ(rows().mid(1, 3), (QList<QByteArray>{"1,/drawings/a.dwg,done,0", "2,/drawings/b hang.dwg,cancelled,",
                                                    "3,/drawings/c.dwg,waiting,"}));
    for (const qint64 pid : recordedPids())
        EXPECT_FALSE(processAlive(pid)) << pid;
}

TEST_F(ConsoleRunTest, CancelLeavesTheDrawingsNotStartedWaiting) {
    const QStringList names = {QStringLiteral("a hang.dwg"), QStringLiteral("b hang.dwg"),
                               QStringLiteral("c.dwg"), QStringLiteral("d.dwg")};
    // Two at once; the two hanging drawings fill both slots.
    ConsoleRun run(starter(), fakeAcadProgram(), jobsFor(names), runFolder,
                   runFolder + QStringLiteral("/report.csv"), 2, 0ms);
    bool cancelAsked = false;
    QObject::connect(&run, &ConsoleRun::jobChanged, [&](int) {
        if (!cancelAsked && run.count(ConsoleOutcome::Running) == 2) {
            cancelAsked = true;
            // The cancel is queued, so it runs from the event loop once this handler returns, not
            // inside the run's own signal.
            QTimer::singleShot(0, &run, [&run] { run.cancel(); });
        }
    });
    run.start();
    ASSERT_TRUE(waitForFinished(run));
    using O = ConsoleOutcome;
    QList<O> outcomes;
    for (const ConsoleJob& job : run.jobs())
        outcomes.append(job.outcome);
    EXPECT_EQ(outcomes, (QList<O>{O::Cancelled, O::Cancelled, O::Waiting, O::Waiting}));
    // Cancelled drawings are not failed ones, so there is nothing to rerun.
    EXPECT_FALSE(run.rerunFailed());
    const QByteArray report = test::readBytes(runFolder + QStringLiteral("/report.csv"));
    EXPECT_TRUE(
        report.endsWith("3,/drawings/c.dwg,waiting,,,0003.log\r\n4,/drawings/d.dwg,waiting,,,0004.log\r\n"))
        << report.toStdString();

    // Start goes on with the waiting ones only.
    run.start();
    ASSERT_TRUE(waitForFinished(run));
    outcomes.clear();
    for (const ConsoleJob& job : run.jobs())
        outcomes.append(job.outcome);
    EXPECT_EQ(outcomes, (QList<O>{O::Cancelled, O::Cancelled, O::Done, O::Done}));
    for (const qint64 pid : recordedPids())
        EXPECT_FALSE(processAlive(pid)) << pid;
}

// The program's path and the arguments hold blanks, quotes, $(…) and backticks. Each must arrive
// as one argument, with no shell reading it.
TEST_F(ConsoleRunTest, PathsWithBlanksAndQuotesArriveAsSeparateArgumentsWithoutAShell) {
    // The program itself lives in a folder with a blank.
    const QString apps = temp.filePath(QStringLiteral("Console Apps"));
    ASSERT_TRUE(QDir().mkpath(apps));
    const QString program = apps + QStringLiteral("/acc ore");
    ASSERT_TRUE(QFile::copy(fakeAcadProgram(), program));
    // The copy is made executable for its owner so it can be started.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString drawing =
        QStringLiteral("/home/ann/My \"best\" DWG/it's $(touch PWNED); `touch PWNED2`.dwg");
    QList<ConsoleJob> jobs = jobsFor({QStringLiteral("x.dwg")});
    jobs[0].drawing = drawing;
    jobs[0].arguments = {QStringLiteral("/i"), drawing,
                         QStringLiteral("/s"), jobs[0].script,
                         QStringLiteral("/l"), QStringLiteral("en US")};
    ConsoleRun run(starter(), program, jobs, runFolder, runFolder + QStringLiteral("/report.csv"), 1, 10s);
    run.start();
    ASSERT_TRUE(waitForFinished(run));
    EXPECT_EQ(run.jobs().at(0).outcome, ConsoleOutcome::Done);
    EXPECT_EQ(test::readBytes(record + QStringLiteral("/it's $(touch PWNED); `touch PWNED2`.dwg.args")),
              QByteArray("/i\n") + drawing.toUtf8() + "\n/s\n" + jobs[0].script.toUtf8() + "\n/l\nen US\n");
    // No such file in the run folder means the $(…) and backtick text was never run.
    EXPECT_FALSE(QFileInfo::exists(runFolder + QStringLiteral("/PWNED")));
    EXPECT_FALSE(QFileInfo::exists(runFolder + QStringLiteral("/PWNED2")));
}

TEST_F(ConsoleRunTest, AProgramThatCannotStartFailsEveryDrawingWithTheReasonInItsLog) {
    QStringList names;
    for (int i = 0; i < 200; ++i)
        names << QStringLiteral("d%1.dwg").arg(i);
    // With 200 drawings, four at a time, and a program that does not exist, every drawing fails
    // with no exit status, and its log starts with the reason.
    ConsoleRun run(starter(), temp.filePath(QStringLiteral("no such program")), jobsFor(names), runFolder,
                   runFolder + QStringLiteral("/report.csv"), 4, 10s);
    run.start();
    ASSERT_TRUE(waitForFinished(run));
    EXPECT_EQ(run.count(ConsoleOutcome::Failed), 200);
    EXPECT_FALSE(run.jobs().at(0).exitStatus.has_value());
    EXPECT_TRUE(test::readBytes(run.jobs().at(199).log).startsWith("Could not start "));
}

// Each script is written just before its drawing starts and goes once the drawing is done;
// a drawing whose script cannot be made fails unstarted, the reason in its log.
TEST_F(ConsoleRunTest, APreparedRunWritesEachScriptAtItsStartAndKeepsOnlyThoseNotDone) {
    QList<ConsoleJob> jobs = jobsFor({QStringLiteral("a.dwg"), QStringLiteral("b fail.dwg"),
                                      QStringLiteral("c unwritable.dwg"), QStringLiteral("d.dwg")});
    // Arguments are cleared so that only the prepare callback supplies them.
    for (ConsoleJob& job : jobs)
        job.arguments.clear();
    ConsoleRun run(starter(), fakeAcadProgram(), jobs, runFolder, runFolder + QStringLiteral("/report.csv"), 1, 10s);
    QStringList present; // the scripts on the disk as each drawing is made ready
    // The callback gets the job's zero-based index and the job itself. Empty text lets the drawing
    // start; any other text fails it unstarted, with that text as the reason.
    run.prepareEachWith([&](int index, ConsoleJob& job) {
        present << QDir(runFolder).entryList({QStringLiteral("*.scr")}, QDir::Files).join(u' ');
        if (job.drawing.contains(QStringLiteral("unwritable")))
            return QStringLiteral("no room left");
        job.arguments = {QStringLiteral("/i"), job.drawing, QStringLiteral("/s"), job.script};
        test::writeBytes(job.script, "; " + QByteArray::number(index) + "\r\n");
        return QString();
    });
    run.start();
    ASSERT_TRUE(waitForFinished(run));
    // One at a time: a's script went when a was done; b's stays, as b failed.
    EXPECT_EQ(present, (QStringList{QString(), QString(), QStringLiteral("0002.scr"), QStringLiteral("0002.scr")}));
    EXPECT_EQ(QDir(runFolder).entryList({QStringLiteral("*.scr")}, QDir::Files), QStringList{QStringLiteral("0002.scr")});
    EXPECT_EQ(test::readBytes(record + QStringLiteral("/a.dwg.scr")), QByteArray("; 0\r\n"));
    const QList<ConsoleJob>& ended = run.jobs();
    EXPECT_EQ(ended.at(0).outcome, ConsoleOutcome::Done);
    EXPECT_EQ(ended.at(1).outcome, ConsoleOutcome::Failed);
    EXPECT_EQ(ended.at(2).outcome, ConsoleOutcome::Failed);
    EXPECT_FALSE(ended.at(2).exitStatus.has_value());
    EXPECT_EQ(ended.at(3).outcome, ConsoleOutcome::Done);
    EXPECT_TRUE(test::readBytes(ended.at(2).log).endsWith(": no room left\r\n")) << test::readBytes(ended.at(2).log).constData();
    // The drawing whose script failed was never started.
    EXPECT_EQ(startedDrawings(), (QStringList{ended.at(0).drawing, ended.at(1).drawing, ended.at(3).drawing}));
    for (const ConsoleJob& job : ended)
        EXPECT_TRUE(job.arguments.isEmpty()) << "kept only while the drawing runs";
    // A drawing that failed unstarted shows 0.000 seconds and an empty exit status.
    EXPECT_TRUE(test::readBytes(runFolder + QStringLiteral("/report.csv")).contains("3,/drawings/c unwritable.dwg,failed,,0.000,0003.log\r\n"));
}

TEST(ConsoleRunModel, TenThousandDrawingsAreRowsOfOneModel) {
    QList<ConsoleJob> jobs;
    for (int i = 0; i < 10000; ++i) {
        ConsoleJob job;
        job.drawing = QStringLiteral("/d/%1.dwg").arg(i + 1);
        jobs.append(job);
    }
    jobs[9999].outcome = ConsoleOutcome::Failed;
    jobs[9999].exitStatus = 7;
    jobs[9999].milliseconds = 3723000;
    // The run is never started; the model only reads its job list.
    ConsoleRun run(starter(), QStringLiteral("/bin/true"), jobs, QString(), QString(), 2, 0ms);
    ConsoleRunModel model;
    model.setRun(&run);
    EXPECT_EQ(model.rowCount(), 10000);
    EXPECT_EQ(model.columnCount(), 5);
    auto cell = [&](int row, int column) { return model.index(row, column).data().toString(); };
    EXPECT_EQ(cell(9999, ConsoleRunModel::Number), QStringLiteral("10000"));
    EXPECT_EQ(cell(9999, ConsoleRunModel::Drawing), QStringLiteral("/d/10000.dwg"));
    EXPECT_EQ(cell(9999, ConsoleRunModel::Status), QStringLiteral("failed"));
    // 3723000 ms is 1 h 2 min 3 s, shown as 1:02:03.
    EXPECT_EQ(cell(9999, ConsoleRunModel::Time), QStringLiteral("1:02:03"));
    EXPECT_EQ(cell(9999, ConsoleRunModel::ExitStatus), QStringLiteral("7"));
    EXPECT_EQ(cell(0, ConsoleRunModel::Status), QStringLiteral("waiting"));
    EXPECT_EQ(cell(0, ConsoleRunModel::Time), QString());
    EXPECT_EQ(cell(0, ConsoleRunModel::ExitStatus), QString());
    // Without a run the model has no rows.
    model.setRun(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(ConsoleRunModel, DurationTexts) {
    // Whole seconds only: 999 ms gives 0:00. Under an hour the text is m:ss; from an hour on it is
    // h:mm:ss, so 36061000 ms gives 10:01:01.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0:00"},        {999, "0:00"},        {59999, "0:59"},       {60000, "1:00"},
        {3599999, "59:59"}, {3600000, "1:00:00"}, {36061000, "10:01:01"}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(ConsoleRunModel::durationText(ms), QString::fromLatin1(text)) << ms;
}

} // namespace
