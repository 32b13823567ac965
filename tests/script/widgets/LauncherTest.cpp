// The owner of the windows joined to a real main window: Create && RUN, the options window's
// effects on the main window, and the editor starters, all through the main window's own controls.
#include "settings/AppServices.h"
#include "app/frmMain.h"
#include "shell/widgets/frmOptions.h"
#include "app/widgets/MainWindowHarness.h"
#include "script/BatchCompile.h"
#include "gui/FormBuilder.h"
#include "app/MainController.h"
#include "library/widgets/ScriptPanel.h"
#include "platform/QtProgramStarter.h"
#include "script/widgets/frmScrComplete.h"
#include "script/widgets/frmVARSetup.h"
#include "script/widgets/SaveOptions.h"
#include "script/widgets/SettingsTab.h"
#include "support/FakeClipboard.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/MemorySettingsStore.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Hands every request to the program starter the test chooses (the fake one unless a test
// wants a real start).
class ChosenStarter final : public IProgramStarter {
  public:
    // Keeps only a pointer to the starter it is given, so that starter must outlive this object
    // and every call forwarded through it.
    explicit ChosenStarter(IProgramStarter& initial) : target(&initial) {}
    StartResult startDetached(const QString& program, const QStringList& arguments,
                              const QString& workingFolder) override {
        return target->startDetached(program, arguments, workingFolder);
    }
    std::unique_ptr<IWatchedProcess> watched(const WatchedStart& start) override { return target->watched(start); }
    bool openWithDefaultHandler(const QString& what) override { return target->openWithDefaultHandler(what); }
    // Left public so a test can swap in another starter before calling start(), as the real-start
    // test does with a QtProgramStarter; every later request then goes there.
    IProgramStarter* target;
};

class LauncherTest : public testing::Test {
  protected:
    // Builds a temporary program folder holding a Support Files output folder and an Auto CAD 2000
    // folder with a copy of the fake CAD program, then points the settings store at them. The
    // clock is fixed, so any time the program reads is the same on every run. services is built
    // from references to members declared above it, so those members must stay declared before it.
    LauncherTest()
        : clock(QDateTime(QDate(2002, 3, 15), QTime(22, 22, 33))),
          user(QStringLiteral("drafter"), QStringLiteral("cad1")), services{store,         boxes, clock,
                                                                            program.env(), user,  chosen,
                                                                            clipboard} {
        outDir = program.path() + QStringLiteral("/Support Files");
        QDir().mkpath(outDir);
        script = outDir + QStringLiteral("/kestrune.scr");
        acadDir = program.path() + QStringLiteral("/Auto CAD 2000");
        QDir().mkpath(acadDir);
        acad = acadDir + QStringLiteral("/acad");
        // EXPECT rather than ASSERT: a failed copy marks the test failed, but the constructor
        // carries on.
        EXPECT_TRUE(QFile::copy(fakeAcadProgram(), acad));
        // The copy gets the owner-execute bit so a real process start can run it.
        QFile::setPermissions(acad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // Every later start reads these: the script goes to Support Files/kestrune.scr, and the
        // CAD program is the copied program.
        store.write("Paths", "OutputNorm", script);
        store.write("Paths", "AutoCADEXE", acad);
        store.write("Paths", "Source", program.path());
        // Each listed startup key is written as 0, so none of these behaviours is on unless a test
        // writes 1 for its key before start().
        for (const char* key : {"ShowSCRComplete", "AutoLaunchEditor", "VerifyFiles", "AutoADDFavourites",
                                "TipsShow", "DWGPreviewShow", "WarnBlankLine", "WarnDoubleSpace"})
            store.write("Startup", QString::fromLatin1(key), "0");
    }

    // Builds a fresh controller from the shared services and caches its main window. The boxes are
    // cleared afterwards so a test counts only the messages its own actions raise. A failed start
    // returns from this helper only, leaving main null.
    void start() {
        owner = std::make_unique<MainController>(services);
        ASSERT_TRUE(owner->start());
        main = owner->mainWindow();
        boxes.clear();
    }

    // Gives the queue one drawing and the script panel a two-line script. It then reapplies the
    // main window's compile-button rule so the buttons are judged against the queue and script set
    // here.
    void queueOneDrawing() {
        owner->queue().Append(QStringLiteral("/dwg/A-101.dwg"));
        part<ScriptPanel>(main)->setScriptText(QStringLiteral("_AUDIT\r\n_Y"));
        main->applyCompileButtonRule();
    }

    // The click goes through QTest so the button's own signal path runs, as a user's click would.
    void clickRun() { QTest::mouseClick(control<QPushButton>(main, "cmdCreateAndRun"), Qt::LeftButton); }
    // Menu items are QActions found by object name on the main window; triggering one runs
    // whatever is connected to it, as choosing it from the menu would.
    void trigger(const char* action) { main->findChild<QAction*>(QString::fromLatin1(action))->trigger(); }

    MemorySettingsStore store;
    FakeMessageBoxes boxes;
    FixedClock clock;
    FakeUserInfo user;
    TempProgramDir program;
    FakeProgramStarter starter;
    ChosenStarter chosen{starter};
    FakeClipboard clipboard;
    AppServices services;
    QString outDir, script, acadDir, acad;
    // Reset to destroy the controller with its windows; start() makes a new one, so a test can
    // restart the program against the same store.
    std::unique_ptr<MainController> owner;
    frmMain* main = nullptr;
};

// The title the tests expect on the box raised when the CAD program setting is empty or names no
// file.
const QString kSetup = QStringLiteral("Setup Issue");

TEST_F(LauncherTest, CreateAndRunFromTheMainWindowStartsTheStandIn) {
    QtProgramStarter real;
    // Requests go to a real process start here, so the copied program actually runs, detached from
    // the test.
    chosen.target = &real;
    // The switches mix a quoted group with shell-like text. The recorded arguments below show they
    // are split on blanks with quotes grouping, and passed on without a shell.
    store.write("Paths", "Switches", R"x(/p "my profile" $(touch PWNED))x");
    const QString record = program.path() + QStringLiteral("/record");
    // The started program inherits this environment variable, which tells it where to record what
    // it received.
    qputenv("KESTRUNE_FAKE_ACAD_RECORD", record.toLocal8Bit());
    start();
    queueOneDrawing();
    clickRun();

    // The start is detached, so the test polls every 20 ms, for at most 20 seconds, for the done
    // file the program writes once it has finished recording.
    QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(record + QStringLiteral("/done")) && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(QFileInfo::exists(record + QStringLiteral("/done")));
    // The compiled script opens the queued drawing by its quoted path and ends with the SDI 0
    // line.
    const QByteArray written = readBytes(script);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(written.contains("\r\n_OPEN \"/dwg/A-101.dwg\"\r\n"));
    EXPECT_TRUE(written.endsWith("SDI 0\r\n"));
    // The program saw exactly the bytes that were written, so the script was complete before the
    // start.
    EXPECT_EQ(readBytes(record + QStringLiteral("/script.scr")), written);
    // Switches come first, one per line, then /b and the script path. "my profile" stays one
    // argument without its quotes, while $(touch and PWNED) arrive as two plain arguments.
    EXPECT_EQ(readBytes(record + QStringLiteral("/args.txt")),
              QByteArray("/p\nmy profile\n$(touch\nPWNED)\n/b\n") + script.toLocal8Bit() + '\n');
    // No PWNED file in the CAD program's folder shows the text was never run as a command.
    EXPECT_FALSE(QFileInfo::exists(acadDir + QStringLiteral("/PWNED")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(LauncherTest, CompletionWindowShowsTheRunParagraphAndTheStartWaitsForIt) {
    // ShowSCRComplete is on, so Create && RUN shows the completion window before starting
    // anything.
    store.write("Startup", "ShowSCRComplete", "1");
    start();
    queueOneDrawing();
    QString paragraph;
    qsizetype startsWhileShown = -1;
    // The completion window runs its own event loop while shown, so this zero-delay call fires
    // inside it. It reads the paragraph and the start count at that moment, then presses Command1
    // to close the window and let the click below return.
    QTimer::singleShot(0, main, [&] {
        frmScrComplete* complete = owner->completionWindow();
        paragraph = complete->firstParagraph();
        startsWhileShown = starter.starts().size();
        QTest::mouseClick(control<QPushButton>(complete, "Command1"), Qt::LeftButton);
    });
    clickRun();
    EXPECT_EQ(paragraph,
              QStringLiteral("After you press the 'OK' button below, AutoCAD will be started, and the script "
                             "you created will be run..."));
    // Nothing was started while the window was up: the start waits for the window to close.
    EXPECT_EQ(startsWhileShown, 0);
    ASSERT_EQ(starter.starts().size(), 1);
    EXPECT_EQ(starter.starts()[0].program, acad);
    // With no Switches setting, the arguments are just /b and the script path.
    EXPECT_EQ(starter.starts()[0].arguments, (QStringList{QStringLiteral("/b"), script}));
}

TEST_F(LauncherTest, EmptyExecutableCompilesNothingAndOpensOptions) {
    store.write("Paths", "AutoCADEXE", "");
    start();
    queueOneDrawing();
    clickRun();
    // An empty program setting is caught before compiling: one Setup Issue box, no script file,
    // and the options window left open.
    EXPECT_EQ(boxes.titles(), QStringList{kSetup});
    EXPECT_FALSE(QFileInfo::exists(script));
    EXPECT_TRUE(owner->options()->isVisible());
    EXPECT_TRUE(starter.starts().isEmpty());
}

// Each request that sends the user to the options window puts the focus in the box at fault.
TEST_F(LauncherTest, OptionsOpenedByAFailurePointAtTheBoxAtFault) {
    // Each row names the failure, the setting cleared to cause it, the button or menu item that
    // runs into it, and the options box expected to hold the focus.
    const struct {
        const char* failure;
        const char* section;
        const char* key;
        const char* action;
        const char* box;
    } cases[] = {
        {"empty script location", "Paths", "OutputNorm", "Command1_Compile", "Text1"},
        {"empty AutoCAD program", "Paths", "AutoCADEXE", "cmdCreateAndRun", "tbAutoCadEXE"},
        {"no text editor", "Programs", "TextEditor", "mnuViewBatchScript", "Text2"},
    };
    // Each row gets its own controller, built after its key is cleared, so the failure is present
    // from startup.
    for (const auto& c : cases) {
        store.write(QString::fromLatin1(c.section), QString::fromLatin1(c.key), QString());
        start();
        queueOneDrawing();
        // Names starting with mnu are menu items; the rest are buttons on the main window.
        if (QByteArray(c.action).startsWith("mnu"))
            trigger(c.action);
        else
            QTest::mouseClick(control<QPushButton>(main, c.action), Qt::LeftButton);
        frmOptions* options = owner->options();
        ASSERT_TRUE(options->isVisible()) << c.failure;
        auto* box = control<QLineEdit>(options, c.box);
        EXPECT_EQ(options->focusWidget(), box) << c.failure;
        EXPECT_TRUE(box->isVisibleTo(options)) << c.failure << ": its page is the one shown";
        // The key is set back to a non-empty value before the next row, so each later row fails
        // only on its own key. Resetting the owner closes this row's windows.
        store.write(QString::fromLatin1(c.section), QString::fromLatin1(c.key), QStringLiteral("/x"));
        owner.reset();
    }
}

TEST_F(LauncherTest, MissingExecutableIsReportedAfterTheScriptIsWritten) {
    // Only a file named acad was copied, so acad.exe names no file. The script is still written
    // first and the missing program is reported afterwards, unlike the empty setting, which stops
    // before compiling.
    store.write("Paths", "AutoCADEXE", acadDir + QStringLiteral("/acad.exe"));
    start();
    queueOneDrawing();
    clickRun();
    EXPECT_EQ(boxes.titles(), QStringList{kSetup});
    EXPECT_TRUE(QFileInfo::exists(script));
    EXPECT_TRUE(owner->options()->isVisible());
    EXPECT_TRUE(starter.starts().isEmpty());
}

TEST_F(LauncherTest, ScriptThatCannotBeWrittenStartsNothing) {
    // The folder does not exist, so writing the script fails. The only box is the setup alert,
    // there is no Setup Issue box, and nothing starts.
    store.write("Paths", "OutputNorm", program.path() + QStringLiteral("/no such folder/kestrune.scr"));
    start();
    queueOneDrawing();
    clickRun();
    EXPECT_TRUE(starter.starts().isEmpty());
    EXPECT_FALSE(boxes.titles().contains(kSetup));
    EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral("Kestrune Setup Alert")});
}

TEST_F(LauncherTest, LtAtStartAndOnOkSetsTheLispItems) {
    // With LT on at startup, the four LISP wizard items start disabled.
    store.write("Startup", "LT", "1");
    start();
    const QStringList lisp{"mnuReportLimitsWiz", "mnuReportTextWiz", "mnuRepTextWiz", "mnuTBWiz"};
    for (const QString& name : lisp)
        EXPECT_FALSE(main->findChild<QAction*>(name)->isEnabled()) << name.toStdString();

    frmOptions* options = owner->options();
    options->openModeless();
    // Clicking chkLT flips it and Command2 applies the options; the four items are enabled at
    // once, with no restart, and mnuPurgeWiz is enabled too.
    QTest::mouseClick(control<QCheckBox>(options, "chkLT"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(options, "Command2"), Qt::LeftButton);
    for (const QString& name : lisp)
        EXPECT_TRUE(main->findChild<QAction*>(name)->isEnabled()) << name.toStdString();
    EXPECT_TRUE(main->findChild<QAction*>(QStringLiteral("mnuPurgeWiz"))->isEnabled());
}

TEST_F(LauncherTest, OptionsOkClearsTrialRunAndNoSaveAndSetsTheScriptPath) {
    start();
    // Trial run is set directly on the SaveOptions part. Command2 must clear it, leave No Save
    // off, and store the typed path so scrOutputPath reads it back.
    part<SaveOptions>(main)->setTrialRun(true);
    frmOptions* options = owner->options();
    options->openModeless();
    control<QLineEdit>(options, "Text1")->setText(QStringLiteral("/elsewhere/kestrune.scr"));
    QTest::mouseClick(control<QPushButton>(options, "Command2"), Qt::LeftButton);
    EXPECT_FALSE(part<SaveOptions>(main)->trialRun());
    EXPECT_FALSE(part<SaveOptions>(main)->noSave());
    EXPECT_EQ(scrOutputPath(owner->settings()), QStringLiteral("/elsewhere/kestrune.scr"));
}

TEST_F(LauncherTest, CompatibilityAnswerChangesTheBlocksAtOnce) {
    start();
    frmOptions* options = owner->options();
    options->openModeless();
    // Clicking OptR14 raises a question; the queued Yes lets it change the PreBatch and PostBatch
    // blocks at once, before Command2 is pressed.
    boxes.queueAnswer(MsgAnswer::Yes);
    QTest::mouseClick(control<QRadioButton>(options, "OptR14"), Qt::LeftButton);
    EXPECT_EQ(part<SettingsTab>(main)->blockText(SettingsTab::Block::PreBatch), QStringLiteral(";<blank>"));
    EXPECT_EQ(part<SettingsTab>(main)->blockText(SettingsTab::Block::PostBatch),
              QStringLiteral(";<blank line>"));

    // After Command2, the output formats are the older list starting at Don't Change. The R14
    // number is 1 in the settings held in memory, while nothing is written to the store yet.
    QTest::mouseClick(control<QPushButton>(options, "Command2"), Qt::LeftButton);
    auto* formats = control<QComboBox>(main, "cmbOutFormat");
    ASSERT_NE(formats, nullptr);
    QStringList items;
    for (int i = 0; i < formats->count(); ++i)
        items << formats->itemText(i);
    EXPECT_EQ(items, (QStringList{"Don't Change", "R12", "R13", "R14"}));
    EXPECT_EQ(formats->currentText(), QStringLiteral("Don't Change"));
    EXPECT_EQ(owner->settings().number(Key::R14), 1);
    EXPECT_FALSE(store.contains("Compatible", "R14"));
}

TEST_F(LauncherTest, AppSizeResetMovesTheMainWindowAndItsMinimumWidthApplies) {
    start();
    frmOptions* options = owner->options();
    options->openModeless();
    QTest::mouseClick(control<QPushButton>(options, "cmdResetAPPPos"), Qt::LeftButton);
    // The reset puts the frame's top-left at 200 by 200 and the height at 9225, all in the units
    // pixels() converts from, and leaves the store untouched.
    EXPECT_EQ(main->frameGeometry().topLeft(), QPoint(pixels(200), pixels(200)));
    EXPECT_EQ(main->height(), pixels(9225));
    // 10455 twips is widened by the main window's own minimum-width rule (its rounding is its own).
    EXPECT_GT(twipsOf(main->width()), 12105);
    EXPECT_FALSE(store.contains("Startup", "Left")) << "nothing is written until the next save";
}

TEST_F(LauncherTest, RegistryResetThenANewStartShowsTheDefaults) {
    // Non-default values in Startup and UserTags make the reset visible: afterwards the stored
    // keys are gone, and a new start falls back to defaults.
    store.write("Startup", "Initialize", "_SDI 1");
    store.write("Startup", "LT", "1");
    store.write("UserTags", "TAG1", "ACME");
    start();
    frmOptions* options = owner->options();
    // The owner ends the event loops; here the request is only noted (an exit asked for with no
    // loop running would end the next test's modal window at once).
    bool ended = false;
    // The controller's own handlers for this signal are removed first (receiver owner, any slot),
    // so only the flag below is set.
    QObject::disconnect(owner.get(), &MainController::endWithoutSavingRequested, owner.get(), nullptr);
    // The lambda has no context object and captures a local by reference. The owner is reset below
    // while ended is still in scope, so the connection never outlives it.
    QObject::connect(owner.get(), &MainController::endWithoutSavingRequested, [&ended] { ended = true; });
    options->openModeless();
    boxes.queueAnswer(MsgAnswer::Yes);
    QTest::mouseClick(control<QPushButton>(options, "cmdResetRegistry"), Qt::LeftButton);
    ASSERT_TRUE(ended);
    owner.reset(); // the program ends without closing its window: nothing is saved
    main = nullptr;
    for (const char* key : {"Initialize", "LT", "ShowSCRComplete", "Left"})
        EXPECT_FALSE(store.contains("Startup", QString::fromLatin1(key))) << key;
    EXPECT_FALSE(store.contains("Paths", "AutoCADEXE"));

    start();
    // The defaults differ from what was stored: PreBatch reads SDI 1 where _SDI 1 had been stored,
    // tag 1 has its default text, and mnuTBWiz is enabled because LT is off by default.
    EXPECT_EQ(part<SettingsTab>(main)->blockText(SettingsTab::Block::PreBatch), QStringLiteral("SDI 1"));
    EXPECT_EQ(part<SettingsTab>(main)->blockText(SettingsTab::Block::PreUserScript),
              QStringLiteral("ZOOM E\r\nBLIPMODE OFF"));
    EXPECT_EQ(owner->settings().tag(1), QStringLiteral("GADGETS && CO."));
    EXPECT_TRUE(main->findChild<QAction*>(QStringLiteral("mnuTBWiz"))->isEnabled());
    EXPECT_EQ(control<QLineEdit>(owner->options(), "tbAutoCadEXE")->text(), QString());
    EXPECT_EQ(control<QLineEdit>(owner->userTags(), "tbTag1")->text(), QStringLiteral("GADGETS && CO."));
}

TEST_F(LauncherTest, ViewPreviousBatchScriptStartsTheEditorOrAsksForOne) {
    store.write("Programs", "TextEditor", "gedit");
    start();
    // The menu item starts the configured editor on the script path from the settings; the path
    // holds a blank (Support Files).
    trigger("mnuViewBatchScript");
    ASSERT_EQ(starter.starts().size(), 1);
    EXPECT_EQ(starter.starts()[0].program, QStringLiteral("gedit"));
    EXPECT_EQ(starter.starts()[0].arguments, QStringList{script}) << "one argument despite the blank";

    // Clearing the editor through the running settings, not the store, takes effect on the next
    // request: a Kestrune box is shown and the options window opens, with no start.
    owner->settings().setText(Key::TextEditor, QString());
    trigger("mnuViewBatchScript");
    EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral("Kestrune")});
    EXPECT_TRUE(owner->options()->isVisible());
}

TEST_F(LauncherTest, EditorOpensAfterACompileWhenAsked) {
    // An editor setting with a switch is split at the blank, so the editor gets --new-window first
    // and the script path last.
    store.write("Programs", "TextEditor", "gedit --new-window");
    store.write("Startup", "AutoLaunchEditor", "1");
    start();
    queueOneDrawing();
    // With AutoLaunchEditor on, a plain compile starts the editor; the single recorded start is
    // that editor start.
    QTest::mouseClick(control<QPushButton>(main, "Command1_Compile"), Qt::LeftButton);
    ASSERT_EQ(starter.starts().size(), 1);
    EXPECT_EQ(starter.starts()[0].arguments, (QStringList{QStringLiteral("--new-window"), script}));
}

TEST_F(LauncherTest, UserTagsOkChangesWhatTheNextCompileUses) {
    start();
    frmOptions* options = owner->options();
    options->openModeless();
    // cmdEditUserVars shows the tags window with its own event loop, so this zero-delay call runs
    // inside it to fill tag 5 and press cmdOK.
    QTimer::singleShot(0, main, [&] {
        frmVARSetup* tags = owner->userTags();
        EXPECT_TRUE(tags->isVisible());
        control<QLineEdit>(tags, "tbTag5")->setText(QStringLiteral("R. DESIGNER"));
        QTest::mouseClick(control<QPushButton>(tags, "cmdOK"), Qt::LeftButton);
    });
    QTest::mouseClick(control<QPushButton>(options, "cmdEditUserVars"), Qt::LeftButton);
    // OK updates both the running settings and the store at once.
    EXPECT_EQ(owner->settings().tag(5), QStringLiteral("R. DESIGNER"));
    EXPECT_EQ(store.read("UserTags", "TAG5", {}), QStringLiteral("R. DESIGNER"));

    owner->queue().Append(QStringLiteral("/dwg/A-101.dwg"));
    // The next compile, with no restart, replaces $TAG5$ with the new text.
    part<ScriptPanel>(main)->setScriptText(QStringLiteral("; $TAG5$"));
    main->applyCompileButtonRule();
    QTest::mouseClick(control<QPushButton>(main, "Command1_Compile"), Qt::LeftButton);
    EXPECT_TRUE(readBytes(script).contains("; R. DESIGNER\r\n"));
}

} // namespace

namespace {

QString windowsForm(const QString& local) {
    return QStringLiteral("Z:") + QString(local).replace(u'/', u'\\');
}

TEST_F(LauncherTest, WithAPathMapTheScriptAndTheStartNameWhatTheCadProgramSees) {
    // The whole local tree maps onto drive Z:. The paths inside the script and the script path
    // handed to the CAD program take that form, while the file itself is still written at its
    // local path.
    store.write("Paths", "CADPathMap", "/=Z:\\");
    start();
    owner->queue().Append(QStringLiteral("/home/ann/DWG/A-101.dwg"));
    part<ScriptPanel>(main)->setScriptText(QStringLiteral("_AUDIT\r\n_Y"));
    main->applyCompileButtonRule();
    clickRun();
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_EQ(starter.starts().size(), 1);
    EXPECT_EQ(starter.starts()[0].program, acad);
    EXPECT_EQ(starter.starts()[0].arguments, (QStringList{QStringLiteral("/b"), windowsForm(script)}));
    EXPECT_TRUE(readBytes(script).contains("\r\n_OPEN \"Z:\\home\\ann\\DWG\\A-101.dwg\"\r\n"));
}

TEST_F(LauncherTest, SeveralSessionsStartOneCadProgramPerScript) {
    // Three sessions split seven drawings over three scripts, kestrune-1.scr to kestrune-3.scr,
    // each with its own CAD start given /b and that script; no single kestrune.scr is written.
    store.write("Startup", "Sessions", "3");
    start();
    for (int n = 1; n <= 7; ++n)
        owner->queue().Append(QStringLiteral("/dwg/D%1.dwg").arg(n));
    part<ScriptPanel>(main)->setScriptText(QStringLiteral("; $COUNTER$"));
    main->applyCompileButtonRule();
    clickRun();
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_EQ(starter.starts().size(), 3);
    QByteArray all;
    for (int k = 1; k <= 3; ++k) {
        const QString path = outDir + QStringLiteral("/kestrune-%1.scr").arg(k);
        EXPECT_EQ(starter.starts()[k - 1].arguments, (QStringList{QStringLiteral("/b"), path}));
        all += readBytes(path);
    }
    EXPECT_FALSE(QFileInfo::exists(script));
    // Every drawing is opened once across the three scripts, and $COUNTER$ takes each value from 1
    // to 7 once, so the counter runs over the whole queue rather than restarting per script.
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(all.count(QStringLiteral("\r\n_OPEN \"/dwg/D%1.dwg\"\r\n").arg(n).toUtf8()), 1) << n;
        EXPECT_EQ(all.count(QStringLiteral("\r\n; %1\r\n").arg(n).toUtf8()), 1) << n;
    }
}

TEST_F(LauncherTest, ADrawingOutsideThePathMapIsNamedInABoxAndNothingStarts) {
    // Only /home/ is mapped, so /dwg/A-101.dwg has no mapped form: the one box names it, no script
    // is written, and nothing starts.
    store.write("Paths", "CADPathMap", "/home/=H:\\");
    start();
    queueOneDrawing();
    clickRun();
    EXPECT_TRUE(starter.starts().isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("/dwg/A-101.dwg")))
        << boxes.texts()[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(script));
}

} // namespace
