// The main window and kestrune-cli as two real processes over one store, queue and DATA
// folder: neither loses the other's queue entries, and neither runs the queue while the other
// runs it.
#include "app/frmMain.h"
#include "app/MainController.h"
#include "cli/CliSandbox.h"
#include "platform/QtProgramStarter.h"
#include "platform/StoreLock.h"
#include "script/ConsoleRun.h"
#include "script/widgets/frmRunMonitor.h"
#include "settings/AppServices.h"
#include "settings/WorkingState.h"
#include "support/FakeClipboard.h"
#include "support/FakeMessageBoxes.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSysInfo>
#include <QThread>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Members are built in declaration order: the store is read from the sandbox after `cli` exists,
// and `services` holds the members above it, so those must be declared first. SetUp's command runs
// write into the same store file the window later opens.
class SharedQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(cli.isValid());
        set("Startup", "TipsShow", QStringLiteral("0"));
        record = cli.tempPath(QStringLiteral("record"));
        // Set in this process before anything starts, so every program started afterwards inherits
        // it and records its starts under `record`.
        qputenv("KESTRUNE_FAKE_ACAD_RECORD", record.toLocal8Bit());
        set("Console", "ConsoleEXE", fakeAcadProgram());
        writeBytes(cli.files().script, "_AUDIT\r\n_Y\r\n");
    }
    void TearDown() override {
        // The controller and its window go first, while the record variable still points into the
        // sandbox; unsetting it afterwards keeps later tests from inheriting it.
        controller.reset();
        qunsetenv("KESTRUNE_FAKE_ACAD_RECORD");
    }

    // An ASSERT in a void helper returns only from the helper, so a failed setting marks the test
    // failed but does not stop the caller.
    void set(const char* section, const char* key, const QString& value) const {
        const CliRun r = cli.run({QStringLiteral("settings"), QStringLiteral("set"), QString::fromUtf8(section),
                                  QString::fromUtf8(key), value});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    }
    QString drawing(const QString& name) const { return cli.tempPath(QStringLiteral("DWG/") + name); }
    QStringList storedQueue() const {
        // Splitting on CR LF and skipping empty parts means a final line end adds no empty entry.
        return QString::fromUtf8(readBytes(cli.files().queue)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    /// The program as main() puts it together, over the sandbox's folder and store.
    frmMain* openWindow() {
        // Replaces any earlier controller; a failed start yields nullptr, which every test checks
        // before using the window.
        controller = std::make_unique<MainController>(services);
        if (!controller->start())
            return nullptr;
        return controller->mainWindow();
    }
    QStringList starts() const {
        return QString::fromUtf8(readBytes(record + QStringLiteral("/starts.txt"))).split(u'\n', Qt::SkipEmptyParts);
    }
    // Polls up to 400 times at 50 ms, about 20 seconds. `spinEvents` must be true when the run
    // belongs to this process's controller, whose progress needs the event loop; a run in another
    // process only needs sleeping.
    bool waitForStarts(int count, bool spinEvents) const {
        for (int i = 0; i < 400; ++i) {
            if (starts().size() >= count)
                return true;
            if (spinEvents)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            else
                QThread::msleep(50);
        }
        return false;
    }

    CliSandbox cli;
    QString record;
    IniSettingsStore store = cli.store();
    FakeMessageBoxes boxes;
    SystemClock clock;
    SystemUserInfo user;
    QtProgramStarter starter;
    FakeClipboard clipboard;
    AppServices services{store, boxes, clock, cli.env(), user, starter, clipboard};
    std::unique_ptr<MainController> controller;
};

TEST_F(SharedQueueTest, AnEntryTheCommandAddsWhileTheWindowIsOpenSurvivesTheWindowsSave) {
    writeBytes(cli.files().queue, queueFileBytes({drawing(QStringLiteral("a.dwg")), drawing(QStringLiteral("b.dwg"))}));
    frmMain* window = openWindow();
    ASSERT_NE(window, nullptr);
    // The window's own edits: one entry out, one in.
    window->replaceQueue({drawing(QStringLiteral("b.dwg")), drawing(QStringLiteral("w.dwg"))});

    // The command queues only drawings that exist.
    QDir().mkpath(QFileInfo(drawing(QStringLiteral("c.dwg"))).path());
    for (const char* name : {"c.dwg", "d.dwg"})
        writeBytes(drawing(QString::fromLatin1(name)), "AC1015");
    const CliRun added = cli.run({QStringLiteral("queue"), QStringLiteral("add"), drawing(QStringLiteral("c.dwg"))});
    ASSERT_EQ(added.exitCode, 0) << added.err.constData();
    // The save merges rather than overwrites: the window's two entries come first, and the entry
    // the command added after the window loaded stays at the end.
    controller->runMenuCommand(MenuCommand::SaveSettingsNow);
    EXPECT_EQ(storedQueue(), (QStringList{drawing(QStringLiteral("b.dwg")), drawing(QStringLiteral("w.dwg")),
                                          drawing(QStringLiteral("c.dwg"))}));
    // The window shows what it stored.
    EXPECT_EQ(controller->queue().Entries(), storedQueue());

    // Another command, then the window closes: its save keeps that one too, and the command's
    // removal of an entry the window did not touch stands.
    const CliRun cleared = cli.run({QStringLiteral("queue"), QStringLiteral("clear")});
    ASSERT_EQ(cleared.exitCode, 0) << cleared.err.constData();
    ASSERT_EQ(cli.run({QStringLiteral("queue"), QStringLiteral("add"), drawing(QStringLiteral("d.dwg"))}).exitCode, 0);
    // Closing saves once more. The clear removed b, w and c, which the window had saved and not
    // touched since, so only d, added afterwards, is left.
    window->close();
    EXPECT_EQ(storedQueue(), (QStringList{drawing(QStringLiteral("d.dwg"))}));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'\n').toStdString();
}

TEST_F(SharedQueueTest, AQueueFileTheWindowCannotReadIsNeverOverwritten) {
    // Larger than any queue the program reads; sparse, so it costs no disk.
    QFile big(cli.files().queue);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // resize on a new file leaves it sparse; 600 MB is above the 512 MB limit named in the message
    // checked below.
    ASSERT_TRUE(big.resize(600LL * 1024 * 1024));
    big.close();
    frmMain* window = openWindow();
    ASSERT_NE(window, nullptr);
    // Opening reports the unreadable queue once, naming the file and the limit.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().text.contains(cli.files().queue)) << boxes.shown().first().text.toStdString();
    EXPECT_TRUE(boxes.shown().first().text.contains(QStringLiteral("512 MB")));
    window->replaceQueue({drawing(QStringLiteral("w.dwg"))});
    window->close();
    // The window's edit and its save on close must leave the unreadable file at its size; the last
    // message again names the file.
    EXPECT_EQ(QFileInfo(cli.files().queue).size(), 600LL * 1024 * 1024) << "the queue file was replaced";
    EXPECT_TRUE(boxes.texts().last().contains(cli.files().queue)) << boxes.texts().join(u'\n').toStdString();
}

TEST_F(SharedQueueTest, TheWindowRefusesToRunTheQueueWhileTheCommandRunsIt) {
    writeBytes(cli.files().queue, queueFileBytes({drawing(QStringLiteral("a sleep3000.dwg"))}));
    QProcess command;
    cli.start(command, {QStringLiteral("run"), QStringLiteral("--console")});
    // The command runs in another process, so plain sleeps suffice while waiting for its first
    // start.
    ASSERT_TRUE(waitForStarts(1, false));
    frmMain* window = openWindow();
    ASSERT_NE(window, nullptr);
    boxes.clear();
    // The command holds the queue, so the window's run is refused, and the message names the
    // command's process id and this host.
    EXPECT_FALSE(controller->startConsoleRun());
    ASSERT_FALSE(boxes.shown().isEmpty());
    const QString said = boxes.shown().last().text;
    EXPECT_TRUE(said.contains(QStringLiteral("kestrune-cli, process %1 on %2")
                                  .arg(command.processId())
                                  .arg(QSysInfo::machineHostName())))
        << said.toStdString();
    ASSERT_TRUE(command.waitForFinished(30000));
    EXPECT_EQ(command.exitCode(), 0);
    // Only the command's run started the drawing; the refused window run started nothing.
    EXPECT_EQ(starts().size(), 1) << "the drawing ran once";
}

TEST_F(SharedQueueTest, TheCommandRefusesToRunTheQueueWhileTheWindowRunsIt) {
    writeBytes(cli.files().queue, queueFileBytes({drawing(QStringLiteral("a sleep3000.dwg"))}));
    frmMain* window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(controller->startConsoleRun());
    // The window's run lives in this process, so events are spun while waiting for its start.
    ASSERT_TRUE(waitForStarts(1, true));
    const CliRun second = cli.run({QStringLiteral("run"), QStringLiteral("--console")});
    // Refused with exit code 1, the command names this test process as the holder of the queue.
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.err.contains(QStringLiteral("process %1 on").arg(QCoreApplication::applicationPid()).toUtf8()))
        << second.err.constData();
    ConsoleRun* run = controller->runMonitor()->run();
    // processEvents returns at once when nothing is pending: the wait is by the clock.
    QElapsedTimer waited;
    waited.start();
    // Capped at 30 seconds by the timer; the short sleep keeps the loop from spinning when no
    // events are pending.
    while (run->isRunning() && waited.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    ASSERT_FALSE(run->isRunning());
    EXPECT_EQ(starts().size(), 1) << "the drawing ran once";
    // The window's run has ended, and with it its hold on the queue.
    const CliRun after = cli.run({QStringLiteral("run"), QStringLiteral("--console")});
    EXPECT_EQ(after.exitCode, 0) << after.err.constData();
    // Closing the monitor is the last step, after its run has ended and the command has run again.
    controller->runMonitor()->close();
}

} // namespace
