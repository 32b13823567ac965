// The watch of a tracked run without processes: fake CAD programs that end when the test says,
// a clock the test moves, and progress lines the test writes into the run folders.

#include "actions/TrackedRunWatch.h"
#include "platform/ProgramStarter.h"
#include "script/RunRecord.h"
#include "support/FakeMessageBoxes.h"
#include "support/RecordingFace.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// A CAD program that runs until the test ends it; terminate() is ignored unless `obeys`.
class FakeCad final : public IWatchedProcess {
  public:
    // The arguments the watch started it with are kept for tests to inspect.
    explicit FakeCad(QStringList arguments) : arguments(std::move(arguments)) {}
    // A nonzero pid marks it as running; end() does nothing until start() has set it.
    void start() override { m_pid = 4000; }
    qint64 pid() const override { return m_pid; }
    // Each request is recorded in asked, so the tests can see whether the watch terminated,
    // killed, or both, and in which order.
    void terminate() override {
        asked << QStringLiteral("terminate");
        if (obeys)
            end(std::nullopt);
    }
    void kill() override {
        asked << QStringLiteral("kill");
        end(std::nullopt);
    }
    void killAndWait(int) override { kill(); }
    // m_pid is cleared before the signal, so finished fires at most once however often end, kill
    // or terminate is called; std::nullopt is an end without an exit status, as after kill.
    void end(std::optional<int> status) {
        if (m_pid == 0)
            return;
        m_pid = 0;
        emit finished(status);
    }

    QStringList arguments;
    QStringList asked;
    bool obeys = false;

  private:
    qint64 m_pid = 0;
};

// startDetached always fails, so a run here can only go through watched(); the watch owns each
// FakeCad and started keeps plain pointers so tests can end and inspect them.
class FakeCadStarter final : public IProgramStarter {
  public:
    StartResult startDetached(const QString&, const QStringList&, const QString&) override {
        return StartResult::Failed;
    }
    std::unique_ptr<IWatchedProcess> watched(const WatchedStart& start) override {
        auto cad = std::make_unique<FakeCad>(start.arguments);
        started << cad.get();
        return cad;
    }
    bool openWithDefaultHandler(const QString&) override { return true; }

    QList<FakeCad*> started;
};

class TrackedRunWatchTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        env.programDir = dir.path();
        const QString exe = dir.filePath(QStringLiteral("acad"));
        writeBytes(exe, {});
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        inputs.settings = Settings::defaults(HostDefaults{});
        inputs.settings.setText(Key::OutputNorm, dir.filePath(QStringLiteral("kestrune.scr")));
        inputs.settings.setText(Key::AutoCADEXE, exe);
        inputs.settings.setNumber(Key::VerifyFiles, 0);
        for (int n = 1; n <= 6; ++n)
            inputs.drawings << QStringLiteral("/dwg/A-%1.dwg").arg(100 + n);
        inputs.userScript = QStringLiteral("_AUDIT\r\n_Y");
    }

    // As the tests use them, the three rules are the seconds without progress before a program is
    // stopped (0 for none), whether to go on after a stop, and how many restarts are allowed.
    std::unique_ptr<TrackedRunWatch> watch(WatchRules rules) {
        auto w = std::make_unique<TrackedRunWatch>(inputs, ActionServices{env, user, clock, boxes, starter}, face,
                                                   rules, PathStyle::Posix);
        // endedSignals counts ended, so a test can check it fires once and not before the last
        // program is gone.
        QObject::connect(w.get(), &TrackedRunWatch::ended, [this] { ++endedSignals; });
        return w;
    }
    // Only the fake clock moves; the watch sees the time pass at its next poll().
    void later(int seconds) { clock.set(clock.now().addSecs(seconds)); }
    // Appends progress lines "NUMBER STAGE" (numbers of that run) to the progress file of
    // `session` of the run in `folder`.
    static void progress(const QString& folder, const QStringList& lines, int session = 1, int sessions = 1) {
        const std::optional<RunList> list = readRunList(folder);
        ASSERT_TRUE(list);
        QFile file(progressFilePath(folder, session, sessions));
        ASSERT_TRUE(file.open(QIODevice::Append));
        for (const QString& line : lines) {
            const QStringList f = line.split(u' ');
            file.write((list->run + u',' + f.at(0) + u',' + f.at(1) + u',' + list->drawings.at(f.at(0).toInt() - 1).cad +
                        QStringLiteral("\r\n"))
                           .toUtf8());
        }
    }
    static QString name(const QString& folder) { return QFileInfo(folder).fileName(); }
    // The stage of every watched drawing in the first run's numbering, for comparing with the W, O
    // and S lists below.
    QList<DrawingStage> stages(const TrackedRunWatch& w) const {
        QList<DrawingStage> out;
        for (const WatchedDrawing& d : w.drawings())
            out << d.stage;
        return out;
    }

    QTemporaryDir dir;
    ActionInputs inputs;
    AppEnvironment env{QString(), QStringLiteral("ann"), PathStyle::Posix, {}};
    FakeUserInfo user{QStringLiteral("ann"), QStringLiteral("CADPC")};
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(22, 35, 0))};
    FakeMessageBoxes boxes;
    FakeCadStarter starter;
    RecordingFace face;
    int endedSignals = 0;
    static constexpr DrawingStage W = DrawingStage::Waiting, O = DrawingStage::Opened, S = DrawingStage::Saved;
};

// Rules {10, false, 0}: a 10 s time-out, no going on. The only line comes at 5 s, so at 14 s
// nothing is asked, at 15 s the program is asked to terminate, and it is killed only once the kill
// delay has fully passed.
TEST_F(TrackedRunWatchTest, NoProgressForTheTimeOutEndsTheProgramThenKillsItAfterTheDelay) {
    auto w = watch({10, false, 0});
    ASSERT_TRUE(w->start().done());
    ASSERT_EQ(starter.started.size(), 1);
    // The FakeCad ignores terminate, since obeys is false, so only the kill ends it.
    FakeCad& cad = *starter.started.first();
    later(5);
    progress(w->runFolder(), {QStringLiteral("1 opened")});
    w->poll();
    later(9); // 9 s after its last line
    w->poll();
    EXPECT_TRUE(cad.asked.isEmpty());
    later(1);
    w->poll();
    EXPECT_EQ(cad.asked, QStringList{QStringLiteral("terminate")});
    later(TrackedRunWatch::kKillDelaySeconds - 1);
    w->poll();
    EXPECT_EQ(cad.asked, QStringList{QStringLiteral("terminate")}) << "it still has time to go";
    later(1);
    w->poll(); // killed: it is gone
    EXPECT_EQ(cad.asked, (QStringList{QStringLiteral("terminate"), QStringLiteral("kill")}));
    // The kill ends the fake at once, but the watch still reports running until its next poll sees
    // the end.
    EXPECT_TRUE(w->running());
    w->poll();
    EXPECT_FALSE(w->running());
    EXPECT_EQ(endedSignals, 1);
    ASSERT_EQ(w->stops().size(), 1);
    EXPECT_EQ(w->stops().first().number, 1);
    EXPECT_EQ(w->stops().first().cause, StopCause::TimedOut);
    EXPECT_FALSE(w->stops().first().restarted);
    // The stop is recorded with the clock of the poll that saw the program end, after the kill
    // delay, not the time terminate was asked.
    EXPECT_EQ(readBytes(w->runFolder() + QStringLiteral("/stops.txt")),
              QByteArray("kestrune stops 1\nstop\t1\t1\ttimed out\t2026-12-13T22:35:20\n"));
    EXPECT_EQ(stages(*w), (QList<DrawingStage>{O, W, W, W, W, W}));
}

// A drawing it opened after the one it stopped on (a save that failed, a script that went on)
// is never offered again: the restart takes what lies after everything it opened.
TEST_F(TrackedRunWatchTest, GoingOnStartsTheDrawingsAfterAllItOpenedAndFollowsThemInTheFirstNumbering) {
    // Rules {0, true, 5}: no time-out, going on, up to five restarts. Drawings 1 and 3 are saved
    // and 2 and 4 only opened when the program ends with status 1.
    auto w = watch({0, true, 5});
    QList<int> changed;
    QObject::connect(w.get(), &TrackedRunWatch::drawingChanged, [&](int n) { changed << n; });
    ASSERT_TRUE(w->start().done());
    progress(w->runFolder(),
             {QStringLiteral("1 opened"), QStringLiteral("1 saved"), QStringLiteral("2 opened"),
              QStringLiteral("3 opened"), QStringLiteral("3 saved"), QStringLiteral("4 opened")});
    w->poll();
    // drawingChanged fires once per line, so drawings opened and saved in one poll are named
    // twice.
    EXPECT_EQ(changed, (QList<int>{1, 1, 2, 3, 3, 4}));
    starter.started.at(0)->end(1);
    later(1);
    w->poll();
    ASSERT_EQ(starter.started.size(), 2);
    ASSERT_EQ(w->runFolders().size(), 2);
    const QString restart = w->runFolders().at(1);
    const std::optional<RunList> list = readRunList(restart);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->drawings.size(), 2);
    // Everything through drawing 4 was opened, so the restart gets only A-105 and A-106, though
    // the stop was counted on drawing 2.
    EXPECT_EQ(list->drawings.at(0).local, QStringLiteral("/dwg/A-105.dwg"));
    EXPECT_EQ(list->drawings.at(1).local, QStringLiteral("/dwg/A-106.dwg"));
    ASSERT_EQ(w->stops().size(), 1);
    EXPECT_EQ(w->stops().first().number, 2);
    EXPECT_EQ(w->stops().first().cause, StopCause::Ended);
    EXPECT_TRUE(w->stops().first().restarted);
    EXPECT_TRUE(w->running());
    EXPECT_EQ(endedSignals, 0);

    later(1);
    // The restart's own lines are numbered from 1 in its list, yet they land on drawings 5 and 6
    // of the first run.
    progress(restart, {QStringLiteral("1 opened"), QStringLiteral("1 saved"), QStringLiteral("2 opened"),
                       QStringLiteral("2 saved")});
    starter.started.at(1)->end(0);
    w->poll();
    EXPECT_EQ(stages(*w), (QList<DrawingStage>{S, O, S, O, S, S}));
    // Kept as lines came, across the restart: what the progress window shows.
    const StageCounts counts = w->counts();
    // Four saved (1, 3, 5, 6), two opened and never saved (2, 4), none waiting; notSaved names the
    // two opened ones.
    EXPECT_EQ((QList<int>{counts.saved, counts.opened, counts.waiting}), (QList<int>{4, 2, 0}));
    EXPECT_EQ(w->notSaved(), (QStringList{QStringLiteral("/dwg/A-102.dwg"), QStringLiteral("/dwg/A-104.dwg")}));
    EXPECT_EQ(w->stops().size(), 1) << "a restart that saved all it was given did not stop";
    EXPECT_FALSE(w->running());
    EXPECT_EQ(endedSignals, 1);
    EXPECT_EQ(readBytes(w->runFolder() + QStringLiteral("/stops.txt")),
              "kestrune stops 1\nstop\t2\t1\tended\t2026-12-13T22:35:01\nrestart\t5\t2\t" + name(restart).toUtf8() +
                  "\t2026-12-13T22:35:01\n");
    // Read back from the folders, the run and its restart are one story.
    const std::optional<WatchedRunReading> read = readWatchedRun(w->runFolder());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->run.fault.isEmpty()) << read->run.fault.toStdString();
    EXPECT_EQ(read->run.stages, stages(*w));
    EXPECT_EQ(restartFoldersIn(dir.filePath(QStringLiteral("DATA/runs"))), QStringList{name(restart)});
}

// Each row ends the first program after drawing 1 opened and checks that nothing is started again:
// restart limit 0, going on off, or cancel.
TEST_F(TrackedRunWatchTest, NoRestartPastTheLimitOnCancelOrWithoutGoingOn) {
    const struct {
        const char* what;
        WatchRules rules;
        bool cancel;
        StopCause cause;
    } rows[] = {
        {"limit 0", {0, true, 0}, false, StopCause::Ended},
        {"go on off", {0, false, 5}, false, StopCause::Ended},
        {"cancelled", {0, true, 5}, true, StopCause::Cancelled},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        starter.started.clear();
        auto w = watch(row.rules);
        ASSERT_TRUE(w->start().done());
        progress(w->runFolder(), {QStringLiteral("1 opened")});
        w->poll();
        FakeCad& cad = *starter.started.first();
        // obeys lets cancel end the program through terminate, as a real program that quits would.
        cad.obeys = true;
        if (row.cancel)
            w->cancel();
        else
            cad.end(1);
        w->poll();
        EXPECT_EQ(starter.started.size(), 1);
        ASSERT_EQ(w->stops().size(), 1);
        EXPECT_EQ(w->stops().first().cause, row.cause);
        // All six count as not saved: drawing 1 was only opened and the rest never began.
        EXPECT_EQ(w->notSaved().size(), 6);
        EXPECT_FALSE(w->running());
        // The clock moves on so the next row's run is named from a later second.
        later(1);
    }
}

// A program that ends well without a single progress line is not the CAD program playing the
// script (a launcher that hands it on, a program without AutoLISP): the watch says it cannot
// follow it and starts nothing more. One that fails before its first line crashed on drawing 1.
TEST_F(TrackedRunWatchTest, AProgramEndingWellWithoutProgressCannotBeWatchedAndNothingGoesOn) {
    // Rows: status 0 with no lines is taken as a program that cannot be watched, while status 1 or
    // no status before any line is a stop on drawing 1 followed by a restart.
    const struct {
        const char* what;
        std::optional<int> status;
        bool unwatchable;
    } rows[] = {
        {"status 0", 0, true},
        {"status 1", 1, false},
        {"a signal", std::nullopt, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        starter.started.clear();
        auto w = watch({0, true, 5});
        ASSERT_TRUE(w->start().done());
        starter.started.first()->end(row.status);
        w->poll();
        if (row.unwatchable) {
            EXPECT_TRUE(w->fault().contains(QStringLiteral("cannot be watched from here"))) << w->fault().toStdString();
            EXPECT_TRUE(w->stops().isEmpty());
            EXPECT_EQ(starter.started.size(), 1);
        } else {
            EXPECT_TRUE(w->fault().isEmpty()) << w->fault().toStdString();
            ASSERT_EQ(w->stops().size(), 1);
            EXPECT_EQ(w->stops().first().number, 1);
            EXPECT_EQ(starter.started.size(), 2);
        }
        later(1);
    }
}

// Each session is its own CAD program: a stop in one goes on with that session's drawings only.
TEST_F(TrackedRunWatchTest, SessionsStopAndGoOnEachOnTheirOwn) {
    // Two sessions split the six drawings: drawings 1 to 3 go to session 1 and 4 to 6 to session
    // 2.
    inputs.settings.setNumber(Key::Sessions, 2);
    auto w = watch({0, true, 5});
    ASSERT_TRUE(w->start().done());
    ASSERT_EQ(starter.started.size(), 2);
    later(10);
    progress(w->runFolder(), {QStringLiteral("1 opened"), QStringLiteral("1 saved"), QStringLiteral("2 opened")}, 1, 2);
    progress(w->runFolder(), {QStringLiteral("4 opened"), QStringLiteral("4 saved")}, 2, 2);
    w->poll();
    QList<WatchedSession> sessions = w->sessions();
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_EQ(sessions.at(0).saved, 1);
    EXPECT_EQ(sessions.at(0).total, 3);
    // Ten seconds have passed with one of three saved: 10 000 ms per drawing, so the two left are
    // expected to take 20 000 ms.
    EXPECT_EQ(sessions.at(0).elapsedMs, 10000);
    EXPECT_EQ(sessions.at(0).remainingMs, std::optional<qint64>(20000));
    // Session 1 ends with drawing 2 open, so its restart gets only A-103; session 2 is left
    // running and is not restarted.
    starter.started.at(0)->end(1);
    w->poll();
    ASSERT_EQ(starter.started.size(), 3);
    const std::optional<RunList> list = readRunList(w->runFolders().at(1));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->drawings.size(), 1);
    EXPECT_EQ(list->drawings.first().local, QStringLiteral("/dwg/A-103.dwg"));
    sessions = w->sessions();
    EXPECT_TRUE(sessions.at(0).running);
    EXPECT_TRUE(sessions.at(1).running);
    EXPECT_EQ(w->stops().first().session, 1);
}

// A line cut at a poll is read once it is whole; a line of another run is a fault, shown once,
// and nothing goes on after it.
TEST_F(TrackedRunWatchTest, ATornLineWaitsForItsEndAndAForeignLineIsAFaultWithoutRestart) {
    // Rules {0, true, 5}, so only the foreign line keeps the run from going on after the program
    // ends.
    auto w = watch({0, true, 5});
    QStringList faults;
    QObject::connect(w.get(), &TrackedRunWatch::faultFound, [&](const QString& f) { faults << f; });
    QList<int> lines;
    QObject::connect(w.get(), &TrackedRunWatch::progressLine, [&](int n, DrawingStage) { lines << n; });
    ASSERT_TRUE(w->start().done());
    const QString file = progressFilePath(w->runFolder(), 1, 1);
    const QByteArray line = (name(w->runFolder()) + QStringLiteral(",1,opened,/dwg/A-101.dwg\r\n")).toUtf8();
    // Ten bytes cut the line before its CRLF, so the poll must not yet report drawing 1.
    writeBytes(file, line.left(10));
    w->poll();
    EXPECT_TRUE(lines.isEmpty());
    // The file is written again whole with the first line complete and a line of another run after
    // it; two polls report drawing 1 once and the fault once.
    writeBytes(file, line + "20000101-000000,2,opened,/dwg/A-102.dwg\r\n");
    w->poll();
    w->poll();
    EXPECT_EQ(lines, QList<int>{1});
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults.first().contains(QStringLiteral("line 2: written by the run 20000101-000000")))
        << faults.first().toStdString();
    EXPECT_EQ(w->fault(), faults.first());
    // After the fault, an end with status 1 starts nothing more, though going on is allowed.
    starter.started.first()->end(1);
    w->poll();
    EXPECT_EQ(starter.started.size(), 1);
    EXPECT_FALSE(w->running());
}

// Rules {0, false, 0}: nothing goes on by itself, so only skipAndContinue can start the rest of
// session 1.
TEST_F(TrackedRunWatchTest, SkipAndContinueGoesOnOnceAfterTheSessionStopped) {
    auto w = watch({0, false, 0});
    ASSERT_TRUE(w->start().done());
    progress(w->runFolder(), {QStringLiteral("1 opened"), QStringLiteral("1 saved"), QStringLiteral("2 opened")});
    w->poll();
    // A running session cannot be skipped; there is only one session, so session 2 is refused too.
    EXPECT_EQ(w->skipAndContinue(1).status, ActionStatus::NotPlanned) << "still running";
    starter.started.first()->end(1);
    w->poll();
    EXPECT_EQ(w->skipAndContinue(2).status, ActionStatus::NotPlanned) << "no such session stopped";
    EXPECT_TRUE(w->skipAndContinue(1).done());
    ASSERT_EQ(starter.started.size(), 2);
    EXPECT_TRUE(w->stops().first().restarted);
    // Drawing 2 was the last one opened, so the new program gets drawings 3 to 6.
    EXPECT_EQ(readRunList(w->runFolders().at(1))->drawings.size(), 4);
    // A session that has been continued once is not continued again, and no third program is
    // started.
    EXPECT_EQ(w->skipAndContinue(1).status, ActionStatus::NotPlanned) << "started already";
    EXPECT_EQ(starter.started.size(), 2);
}

} // namespace
