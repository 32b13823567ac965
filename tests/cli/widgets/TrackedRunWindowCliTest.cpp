// A tracked Create && RUN from the main window, followed in its progress window, against the
// stand-in CAD program playing the compiled script and stopping where told.
#include "actions/TrackedRunModel.h"
#include "actions/TrackedRunWatch.h"
#include "app/MainController.h"
#include "app/frmMain.h"
#include "cli/TrackedRunCliFixture.h"
#include "gui/FormBuilder.h"
#include "platform/Clock.h"
#include "platform/UserInfo.h"
#include "platform/QtProgramStarter.h"
#include "script/widgets/frmTrackedRunMonitor.h"
#include "settings/AppServices.h"
#include "settings/WorkingState.h"
#include "support/FakeClipboard.h"
#include "support/FakeMessageBoxes.h"
#include "support/QtPrinters.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QThread>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class TrackedRunWindowTest : public TrackedRunCliFixture {
  protected:
    void SetUp() override {
        TrackedRunCliFixture::SetUp();
        set("Startup", "TrackProgress", QStringLiteral("1"));
        // Nothing modal after the click: the tip, the completion window and the editor.
        for (const char* key : {"TipsShow", "ShowSCRComplete", "AutoLaunchEditor"})
            set("Startup", key, QStringLiteral("0"));
    }
    void TearDown() override {
        controller.reset();
        TrackedRunCliFixture::TearDown();
    }

    frmMain* startWindow() {
        controller = std::make_unique<MainController>(services);
        if (!controller->start())
            return nullptr;
        return controller->mainWindow();
    }
    // Until the watch has seen its CAD programs end (the window's own timer reads the files).
    bool waitForEnd(frmTrackedRunMonitor* monitor) {
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            if (monitor->watch() && !monitor->watch()->running())
                return true;
            QThread::msleep(20);
        }
        return false;
    }
    static QString text(const QWidget* window, const char* name) { return control<QLabel>(window, name)->text(); }

    IniSettingsStore store = cli.store();
    FakeMessageBoxes boxes;
    SystemClock clock;
    SystemUserInfo user;
    QtProgramStarter starter;
    FakeClipboard clipboard;
    AppServices services{store, boxes, clock, cli.env(), user, starter, clipboard};
    std::unique_ptr<MainController> controller;
};

TEST_F(TrackedRunWindowTest, AStopAt57IsShownAndSkipAndContinueRunsTheRestOnce) {
    queue(200);
    qputenv("KESTRUNE_FAKE_ACAD_STOP_AT", "57");
    frmMain* window = startWindow();
    ASSERT_NE(window, nullptr);
    control<QPushButton>(window, "cmdCreateAndRun")->click();
    frmTrackedRunMonitor* monitor = controller->trackedRunMonitor();
    ASSERT_TRUE(monitor->isVisible());
    ASSERT_TRUE(waitForEnd(monitor));
    monitor->refresh();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().first().text.toStdString();

    EXPECT_EQ(text(monitor, "lblSummary"), QStringLiteral("200 drawings: 56 saved, 1 opened, 143 waiting, 1 stopped"));
    EXPECT_EQ(text(monitor, "lblStop"),
              QStringLiteral("Stopped on drawing 57 of session 1 (the CAD program ended): ") + drawings.at(56));
    EXPECT_EQ(text(monitor, "lblRemaining"), QStringLiteral("Stopped"));
    const TrackedRunModel* model = monitor->model();
    ASSERT_EQ(model->rowCount(), 200);
    const auto stage = [model](int number) {
        return model->data(model->index(number - 1, TrackedRunModel::Stage)).toString();
    };
    EXPECT_EQ(stage(56), QStringLiteral("saved"));
    EXPECT_EQ(stage(57), QStringLiteral("stopped (ended)"));
    EXPECT_EQ(stage(58), QStringLiteral("waiting"));
    EXPECT_EQ(model->data(model->index(56, TrackedRunModel::Drawing)).toString(), drawings.at(56));
    const QString session = control<QListWidget>(monitor, "lstSessions")->item(0)->text();
    EXPECT_TRUE(session.startsWith(QStringLiteral("Session 1: 56 of 200 saved, ")) &&
                session.endsWith(QStringLiteral(", stopped")))
        << session.toStdString();
    EXPECT_FALSE(control<QPushButton>(monitor, "cmdCancel")->isEnabled());
    EXPECT_EQ(opened(), drawings.mid(0, 57));

    // "Queue the Rest": the drawings not saved, 57 included, become the queue.
    control<QPushButton>(monitor, "cmdQueueRest")->click();
    EXPECT_EQ(controller->queue().Count(), 144);
    EXPECT_EQ(controller->queue().Entries().first(), drawings.at(56));

    // "Skip and Continue": 58 to 200 once each, under the same watch and numbers.
    qunsetenv("KESTRUNE_FAKE_ACAD_STOP_AT");
    QPushButton* skip = control<QPushButton>(monitor, "cmdSkipAndContinue");
    ASSERT_TRUE(skip->isEnabled());
    skip->click();
    ASSERT_TRUE(waitForEnd(monitor));
    monitor->refresh();
    EXPECT_EQ(text(monitor, "lblSummary"), QStringLiteral("200 drawings: 199 saved, 1 opened, 0 waiting, 1 stopped"));
    EXPECT_EQ(stage(57), QStringLiteral("stopped (ended)"));
    EXPECT_EQ(stage(200), QStringLiteral("saved"));
    EXPECT_EQ(opened(), drawings);
    EXPECT_FALSE(skip->isEnabled());
    EXPECT_EQ(monitor->watch()->notSaved(), QStringList{drawings.at(56)});
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().first().text.toStdString();
}

// Going on after a stop needs nobody: the restart's questions are answered as the night run
// answers them and written to its log, never shown. Here a drawing of the rest became locked
// by another user after the start; the attended run would have asked about it.
TEST_F(TrackedRunWindowTest, ARestartAfterAStopAsksNothingAndLeavesOutWhatWouldHaveNeededAnAnswer) {
    queue(6);
    set("Startup", "GoOnAfterStop", QStringLiteral("1"));
    qputenv("KESTRUNE_FAKE_ACAD_CRASH_ON", "D-003");
    frmMain* window = startWindow();
    ASSERT_NE(window, nullptr);
    control<QPushButton>(window, "cmdCreateAndRun")->click();
    QString lockFile = drawings.at(4);
    lockFile.replace(QStringLiteral(".dwg"), QStringLiteral(".dwl"));
    writeBytes(lockFile, "bob\r\n");
    frmTrackedRunMonitor* monitor = controller->trackedRunMonitor();
    ASSERT_TRUE(waitForEnd(monitor));
    monitor->refresh();

    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().first().text.toStdString();
    const TrackedRunModel* model = monitor->model();
    QStringList stages;
    for (int row = 0; row < model->rowCount(); ++row)
        stages << model->data(model->index(row, TrackedRunModel::Stage)).toString();
    EXPECT_EQ(stages, (QStringList{"saved", "saved", "stopped (ended)", "saved", "waiting", "saved"}));
    EXPECT_EQ(text(monitor, "lblStop"),
              QStringLiteral("Stopped on drawing 3 of session 1 (the CAD program ended), went on after it: ") +
                  drawings.at(2));
    EXPECT_EQ(opened(), (QStringList{drawings.at(0), drawings.at(1), drawings.at(2), drawings.at(3), drawings.at(5)}));
    const QString log = QString::fromUtf8(readBytes(cli.env().dataDir() + QStringLiteral("nightrun.log")));
    EXPECT_TRUE(log.contains(QStringLiteral("Left out, would open read-only: ") + drawings.at(4))) << log.toStdString();
    EXPECT_FALSE(control<QPushButton>(monitor, "cmdSkipAndContinue")->isEnabled());
}

// Closing the window only hides it; a second tracked run while the first goes on is refused
// with a box, and "Run Progress..." brings the window back.
TEST_F(TrackedRunWindowTest, ASecondTrackedRunWaitsForTheFirst) {
    queue(3);
    // The stand-in opens drawing 1 and ends: a hang is not needed to see the refusal, a
    // watch that has not polled yet still counts its CAD program as running.
    frmMain* window = startWindow();
    ASSERT_NE(window, nullptr);
    control<QPushButton>(window, "cmdCreateAndRun")->click();
    frmTrackedRunMonitor* monitor = controller->trackedRunMonitor();
    ASSERT_TRUE(monitor->watch() && monitor->watch()->running());
    // Escape hides it as the close box does; the run goes on.
    QTest::keyClick(monitor, Qt::Key_Escape);
    EXPECT_FALSE(monitor->isVisible());
    EXPECT_TRUE(monitor->watch()->running());
    control<QPushButton>(window, "cmdCreateAndRun")->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().text.startsWith(QStringLiteral("A tracked run is still going")));
    EXPECT_TRUE(monitor->isVisible());
    ASSERT_TRUE(waitForEnd(monitor));
    monitor->close();
    window->findChild<QAction*>(QStringLiteral("mnuRunProgress"))->trigger();
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_EQ(opened(), drawings);
}

} // namespace
