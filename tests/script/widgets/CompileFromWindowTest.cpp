/*
 * Drives the main window through script compiles and checks what each leaves behind: the script's
 * bytes, message boxes, the totals caption and stored Counter, the queue, editor starts, modal
 * windows and favourites. The fixture writes settings into the harness before start() builds the
 * window, so a test that changes a setting puts it before calling start(). Tests queue drawings
 * and script text with queueExample, compile through the controller or the button, then read what
 * the harness recorded. Two parameterized suites reuse the fixture, one for save modes and one for
 * script paths that cannot be opened.
 */
#include "settings/SettingsIO.h"
#include "shell/widgets/frmOptions.h"
#include "app/widgets/MainWindowHarness.h"
#include "gui/FormBuilder.h"
#include "library/widgets/ScriptPanel.h"
#include "queue/widgets/QueuePanel.h"
#include "script/BatchCompile.h"
#include "script/widgets/frmScrComplete.h"

#include "script/Starters.h"

#include <gtest/gtest.h>
#include <ostream>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace kestrune;
using namespace kestrune::test;

namespace {

const QString kStartup = QStringLiteral("Startup");

/// A main window set up for compiling: the script goes to SUPPORT/kestrune.scr of the
/// temporary folder; the file check, the completion window and favourites are off unless a
/// test turns them on.
class CompileFromWindow : public testing::Test {
  protected:
    void SetUp() override {
        QDir(h.dir.path()).mkpath(QStringLiteral("SUPPORT"));
        // The script path lies inside the SUPPORT folder made just above, so writing it succeeds
        // unless a test points OutputNorm elsewhere.
        scriptPath = h.dir.path() + QStringLiteral("/SUPPORT/kestrune.scr");
        h.put(QStringLiteral("Paths"), QStringLiteral("OutputNorm"), scriptPath);
        // Flags are stored as the text 0 or 1; these keep the file check, the completion window
        // and favourites out of the way so the base script matches the expected bytes.
        h.put(kStartup, QStringLiteral("VerifyFiles"), QStringLiteral("0"));
        h.put(kStartup, QStringLiteral("ShowSCRComplete"), QStringLiteral("0"));
        h.put(kStartup, QStringLiteral("AutoADDFavourites"), QStringLiteral("0"));
        h.put(kStartup, QStringLiteral("DebugComments"), QStringLiteral("0"));
    }

    frmMain* start() {
        frmMain* w = h.start();
        EXPECT_TRUE(w);
        if (!w)
            return w;
        // A failure box notes whether the options window was already open when it came.
        h.boxes.onShow = [this](const MessageBoxRequest&) {
            // Runs as each box appears; options is added at most once, so events stays a single
            // entry however many boxes come while the options window is open.
            if (h.controller->options()->isVisible() && !events.contains(QStringLiteral("options")))
                events << QStringLiteral("options");
        };
        return w;
    }

    /// The text editor's starts (the starter records them; nothing is started).
    QStringList editorStarts() const {
        // Each start becomes one string, the program and its arguments separated by single spaces,
        // so a test compares whole command lines.
        QStringList started;
        for (const auto& start : h.starter.starts())
            started << start.program + u' ' + start.arguments.join(u' ');
        return started;
    }

    bool compile() { return h.controller->compile().done(); }

    // The default paths need not exist because the file check is off. The script text set below
    // becomes two lines repeated after each drawing's opening lines.
    void queueExample(frmMain* w, const QStringList& drawings = {QStringLiteral("C:\\DWG\\A-101.dwg"),
                                                                 QStringLiteral("C:\\DWG\\A-102.dwg")}) {
        for (const QString& d : drawings)
            h.controller->queue().Append(d);
        part<ScriptPanel>(w)->setScriptText(QStringLiteral("_AUDIT\r\n_Y"));
        // Refreshing the queue controls is what clickCompile relies on when it asserts the Compile
        // button is enabled.
        w->refreshQueueControls();
    }

    void clickCompile(frmMain* w) {
        auto* button = control<QPushButton>(w, "Command1_Compile");
        // ASSERT in a void helper returns only from this helper; the calling test goes on, with
        // the failure recorded.
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    MainWindowHarness h;
    QString scriptPath;
    QStringList events;
};

// Each line is encoded as UTF-8 and followed by CR LF, the last one too, so the expected script
// ends with a line break.
QByteArray crlfLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

const QString kStars = QStringLiteral("; ***************************************************************");

TEST_F(CompileFromWindow, CreateBatchScriptWritesExampleOneByteForByte) {
    frmMain* w = start();
    queueExample(w);
    clickCompile(w);

    // Traced: after the banner, SDI 1 comes once, and each drawing gets _OPEN with its quoted
    // path, ZOOM E, BLIPMODE OFF, the two user lines and _QSAVE. SDI 0 closes the script, and the
    // banner's time comes from the harness clock.
    const QByteArray expected = crlfLines(
        {kStars, QStringLiteral(";  KESTRUNE 6.0 Build 101 - SCRIPT CREATED 3/15/2002 : 10:22:33 PM"), kStars,
         QStringLiteral("SDI 1"), QStringLiteral("_OPEN \"C:\\DWG\\A-101.dwg\""), QStringLiteral("ZOOM E"),
         QStringLiteral("BLIPMODE OFF"), QStringLiteral("_AUDIT"), QStringLiteral("_Y"),
         QStringLiteral("_QSAVE"), QStringLiteral("_OPEN \"C:\\DWG\\A-102.dwg\""), QStringLiteral("ZOOM E"),
         QStringLiteral("BLIPMODE OFF"), QStringLiteral("_AUDIT"), QStringLiteral("_Y"),
         QStringLiteral("_QSAVE"), QStringLiteral("SDI 0")});
    EXPECT_EQ(readBytes(scriptPath), expected);
    EXPECT_TRUE(h.boxes.shown().isEmpty()) << h.boxes.texts().join(u'|').toStdString();
    // Two drawings from a zero start give 2. The remove button and copy action end disabled, and
    // the editor is started once, with gedit and the script path.
    EXPECT_EQ(w->totalsCaption(), QStringLiteral("2"));
    EXPECT_FALSE(control<QPushButton>(w, "cmdRemoveDwg")->isEnabled());
    EXPECT_FALSE(part<QueuePanel>(w)->action(QStringLiteral("mnuCopySelectedtoClip"))->isEnabled());
    EXPECT_EQ(editorStarts(), QStringList{QStringLiteral("gedit ") + scriptPath});
    // Without AutoMinimize the window stays as it was, and no wait cursor is left behind.
    EXPECT_FALSE(w->isMinimized());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// One save mode: the check box clicked before compiling, the lines expected just before the
// closing SDI 0, and the caption after starting from 5.
struct ModeCase {
    const char* name;
    const char* box; ///< the save option clicked, or null for QSAVE
    QString lastDrawingLines;
    QString totalsAfter;
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class CompileModes : public CompileFromWindow, public testing::WithParamInterface<ModeCase> {};

TEST_P(CompileModes, SaveOptionsChooseTheSaveLineAndWhetherTotalsGrow) {
    const ModeCase& c = GetParam();
    frmMain* w = start();
    queueExample(w);
    // From 5, compiling the two queued drawings gives 7 in every mode except the trial run, which
    // leaves 5.
    w->setTotalsCaption(QStringLiteral("5"));
    if (c.box)
        control<QCheckBox>(w, c.box)->click();
    ASSERT_TRUE(compile());
    const QString text = QString::fromUtf8(readBytes(scriptPath));
    // The last drawing's lines tell the modes apart. QSAVE follows _Y, no-save ends with the user
    // lines, and the trial waits with _DELAY 2000. Save As writes the drawing's own path after
    // _SAVEAS and two spaces.
    EXPECT_TRUE(text.endsWith(c.lastDrawingLines + QStringLiteral("SDI 0\r\n"))) << text.toStdString();
    EXPECT_EQ(w->totalsCaption(), c.totalsAfter);
}

// The last argument names each instance after its case, so a failure shows qsave, no_save, trial
// or saveas.
INSTANTIATE_TEST_SUITE_P(
    Window, CompileModes,
    testing::Values(ModeCase{"qsave", nullptr, QStringLiteral("_Y\r\n_QSAVE\r\n"), QStringLiteral("7")},
                    ModeCase{"no_save", "chkNoSave", QStringLiteral("_AUDIT\r\n_Y\r\n"), QStringLiteral("7")},
                    ModeCase{"trial", "TrialRunChk", QStringLiteral("_Y\r\n_DELAY 2000\r\n"),
                             QStringLiteral("5")},
                    ModeCase{"saveas", "chkSaveAS", QStringLiteral("_SAVEAS  \"C:\\DWG\\A-102.dwg\"\r\n"),
                             QStringLiteral("7")}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// "Launch Script in Text Editor" with an editor the machine does not have: the compiles go
// on, and the missing editor is told once a run instead of an error box after each compile.
TEST_F(CompileFromWindow, AMissingTextEditorIsToldOnceARunNotAfterEveryCompile) {
    // Two rows, an editor the starter reports as not found and no editor at all, must behave the
    // same way.
    for (const QString& editor : {QStringLiteral("no-such-editor --new"), QString()}) {
        SCOPED_TRACE(editor.toStdString());
        h.discard();
        h.put(QStringLiteral("Programs"), QStringLiteral("TextEditor"), editor);
        h.put(kStartup, QStringLiteral("AutoLaunchEditor"), QStringLiteral("1"));
        h.starter.setNotFound(QStringLiteral("no-such-editor"));
        frmMain* w = start();
        queueExample(w);
        // Clearing after start() leaves in the recorders only what the three compiles cause.
        h.boxes.clear();
        h.starter.clear();
        ASSERT_TRUE(compile());
        ASSERT_TRUE(compile());
        ASSERT_TRUE(compile());
        // Three compiles, exactly one box: the message for this editor setting comes once for the
        // run.
        EXPECT_EQ(h.boxes.texts(), QStringList{editorMissingText(editor)});
        EXPECT_EQ(editorStarts(), QStringList());
        // The options window stays closed, so the compiles are not held up waiting for a change.
        EXPECT_FALSE(h.controller->options()->isVisible());
    }
}

TEST_F(CompileFromWindow, TotalsBeyondSixteenBitsKeepTheStoredCounter) {
    // 32767 is the largest signed 16-bit value; two more drawings make the caption 32769.
    h.put(kStartup, QStringLiteral("Counter"), QStringLiteral("32767"));
    frmMain* w = start();
    queueExample(w);
    ASSERT_TRUE(compile());
    EXPECT_EQ(w->totalsCaption(), QStringLiteral("32769"));
    w->saveSettings();
    // The save leaves the stored Counter at 32767 rather than writing the total beyond it.
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("Counter"), {}), QStringLiteral("32767"));
    // A click on the Totals resets them.
    QTest::mouseClick(control<QPushButton>(w, "cmdResetCounter"), Qt::LeftButton);
    EXPECT_EQ(w->totalsCaption(), QStringLiteral("0"));
}

// The window and kestrune-cli share the Counter: a save adds the window's own change to the
// value stored at that moment, so compiles of the command line made meanwhile stay counted.
TEST_F(CompileFromWindow, SavingKeepsTheTotalsThatCommandLineCompilesAddedMeanwhile) {
    // What `kestrune-cli compile` does to the Counter after writing a script of n drawings.
    const auto cliCompiled = [this](qint64 drawings) {
        h.put(kStartup, QStringLiteral("Counter"),
              QString::number(counterAfter(storedCounter(h.store), drawings)));
    };
    // Traced from the loaded 10. both_count: 10 + 3 from the command line, then 2 for one window
    // compile of two drawings, gives 15. both_before_and_after: 13 + 4 for two window compiles + 4
    // more from the command line gives 21. After a reset only what follows counts, so 2 from the
    // window and 4 from the command line give 6.
    const struct {
        const char* what;
        int cliBefore;      ///< drawings the command line compiled after the window loaded
        bool reset;         ///< then the user clicked the Totals
        int windowCompiles; ///< then the window compiled the two example drawings this often
        int cliAfter;       ///< then the command line compiled again
        const char* stored; ///< the Counter after the window's save (it loaded 10)
    } rows[] = {
        {"both_count", 3, false, 1, 0, "15"},
        {"command_line_alone", 3, false, 0, 4, "17"},
        {"both_before_and_after", 3, false, 2, 4, "21"},
        {"reset_keeps_what_came_after_it", 3, true, 1, 4, "6"},
        {"reset_alone", 3, true, 0, 0, "0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        h.discard();
        // Every row loads 10 regardless of what the previous row saved.
        h.put(kStartup, QStringLiteral("Counter"), QStringLiteral("10"));
        frmMain* w = start();
        ASSERT_TRUE(w);
        h.controller->queue().Clear(); // the previous row's save kept its queue
        queueExample(w);
        cliCompiled(row.cliBefore);
        // As the reset rows show, the reset drops the stored value too, including the command
        // line's 3 added before it.
        if (row.reset)
            QTest::mouseClick(control<QPushButton>(w, "cmdResetCounter"), Qt::LeftButton);
        for (int i = 0; i < row.windowCompiles; ++i)
            ASSERT_TRUE(compile());
        cliCompiled(row.cliAfter);
        w->saveSettings();
        EXPECT_EQ(h.store.read(kStartup, QStringLiteral("Counter"), {}), QString::fromLatin1(row.stored));
        // A second save adds nothing the first one stored already, only what came since.
        cliCompiled(5);
        w->saveSettings();
        EXPECT_EQ(h.store.read(kStartup, QStringLiteral("Counter"), {}),
                  QString::number(QString::fromLatin1(row.stored).toInt() + 5));
        // The exit's save is the same save.
        w->close();
        // Closing saves again; with nothing new since the second save, the Counter stays where it
        // left it.
        EXPECT_EQ(h.store.read(kStartup, QStringLiteral("Counter"), {}),
                  QString::number(QString::fromLatin1(row.stored).toInt() + 5));
    }
}

struct FailureCase {
    const char* name;
    QString outputNorm; ///< relative to the temporary folder; empty stays empty
    QString title;
    QString text;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class CompileFailures : public CompileFromWindow, public testing::WithParamInterface<FailureCase> {};

TEST_P(CompileFailures, OpenFailureOpensOptionsThenReportsAndSkipsEveryLaterStep) {
    const FailureCase& c = GetParam();
    // An empty case stays empty, so OutputNorm is stored blank. Any other case is joined to the
    // temporary folder, which has SUPPORT but no NOSUCH.
    const QString target = c.outputNorm.isEmpty() ? QString() : h.dir.path() + c.outputNorm;
    h.put(QStringLiteral("Paths"), QStringLiteral("OutputNorm"), target);
    // The completion window and minimising are on, so the test can see that a failed open skips
    // both.
    h.put(kStartup, QStringLiteral("ShowSCRComplete"), QStringLiteral("1"));
    h.put(kStartup, QStringLiteral("AutoMinimize"), QStringLiteral("1"));
    frmMain* w = start();
    queueExample(w);
    part<ScriptPanel>(w)->setScriptText(QStringLiteral("ZOOM  E"));
    // The syntax warnings come first, even though the open then fails; the options window
    // opens before the failure box.

    EXPECT_FALSE(compile());
    // Three boxes: the first is a syntax warning about the script text and the last is the
    // failure; only those two are checked.
    ASSERT_EQ(h.boxes.shown().size(), 3);
    EXPECT_EQ(h.boxes.shown()[0].title, QStringLiteral("(Only a Warning - Script will still be created)"));
    EXPECT_EQ(h.boxes.shown()[2].title, c.title);
    EXPECT_EQ(h.boxes.shown()[2].text, c.text);
    EXPECT_EQ(h.boxes.shown()[2].buttons, MsgButtons::Ok);
    // events holds options only if the options window was already visible when a box appeared.
    EXPECT_EQ(events, QStringList{QStringLiteral("options")});
    EXPECT_TRUE(h.controller->options()->isVisible());
    // Nothing is counted, the window is not minimised, the wait cursor is gone and both drawings
    // stay queued.
    EXPECT_EQ(w->totalsCaption(), QStringLiteral("0"));
    EXPECT_FALSE(w->isMinimized());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(h.controller->queue().Count(), 2);
}

// The empty path and the folder path give the same text, ending in a lone CR; a missing folder
// gets the setup alert with its CR LF.
INSTANTIATE_TEST_SUITE_P(
    Window, CompileFailures,
    testing::Values(
        FailureCase{"folder_missing", QStringLiteral("/NOSUCH/kestrune.scr"),
                    QStringLiteral("Kestrune Setup Alert"),
                    QStringLiteral("Kestrune script output path not found, please confirm this location."
                                   "\r\n(Please use AutoCAD SUPPORT directory)")},
        FailureCase{"empty_path", QString(), QStringLiteral("Kestrune Alert"),
                    QStringLiteral("Please confirm your Kestrune Script Location (path and filename).\r")},
        FailureCase{"path_is_a_folder", QStringLiteral("/SUPPORT"), QStringLiteral("Kestrune Alert"),
                    QStringLiteral("Please confirm your Kestrune Script Location (path and filename).\r")}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(CompileFromWindow, ReportWindowRemovesAMissingFileBeforeTheScriptIsWritten) {
    // With the file check on, each queued drawing's file is looked for before the script is
    // written.
    h.put(kStartup, QStringLiteral("VerifyFiles"), QStringLiteral("1"));
    const QString present = h.drawingsDir() + QStringLiteral("/A-101.dwg");
    const QString missing = h.drawingsDir() + QStringLiteral("/GONE.dwg");
    // Only one file is written; GONE.dwg is queued twice to show that every entry for it goes.
    writeBytes(present, "AC1015");
    frmMain* w = start();
    queueExample(w, {missing, present, missing});

    QStringList reported;
    // Runs when the report opens modally; removing the files and closing it lets compile() return.
    auto watch = whenModalShown([&](QWidget* report) {
        EXPECT_EQ(report->objectName(), QStringLiteral("frmFileErrorReport"));
        QTest::mouseClick(control<QPushButton>(report, "cmdRemoveFilesfromQueue"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(report, "cmdClose"), Qt::LeftButton);
    });
    ASSERT_TRUE(compile());

    EXPECT_EQ(h.controller->queue().Entries(), QStringList{present});
    const QString text = QString::fromUtf8(readBytes(scriptPath));
    EXPECT_TRUE(text.contains(QStringLiteral("_OPEN \"") + present + u'"'));
    EXPECT_FALSE(text.contains(QStringLiteral("GONE")));
    // One drawing compiled gives 1, and the only box is the removal results, whose title starts
    // with a space.
    EXPECT_EQ(w->totalsCaption(), QStringLiteral("1"));
    EXPECT_EQ(h.boxes.titles(), QStringList{QStringLiteral(" Removal Results")});
}

// A drawing open elsewhere opens read-only and its QSAVE would stop the batch: the window
// asks, Yes leaves it out of this script, No keeps it; the queue keeps it either way.
TEST_F(CompileFromWindow, DrawingsThatWouldOpenReadOnlyAreLeftOutWhenTheUserSaysYes) {
    const QString open = h.drawingsDir() + QStringLiteral("/OPEN.dwg");
    const QString free = h.drawingsDir() + QStringLiteral("/FREE.dwg");
    writeBytes(open, "AC1015");
    writeBytes(free, "AC1015");
    // A .dwl2 file beside the drawing holding the user name makes OPEN.dwg count as open by bob,
    // although the lock file's name is in lower case.
    writeBytes(h.drawingsDir() + QStringLiteral("/open.dwl2"), "bob\r\n");
    frmMain* w = start();
    queueExample(w, {open, free});

    // Both answers run one after the other on the same window and queue.
    for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        SCOPED_TRACE(answer == MsgAnswer::Yes ? "Yes" : "No");
        h.boxes.clear();
        // The queued answer is given to the Yes/No box this compile shows, the only box expected.
        h.boxes.queueAnswer(answer);
        ASSERT_TRUE(compile());
        ASSERT_EQ(h.boxes.shown().size(), 1);
        const MessageBoxRequest& box = h.boxes.shown().first();
        EXPECT_EQ(box.title, QStringLiteral("Kestrune Alert"));
        EXPECT_EQ(box.buttons, MsgButtons::YesNo);
        EXPECT_TRUE(box.text.contains(open + QStringLiteral(" is open elsewhere by bob"))) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(free));
        // Yes leaves OPEN.dwg out of the script and No keeps it; FREE.dwg is in both.
        EXPECT_EQ(readBytes(scriptPath).contains("OPEN.dwg"), answer == MsgAnswer::No);
        EXPECT_TRUE(readBytes(scriptPath).contains("FREE.dwg"));
        EXPECT_EQ(h.controller->queue().Entries(), (QStringList{open, free}));
    }
}

TEST_F(CompileFromWindow, CompletionWindowShowsThePathAndOkWithTheBoxClearedStoresZero) {
    h.put(kStartup, QStringLiteral("ShowSCRComplete"), QStringLiteral("1"));
    frmMain* w = start();
    queueExample(w);

    QString shownPath, firstParagraph;
    bool optionsShownModal = false;
    auto watch = whenModalShown([&](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), QStringLiteral("frmScrComplete"));
        EXPECT_EQ(modal->windowTitle(), QStringLiteral(" Kestrune Message"));
        shownPath = control<QLabel>(modal, "lblOutputPathAndFile")->text();
        firstParagraph = control<QLabel>(modal, "Label3")->text();
        // "&Options" opens the options window modally over it; its OK closes it at once.
        auto options = whenModalNamed(QStringLiteral("frmOptions"), [&](QWidget* window) {
            optionsShownModal = true;
            QTest::mouseClick(control<QPushButton>(window, "Command2"), Qt::LeftButton);
        });
        QTest::mouseClick(control<QPushButton>(modal, "Command2"), Qt::LeftButton);
        // Clearing Check1 before OK makes the store hold 0 and turns the live flag off.
        control<QCheckBox>(modal, "Check1")->click();
        QTest::mouseClick(control<QPushButton>(modal, "Command1"), Qt::LeftButton);
    });
    ASSERT_TRUE(compile());
    EXPECT_EQ(shownPath, scriptPath);
    EXPECT_EQ(firstParagraph, frmScrComplete::designFirstParagraph());
    EXPECT_TRUE(optionsShownModal);
    EXPECT_FALSE(h.controller->completionWindow()->isVisible());
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("ShowSCRComplete"), {}), QStringLiteral("0"));
    EXPECT_FALSE(h.controller->settings().flag(Key::ShowSCRComplete));

    // Not shown again: a window appearing now would be a fault (and is closed so the test ends).
    bool shownAgain = false;
    // If the window did come again, clicking OK closes it, so the check below fails instead of the
    // test hanging.
    auto again = whenModalShown([&](QWidget* modal) {
        shownAgain = true;
        QTest::mouseClick(control<QPushButton>(modal, "Command1"), Qt::LeftButton);
    });
    ASSERT_TRUE(compile());
    EXPECT_FALSE(shownAgain);
}

TEST_F(CompileFromWindow, CompletionWindowKeepsTheSettingWhenOkLeavesTheBoxTicked) {
    h.put(kStartup, QStringLiteral("ShowSCRComplete"), QStringLiteral("1"));
    frmMain* w = start();
    queueExample(w);
    QString firstParagraph;
    auto watch = whenModalShown([&](QWidget* modal) {
        firstParagraph = control<QLabel>(modal, "Label3")->text();
        QTest::mouseClick(control<QPushButton>(modal, "Command1"), Qt::LeftButton);
    });
    ASSERT_TRUE(compile());
    EXPECT_EQ(firstParagraph, frmScrComplete::designFirstParagraph());
    // Left ticked, OK keeps the flag on and the stored text 1; the default absent would show the
    // key was never written.
    EXPECT_TRUE(h.controller->settings().flag(Key::ShowSCRComplete));
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("ShowSCRComplete"), QStringLiteral("absent")),
              QStringLiteral("1"));
}

TEST_F(CompileFromWindow, NoCompletionWindowWhileTheOptionsWindowIsShown) {
    h.put(kStartup, QStringLiteral("ShowSCRComplete"), QStringLiteral("1"));
    frmMain* w = start();
    // With the options window open modeless, no completion window comes, so compile() returns
    // without a modal to close.
    h.controller->options()->openModeless();
    queueExample(w);
    ASSERT_TRUE(compile()); // a modal window here would block the test
    EXPECT_FALSE(h.controller->completionWindow()->isVisible());
}

TEST_F(CompileFromWindow, AutoMinimizeMinimizesTheMainWindow) {
    h.put(kStartup, QStringLiteral("AutoMinimize"), QStringLiteral("1"));
    frmMain* w = start();
    queueExample(w);
    ASSERT_TRUE(compile());
    EXPECT_TRUE(w->isMinimized());
}

TEST_F(CompileFromWindow, SelectorDirectoryJoinsTheFavouritesKeptBefore) {
    h.put(kStartup, QStringLiteral("AutoADDFavourites"), QStringLiteral("1"));
    // Favourites.dat starts with one entry ending in CR LF.
    writeBytes(h.dir.file(QStringLiteral("Favourites.dat")), "/aaa/first/\r\n");
    frmMain* w = start();
    queueExample(w);
    ASSERT_TRUE(compile());
    // The compile appends the temporary folder, with a trailing slash, as a new CR LF line after
    // the kept entry.
    EXPECT_EQ(readBytes(h.dir.file(QStringLiteral("Favourites.dat"))),
              QByteArray("/aaa/first/\r\n") + h.dir.path().toUtf8() + "/\r\n");
}

} // namespace
