// The run monitor over a started main window, with the stand-in CAD program as the console.
#include "script/widgets/frmRunMonitor.h"

#include "app/frmMain.h"
#include "app/widgets/MainWindowHarness.h"
#include "settings/WorkingState.h"
#include "gui/FormBuilder.h"
#include "queue/DrawingQueue.h"
#include "script/ConsoleRun.h"
#include "script/ConsoleRunModel.h"
#include "support/QtPrinters.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace kestrune;
using namespace kestrune::test;
using namespace std::chrono_literals;

namespace {

class RunMonitorTest : public testing::Test {
  protected:
    void SetUp() override {
        h.put(QStringLiteral("Startup"), QStringLiteral("TipsShow"), QStringLiteral("0"));
        // Two jobs at once and a two-second time-out; the outcomes counted in the first test rely
        // on both.
        h.put(QStringLiteral("Console"), QStringLiteral("ConsoleEXE"), fakeAcadProgram());
        h.put(QStringLiteral("Console"), QStringLiteral("ConsoleJobs"), QStringLiteral("2"));
        h.put(QStringLiteral("Console"), QStringLiteral("ConsoleTimeout"), QStringLiteral("2"));
        // Unset so no value for the CAD program's record variable comes in from the environment.
        qunsetenv("KESTRUNE_FAKE_ACAD_RECORD");
    }
    // Writes the queue and script files in the working-state folder; it must run before
    // startFromMenu(), which starts the main window on them. The tests expect names holding "fail"
    // to fail and "hang" to keep running.
    void queue(const QStringList& names) {
        QStringList drawings;
        for (const QString& name : names)
            drawings << h.drawingsDir() + u'/' + name;
        const WorkingStateFiles files = WorkingStateFiles::of(h.services.env);
        writeBytes(files.queue, queueFileBytes(drawings));
        writeBytes(files.script, "_AUDIT\r\n_Y\r\n");
    }
    // The menu item opens the monitor and starts nothing; "Start Run" starts the run after its
    // question, whose boxes are kept in `asked`.
    frmRunMonitor* startFromMenu() {
        main = h.start();
        EXPECT_NE(main, nullptr);
        h.boxes.clear();
        main->findChild<QAction*>(QStringLiteral("mnuRunInConsole"))->trigger();
        frmRunMonitor* w = h.controller->runMonitor();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->run(), nullptr);
        EXPECT_TRUE(h.starter.watchedStarts().isEmpty());
        button(w, "cmdStartRun")->click();
        // The question's boxes are kept before clearing, so later checks of h.boxes see only what
        // follows.
        asked = h.boxes.shown();
        h.boxes.clear();
        return w;
    }
    // Returns true at once if the run has ended; otherwise a local loop runs until finished quits
    // it with 0 or the 60 s single shot exits it with 1, so a stuck run fails the test instead of
    // hanging it.
    static bool waitForEnd(ConsoleRun* run) {
        if (!run->isRunning())
            return true;
        QEventLoop loop;
        QObject::connect(run, &ConsoleRun::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60s, &loop, [&loop] { loop.exit(1); });
        return loop.exec() == 0;
    }
    static QPushButton* button(QWidget* w, const char* name) { return control<QPushButton>(w, name); }

    MainWindowHarness h;
    frmMain* main = nullptr;
    QList<MessageBoxRequest> asked;
};

TEST_F(RunMonitorTest, MenuItemRunsTheQueueAndTheButtonsFollowTheRun) {
    queue({QStringLiteral("a.dwg"), QStringLiteral("b fail.dwg"), QStringLiteral("c hang.dwg"),
           QStringLiteral("d.dwg")});
    frmRunMonitor* w = startFromMenu();
    ASSERT_TRUE(w->isVisible());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("Run 4 drawings in the console now?"));
    ConsoleRun* run = w->run();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(w->model()->rowCount(), 4);
    EXPECT_TRUE(button(w, "cmdCancel")->isEnabled());
    EXPECT_FALSE(button(w, "cmdRerunFailed")->isEnabled());
    EXPECT_FALSE(button(w, "cmdQueueFailed")->isEnabled());

    ASSERT_TRUE(waitForEnd(run));
    // Lets queued updates reach the window before its texts are read.
    QCoreApplication::processEvents();
    // Of four drawings a.dwg and d.dwg are done, b fail.dwg fails with exit status 3 and c
    // hang.dwg passes the two-second time-out.
    EXPECT_EQ(w->summaryText(),
              QStringLiteral("4 drawings: 2 done, 1 failed, 1 timed out, 0 cancelled, 0 running, 0 waiting"));
    EXPECT_EQ(w->remainingText(), QStringLiteral("Finished"));
    // The bar reaches 4 because every drawing has an outcome.
    EXPECT_EQ(control<QProgressBar>(w, "prgRun")->value(), 4);
    EXPECT_FALSE(button(w, "cmdCancel")->isEnabled());
    EXPECT_TRUE(button(w, "cmdRerunFailed")->isEnabled());
    EXPECT_TRUE(QFileInfo::exists(run->reportPath()));
    // Row 1 is b fail.dwg; its index is kept to select it for Open Log.
    const QModelIndex status = w->model()->index(1, ConsoleRunModel::Status);
    EXPECT_EQ(status.data().toString(), QStringLiteral("failed"));
    EXPECT_EQ(w->model()->index(1, ConsoleRunModel::ExitStatus).data().toString(), QStringLiteral("3"));
    EXPECT_EQ(w->model()->index(2, ConsoleRunModel::Status).data().toString(), QStringLiteral("timed out"));

    // "Open Log" opens the selected drawing's log in the configured text editor, never
    // through the desktop's handler, which may know no ".log".
    auto* table = control<QTreeView>(w, "tvwDrawings");
    table->setCurrentIndex(status);
    ASSERT_TRUE(button(w, "cmdOpenLog")->isEnabled());
    h.starter.clear();
    button(w, "cmdOpenLog")->click();
    // An empty opened() shows nothing was handed to the desktop; the one start carries the
    // drawing's log path among its arguments.
    EXPECT_EQ(h.starter.opened(), QStringList());
    ASSERT_EQ(h.starter.starts().size(), 1);
    EXPECT_TRUE(h.starter.starts()[0].arguments.contains(run->jobs().at(1).log)) << h.starter.starts()[0].arguments.join(u' ').toStdString();

    // "Queue Failed" makes the failed and timed-out drawings the queue.
    button(w, "cmdQueueFailed")->click();
    EXPECT_EQ(h.controller->queue().Entries(), (QStringList{h.drawingsDir() + QStringLiteral("/b fail.dwg"),
                                                    h.drawingsDir() + QStringLiteral("/c hang.dwg")}));

    // "Rerun Failed" runs those two again; the done ones stay done.
    button(w, "cmdRerunFailed")->click();
    // Right after the click the two done drawings keep their outcome while the other two run
    // again.
    EXPECT_TRUE(run->isRunning());
    EXPECT_EQ(run->count(ConsoleOutcome::Done), 2);
    EXPECT_TRUE(button(w, "cmdCancel")->isEnabled());
    ASSERT_TRUE(waitForEnd(run));
    // The same two drawings fail and time out again.
    EXPECT_EQ(run->count(ConsoleOutcome::Failed), 1);
    EXPECT_EQ(run->count(ConsoleOutcome::TimedOut), 1);
}

TEST_F(RunMonitorTest, CancelAndClosingWhileRunning) {
    queue({QStringLiteral("a hang.dwg"), QStringLiteral("b hang.dwg"), QStringLiteral("c.dwg")});
    // With ConsoleTimeout 0 the test expects no time-out; with two jobs at once both slots stay
    // taken by the hang drawings and c.dwg waits.
    h.put(QStringLiteral("Console"), QStringLiteral("ConsoleTimeout"), QStringLiteral("0"));
    frmRunMonitor* w = startFromMenu();
    ConsoleRun* run = w->run();
    ASSERT_NE(run, nullptr);

    // Closing asks first; No keeps the window and the run.
    h.boxes.queueAnswer(MsgAnswer::No);
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(run->isRunning());
    ASSERT_EQ(h.boxes.shown().size(), 1);
    EXPECT_EQ(
        h.boxes.shown()[0].text,
        QStringLiteral("Drawings are still running in the console.\r\nCancel them and close the window?"));

    // Escape is the close box: it asks too, and No keeps the run.
    h.boxes.queueAnswer(MsgAnswer::No);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(run->isRunning());
    EXPECT_EQ(h.boxes.shown().size(), 2);

    // Cancel leaves the two running drawings cancelled and c.dwg waiting: 2 cancelled, 1 waiting.
    button(w, "cmdCancel")->click();
    ASSERT_TRUE(waitForEnd(run));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->summaryText(),
              QStringLiteral("3 drawings: 0 done, 0 failed, 0 timed out, 2 cancelled, 0 running, 1 waiting"));
    EXPECT_EQ(w->remainingText(), QStringLiteral("Stopped"));
    EXPECT_FALSE(button(w, "cmdRerunFailed")->isEnabled()) << "cancelled drawings are no failures";
    // With the run stopped, closing asks nothing: the box count stays at 2.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(h.boxes.shown().size(), 2);
}

TEST_F(RunMonitorTest, RefusalsAreShownAndNothingStarts) {
    // A blank ConsoleEXE makes Start Run refuse with an alert and start no run.
    h.put(QStringLiteral("Console"), QStringLiteral("ConsoleEXE"), QString());
    queue({QStringLiteral("a.dwg")});
    frmRunMonitor* w = startFromMenu();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, QStringLiteral("Kestrune Alert"));
    EXPECT_EQ(asked[0].text, QStringLiteral("No console program is set (Console, ConsoleEXE)."));
    EXPECT_EQ(w->run(), nullptr);
    EXPECT_TRUE(h.starter.watchedStarts().isEmpty());
}

// Opening the window again shows the finished run as it ended; only "Start Run" runs the
// queue again, and a No to its question leaves no run and no run folder behind.
TEST_F(RunMonitorTest, OpeningShowsTheLastRunAndOnlyStartRunStartsOne) {
    queue({QStringLiteral("a.dwg")});
    frmRunMonitor* w = startFromMenu();
    ConsoleRun* run = w->run();
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(waitForEnd(run));
    // started is the baseline for the checks after reopening and after the No.
    const qsizetype started = h.starter.watchedStarts().size();
    EXPECT_EQ(started, 1);
    w->close();

    main->findChild<QAction*>(QStringLiteral("mnuRunInConsole"))->trigger();
    EXPECT_TRUE(w->isVisible());
    // Reopening shows the same finished run object and asks nothing.
    EXPECT_EQ(w->run(), run);
    EXPECT_EQ(h.starter.watchedStarts().size(), started);
    EXPECT_TRUE(h.boxes.shown().isEmpty());
    EXPECT_TRUE(button(w, "cmdStartRun")->isEnabled());

    const QString runs = h.services.env.dataDir() + QStringLiteral("runs");
    // Run folders are counted before the question so the No can be shown to create none.
    const qsizetype folders = QDir(runs).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    h.boxes.queueAnswer(MsgAnswer::No);
    button(w, "cmdStartRun")->click();
    ASSERT_EQ(h.boxes.shown().size(), 1);
    EXPECT_EQ(h.boxes.shown()[0].text, QStringLiteral("Run 1 drawing in the console now?"));
    EXPECT_EQ(w->run(), run);
    EXPECT_EQ(h.starter.watchedStarts().size(), started);
    EXPECT_EQ(QDir(runs).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), folders);
}

} // namespace
