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
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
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
        h.put(QStringLiteral("Console"), QStringLiteral("ConsoleEXE"), fakeAcadProgram());
        h.put(QStringLiteral("Console"), QStringLiteral("ConsoleJobs"), QStringLiteral("2"));
        h.put(QStringLiteral("Console"), QStringLiteral("ConsoleTimeout"), QStringLiteral("2"));
        qunsetenv("KESTRUNE_FAKE_ACAD_RECORD");
    }
    void queue(const QStringList& names) {
        QStringList drawings;
        for (const QString& name : names)
            drawings << h.drawingsDir() + u'/' + name;
        const WorkingStateFiles files = WorkingStateFiles::of(h.services.env);
        writeBytes(files.queue, queueFileBytes(drawings));
        writeBytes(files.script, "_AUDIT\r\n_Y\r\n");
    }
    frmRunMonitor* startFromMenu() {
        main = h.start();
        EXPECT_NE(main, nullptr);
        h.boxes.clear();
        main->findChild<QAction*>(QStringLiteral("mnuRunInConsole"))->trigger();
        return h.controller->runMonitor();
    }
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
};

TEST_F(RunMonitorTest, MenuItemRunsTheQueueAndTheButtonsFollowTheRun) {
    queue({QStringLiteral("a.dwg"), QStringLiteral("b fail.dwg"), QStringLiteral("c hang.dwg"),
           QStringLiteral("d.dwg")});
    frmRunMonitor* w = startFromMenu();
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(h.boxes.shown().isEmpty());
    ConsoleRun* run = w->run();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(w->model()->rowCount(), 4);
    EXPECT_TRUE(button(w, "cmdCancel")->isEnabled());
    EXPECT_FALSE(button(w, "cmdRerunFailed")->isEnabled());
    EXPECT_FALSE(button(w, "cmdQueueFailed")->isEnabled());

    ASSERT_TRUE(waitForEnd(run));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->summaryText(),
              QStringLiteral("4 drawings: 2 done, 1 failed, 1 timed out, 0 cancelled, 0 running, 0 waiting"));
    EXPECT_EQ(w->remainingText(), QStringLiteral("Finished"));
    EXPECT_EQ(control<QProgressBar>(w, "prgRun")->value(), 4);
    EXPECT_FALSE(button(w, "cmdCancel")->isEnabled());
    EXPECT_TRUE(button(w, "cmdRerunFailed")->isEnabled());
    EXPECT_TRUE(QFileInfo::exists(run->reportPath()));
    const QModelIndex status = w->model()->index(1, ConsoleRunModel::Status);
    EXPECT_EQ(status.data().toString(), QStringLiteral("failed"));
    EXPECT_EQ(w->model()->index(1, ConsoleRunModel::ExitStatus).data().toString(), QStringLiteral("3"));
    EXPECT_EQ(w->model()->index(2, ConsoleRunModel::Status).data().toString(), QStringLiteral("timed out"));

    // "Open Log" hands the selected drawing's log to the desktop.
    auto* table = control<QTreeView>(w, "tvwDrawings");
    table->setCurrentIndex(status);
    ASSERT_TRUE(button(w, "cmdOpenLog")->isEnabled());
    button(w, "cmdOpenLog")->click();
    EXPECT_EQ(h.starter.opened(), QStringList{run->jobs().at(1).log});

    // "Queue Failed" makes the failed and timed-out drawings the queue.
    button(w, "cmdQueueFailed")->click();
    EXPECT_EQ(h.controller->queue().Entries(), (QStringList{h.drawingsDir() + QStringLiteral("/b fail.dwg"),
                                                    h.drawingsDir() + QStringLiteral("/c hang.dwg")}));

    // "Rerun Failed" runs those two again; the done ones stay done.
    button(w, "cmdRerunFailed")->click();
    EXPECT_TRUE(run->isRunning());
    EXPECT_EQ(run->count(ConsoleOutcome::Done), 2);
    EXPECT_TRUE(button(w, "cmdCancel")->isEnabled());
    ASSERT_TRUE(waitForEnd(run));
    EXPECT_EQ(run->count(ConsoleOutcome::Failed), 1);
    EXPECT_EQ(run->count(ConsoleOutcome::TimedOut), 1);
}

TEST_F(RunMonitorTest, CancelAndClosingWhileRunning) {
    queue({QStringLiteral("a hang.dwg"), QStringLiteral("b hang.dwg"), QStringLiteral("c.dwg")});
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

    button(w, "cmdCancel")->click();
    ASSERT_TRUE(waitForEnd(run));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->summaryText(),
              QStringLiteral("3 drawings: 0 done, 0 failed, 0 timed out, 2 cancelled, 0 running, 1 waiting"));
    EXPECT_EQ(w->remainingText(), QStringLiteral("Stopped"));
    EXPECT_FALSE(button(w, "cmdRerunFailed")->isEnabled()) << "cancelled drawings are no failures";
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(h.boxes.shown().size(), 1);
}

TEST_F(RunMonitorTest, RefusalsAreShownAndNoWindowOpens) {
    h.put(QStringLiteral("Console"), QStringLiteral("ConsoleEXE"), QString());
    queue({QStringLiteral("a.dwg")});
    frmRunMonitor* w = startFromMenu();
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(h.boxes.shown().size(), 1);
    EXPECT_EQ(h.boxes.shown()[0].title, QStringLiteral("Kestrune Alert"));
    EXPECT_EQ(h.boxes.shown()[0].text, QStringLiteral("No console program is set (Console, ConsoleEXE)."));
    EXPECT_EQ(w->run(), nullptr);
}

} // namespace
