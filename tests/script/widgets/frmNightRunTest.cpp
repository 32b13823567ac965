// The night run window joined to a real main window over a clock the test moves: the
// count-down on the window and on Create && RUN, and the one start per arming.
#include "script/widgets/frmNightRun.h"

#include "settings/AppServices.h"
#include "app/frmMain.h"
#include "app/widgets/MainWindowHarness.h"
#include "gui/FormBuilder.h"
#include "app/MainController.h"
#include "library/widgets/ScriptPanel.h"
#include "support/FakeClipboard.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/MemorySettingsStore.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"
#include "support/TestPaths.h"

#include <functional>
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <utility>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Message boxes that stay open while `whileOpen` runs, as a real modal box lets the timer tick.
class OpenBoxes final : public IMessageBoxes {
  public:
    // Runs the pending whileOpen action, if any, before answering, so a test can act while this
    // first box counts as open; the answer and the record of the box come from recorded.
    MsgAnswer show(const MessageBoxRequest& request) override {
        // Once: the boxes that open meanwhile are plain ones.
        if (whileOpen) {
            // whileOpen is emptied before run() is called, so a box shown from inside run() finds
            // it null and is only recorded instead of running the action again.
            const std::function<void()> run = std::exchange(whileOpen, nullptr);
            run();
        }
        return recorded.show(request);
    }
    std::function<void()> whileOpen;
    FakeMessageBoxes recorded;
};

// Every date-time in these tests is built on this one day; the log test checks its time stamps
// against it, and dayOffset 1 gives the following day for the midnight test.
const QDate kDay(2026, 12, 12);
QDateTime at(int h, int m, int s, int dayOffset = 0) {
    return QDateTime(kDay.addDays(dayOffset), QTime(h, m, s));
}
// Caption of Create && RUN at rest: in a Qt button text && shows one ampersand and &R makes R the
// mnemonic.
const QString kRunCaption = QStringLiteral("Create && &RUN Batch Script");

class NightRunWindowTest : public testing::Test {
  protected:
    // The clock starts at noon, well before any armed time; services is declared after every
    // member it is built from, so all of them are constructed before it.
    NightRunWindowTest()
        : clock(at(12, 0, 0)),
          user(QStringLiteral("drafter"), QStringLiteral("cad1")), services{store,         boxes, clock,
                                                                            program.env(), user,  starter,
                                                                            clipboard} {
        const QString outDir = program.path() + QStringLiteral("/Support Files");
        // The folder is created up front so the script written to OutputNorm has a place to go.
        QDir().mkpath(outDir);
        store.write("Paths", "OutputNorm", outDir + QStringLiteral("/kestrune.scr"));
        store.write("Paths", "AutoCADEXE", fakeAcadProgram());
        store.write("Paths", "Source", program.path());
        // Each listed Startup switch starts at 0; the log test writes 1 to ShowSCRComplete and
        // AutoLaunchEditor to check that a night run still opens nothing.
        for (const char* key : {"ShowSCRComplete", "AutoLaunchEditor", "VerifyFiles", "AutoADDFavourites",
                                "TipsShow", "DWGPreviewShow", "WarnBlankLine", "WarnDoubleSpace"})
            store.write("Startup", QString::fromLatin1(key), "0");
    }

    void start() {
        // A new controller on every call reads the settings as they are now, which lets the log
        // test call start() once per case after changing them.
        owner = std::make_unique<MainController>(services);
        ASSERT_TRUE(owner->start());
        main = owner->mainWindow();
        night = owner->nightRun();
        // The test is the timer.
        night->timer()->stop();
        runButton = control<QPushButton>(main, "cmdCreateAndRun");
        // Boxes shown while starting are dropped, so each test sees only those its own steps
        // caused.
        boxes.recorded.clear();
    }

    void queueOneDrawing() {
        owner->queue().Append(QStringLiteral("/dwg/A-101.dwg"));
        part<ScriptPanel>(main)->setScriptText(QStringLiteral("_AUDIT\r\n_Y"));
        main->applyCompileButtonRule();
    }

    void arm(const QString& runTime) {
        // clickActivate toggles the box, so a second arm() or click disarms.
        control<QLineEdit>(night, "tbRunTime")->setText(runTime);
        clickActivate();
    }

    /// Ticks once a second from `from`; what the window's count-down showed at each tick.
    QStringList tickFrom(const QDateTime& from, int ticks) {
        // Example: from 20:29:55 with 2 ticks sets the clock to 20:29:55 and then 20:29:56,
        // calling tick() after each and keeping the label text each time.
        QStringList shown;
        for (int i = 0; i < ticks; ++i) {
            clock.set(from.addSecs(i));
            night->tick();
            shown << control<QLabel>(night, "lblCountDown")->text();
        }
        return shown;
    }

    // The window is hidden in most tests; click() is what a mouse click on it does.
    void clickActivate() { control<QCheckBox>(night, "chkActivate")->click(); }

    // Counts every recorded start, the CAD program and any text editor alike.
    qsizetype runs() const { return starter.starts().size(); }
    bool activated() const { return control<QCheckBox>(night, "chkActivate")->isChecked(); }

    MemorySettingsStore store;
    OpenBoxes boxes;
    FixedClock clock;
    FakeUserInfo user;
    TempProgramDir program;
    FakeProgramStarter starter;
    FakeClipboard clipboard;
    AppServices services;
    std::unique_ptr<MainController> owner;
    frmMain* main = nullptr;
    frmNightRun* night = nullptr;
    QPushButton* runButton = nullptr;
};

// Builds expected captions, e.g. prefix " Batch Starts in " with "0:00:05" gives " Batch Starts in
// 0:00:05".
QStringList prefixed(const char* prefix, std::initializer_list<const char*> values) {
    QStringList out;
    for (const char* v : values)
        out << QString::fromLatin1(prefix) + QString::fromLatin1(v);
    return out;
}

TEST_F(NightRunWindowTest, ArmedFiveSecondsBeforeStartsOnceAtTheTickShowingOneSecond) {
    start();
    queueOneDrawing();
    arm(QStringLiteral("8:30:00 PM"));
    EXPECT_EQ(night->windowTitle(), QStringLiteral("Night Run - ACTIVATED"));
    EXPECT_FALSE(runButton->isEnabled());

    QStringList buttonCaptions;
    QList<qsizetype> runsSeen;
    for (int i = 0; i < 5; ++i) {
        // runs() is read before each tick, so five zeros mean nothing started before the fifth
        // tick.
        runsSeen << runs();
        // Ticks at 20:29:55 up to 20:29:59; at 20:29:55 the button shows 20:30:00 - 20:29:55 =
        // 0:00:05.
        tickFrom(at(20, 29, 55 + i), 1);
        buttonCaptions << runButton->text();
    }
    EXPECT_EQ(runsSeen, (QList<qsizetype>{0, 0, 0, 0, 0}));
    // Only four captions are compared: the fifth tick, with one second left, starts the run and
    // puts the caption back at rest.
    EXPECT_EQ(buttonCaptions.mid(0, 4),
              prefixed(" Batch Starts in ", {"0:00:05", "0:00:04", "0:00:03", "0:00:02"}));
    ASSERT_EQ(runs(), 1) << "started at the tick showing 0:00:01";
    EXPECT_EQ(starter.starts()[0].program, fakeAcadProgram());

    // Fired and disarmed: the window and the main button are back to their rest state.
    EXPECT_FALSE(activated());
    EXPECT_EQ(night->windowTitle(), QStringLiteral("Night Run"));
    EXPECT_EQ(control<QLabel>(night, "lblCountDown")->text(), QString());
    EXPECT_EQ(runButton->text(), kRunCaption);
    EXPECT_TRUE(runButton->isEnabled());

    // Five more ticks from the set time on start nothing: one arming gives one start.
    tickFrom(at(20, 30, 0), 5);
    EXPECT_EQ(runs(), 1);
}

TEST_F(NightRunWindowTest, TimeAlreadyPastCountsUpToMidnightAndStartsTheNextDay) {
    start();
    queueOneDrawing();
    arm(QStringLiteral("8:30:00 PM"));
    // Once the time has passed the count goes up: 20:31:00 is 0:01:00 after 20:30:00, and the next
    // tick shows 0:01:01.
    EXPECT_EQ(tickFrom(at(20, 31, 0), 2), prefixed(" Batch will Start in ", {"0:01:00", "0:01:01"}));
    // At 23:59:59 it shows 3:29:59 since the time; the second tick lands on midnight of the next
    // day, where the count turns into the time left, 20:30:00.
    EXPECT_EQ(tickFrom(at(23, 59, 59), 2), prefixed(" Batch will Start in ", {"3:29:59", "20:30:00"}));
    EXPECT_EQ(runButton->text(), QStringLiteral(" Batch Starts in 20:30:00"));
    EXPECT_EQ(runs(), 0);
    // On the next day the tick at 20:29:59, one second before the time, starts the run as in the
    // first test.
    tickFrom(at(20, 29, 58, 1), 2);
    EXPECT_EQ(runs(), 1);
}

// Nobody watches a night run: what Create && RUN would ask or show in a box or a window is
// answered at once and written to the night run log, and the run goes on or stops by itself.
TEST_F(NightRunWindowTest, NeverWaitsOnABoxAndLogsWhatItWouldHaveAsked) {
    // Each case sets the CAD program path with both Startup switches on, then expects a start
    // count and the leading text of each log line.
    const struct {
        const char* name;
        bool executable;
        qsizetype runs;
        QStringList logged;
    } cases[] = {
        {"no executable", false, 0,
         {QStringLiteral("Night run: Create & RUN of 1 queued drawings."), QStringLiteral("Setup Issue: "),
          QStringLiteral("Night run: nothing was started.")}},
        {"completion window and editor on", true, 1,
         {QStringLiteral("Night run: Create & RUN of 1 queued drawings."), QStringLiteral("Batch script written: "),
          QStringLiteral("Night run: the CAD program was started.")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.write("Paths", "AutoCADEXE", c.executable ? fakeAcadProgram() : QString());
        store.write("Startup", "ShowSCRComplete", "1");
        store.write("Startup", "AutoLaunchEditor", "1");
        starter.clear();
        // The log is removed so it holds only this case's lines.
        QFile::remove(program.env().dataDir() + QStringLiteral("nightrun.log"));
        start();
        queueOneDrawing();
        QStringList modals;
        // Any modal window shown meanwhile is recorded and hidden at once, so the test cannot hang
        // on it yet still sees it was opened.
        auto closeModals = whenModalShown([&](QWidget* modal) {
            modals << modal->objectName();
            modal->hide();
        });
        arm(QStringLiteral("8:30:00 PM"));
        // The tick at 20:29:59 is the one that fires for 8:30:00 PM.
        tickFrom(at(20, 29, 59), 1);

        EXPECT_EQ(boxes.recorded.titles(), QStringList());
        EXPECT_EQ(modals, QStringList());
        EXPECT_FALSE(activated());
        EXPECT_EQ(runButton->text(), kRunCaption);
        EXPECT_EQ(runs(), c.runs) << "the text editor is not started at night either";

        QFile log(program.env().dataDir() + QStringLiteral("nightrun.log"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray bytes = log.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // Equal counts of CR LF and of LF mean no line ends in a bare LF.
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "CR LF lines only";
        // chopped(2) drops the final CR LF; each split line still ends in CR, which the startsWith
        // checks do not reach.
        const QList<QByteArray> lines = bytes.chopped(2).split('\n');
        ASSERT_EQ(lines.size(), c.logged.size()) << bytes.toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Each line begins with the clock's time at the firing tick and two spaces, 21 bytes
            // in all, so mid(21) is the message.
            EXPECT_TRUE(lines[i].startsWith("2026-12-12 20:29:59  ")) << lines[i].toStdString();
            // Only the start of each message is fixed; what follows "Setup Issue: " or "Batch
            // script written: " is not checked.
            EXPECT_TRUE(QString::fromUtf8(lines[i].mid(21)).startsWith(c.logged[i])) << lines[i].toStdString();
        }
    }
}

TEST_F(NightRunWindowTest, UnreadableTimeAndDisarmingByHand) {
    start();
    // An unreadable time still arms; every tick shows the correction text and nothing starts.
    arm(QStringLiteral("abc"));
    EXPECT_EQ(tickFrom(at(20, 29, 59), 3), QStringList(3, QStringLiteral(" Please Correct your Start-Time")));
    EXPECT_FALSE(runButton->isEnabled());
    EXPECT_EQ(runs(), 0);

    // The queue is empty, yet disarming gives the button back enabled with its caption.
    clickActivate();
    EXPECT_EQ(night->windowTitle(), QStringLiteral("Night Run"));
    EXPECT_EQ(control<QLabel>(night, "lblCountDown")->text(), QString());
    EXPECT_EQ(runButton->text(), kRunCaption);
    EXPECT_TRUE(runButton->isEnabled());
}

TEST_F(NightRunWindowTest, CloseHidesAndTheArmedRunGoesOn) {
    start();
    queueOneDrawing();
    night->show();
    // The 24-hour form is accepted here, as 8:30:00 PM is elsewhere.
    arm(QStringLiteral("20:30:00"));
    control<QPushButton>(night, "cmdClose")->click();
    EXPECT_FALSE(night->isVisible());
    // Closing hides the same window object rather than replacing it, and since the test drives the
    // ticks the armed run still fires at 20:29:59.
    EXPECT_EQ(owner->nightRun(), night);
    EXPECT_EQ(tickFrom(at(20, 29, 58), 1), QStringList{QStringLiteral(" Batch will Start in 0:00:02")});
    tickFrom(at(20, 29, 59), 1);
    EXPECT_EQ(runs(), 1);
}

} // namespace
