// The command capture window over a started main window: every row of the capture table
// through paste and parse, byte for byte; the buttons' states; the hand-over; the lifecycle.
#include "library/widgets/frmcapture.h"

#include "app/widgets/MainWindowHarness.h"
#include "gui/FormBuilder.h"
#include "library/CommandCapture.h"
#include "platform/TextFile.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Expected in place of the typed point for a "Specify opposite corner" line; the match is
// case-sensitive, since the row with "Corner" keeps its "5,5".
const QString kMouse = QStringLiteral("< *** POINT(S) SELECTED WITH MOUSE *** >");

// Starts the harnessed main window once for each test; each test then drives the capture window
// through real button clicks and the harness clipboard.
class CaptureWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        // Stored before start() so the starting window reads it; the boxes shown while starting
        // are then cleared, so that h.boxes.shown() in a test holds only what that test caused.
        h.put(QStringLiteral("Startup"), QStringLiteral("TipsShow"), QStringLiteral("0"));
        main = h.start();
        ASSERT_TRUE(main);
        h.boxes.clear();
    }
    // The controller hands out the window. After a hide it gives back the same one with its input
    // kept, and after a close and the deferred deletes it gives a fresh one, as the last two tests
    // show.
    frmcapture* window() {
        frmcapture* w = h.controller->commandCapture();
        w->show();
        return w;
    }
    template <class W> W* get(QWidget* w, const char* name) { return control<W>(w, name); }
    void click(QWidget* w, const char* name) { get<QPushButton>(w, name)->click(); }
    bool enabled(QWidget* w, const char* name) { return get<QPushButton>(w, name)->isEnabled(); }
    /// Paste and parse, as the user does it; the bytes of the captured script.
    QByteArray capture(frmcapture* w, const QString& history) {
        // Paste must come before parse: until a paste the parse button stays disabled, and
        // clicking a disabled button does nothing.
        h.clipboard.setText(history);
        click(w, "cmdPastefromClip");
        click(w, "cmdParseScr");
        return encodeText(w->capturedScript());
    }

    MainWindowHarness h;
    frmMain* main = nullptr;
};

// One pasted history line and the one script line it must give. An empty output stands for an
// empty line, so "Command:" gives ";BEGIN SCRIPT\r\n\r\n;END SCRIPT".
struct Row {
    const char* input;
    QString output;
};

// Each row is pasted alone, so the script is the frame around that row's output. Most rows keep
// what follows the last colon, trimmed and upper-cased: "Select objects: 1 found" gives "1 FOUND",
// and "At 12:30" gives "30", not "12:30".
TEST_F(CaptureWindowTest, EachInputLineGivesItsOutputLine) {
    const Row rows[] = {
        {"Command: ZOOM", QStringLiteral("ZOOM")},
        {"Specify first point: 0,0", QStringLiteral("0,0")},
        {"Select objects: 1 found", QStringLiteral("1 FOUND")},
        {"Specify opposite corner: 10,10", kMouse},
        {"Command:", QString()},
        {"Enter an option [...]: m", QStringLiteral("M")},
        {"At 12:30", QStringLiteral("30")},
        {"Specify opposite Corner: 5,5", QStringLiteral("5,5")},
    };
    // One window serves every row: each paste replaces the input and each parse builds the script
    // anew.
    frmcapture* w = window();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(capture(w, QString::fromUtf8(row.input)),
                  ";BEGIN SCRIPT\r\n" + encodeText(row.output) + "\r\n;END SCRIPT");
    }
}

// A colon alone does not keep a line: "Current layer:  0" is dropped like the two lines without
// one. A dropped line leaves no empty line between the frame lines.
TEST_F(CaptureWindowTest, DroppedLinesLeaveOnlyTheFrame) {
    frmcapture* w = window();
    for (const char* line : {"Regenerating model.", "Current layer:  0", "no colon at all"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(capture(w, QString::fromUtf8(line)), QByteArray(";BEGIN SCRIPT\r\n;END SCRIPT"));
    }
}

TEST_F(CaptureWindowTest, AWholeHistoryInEveryLineEndParsesTheSame) {
    // Traced: ZOOM is kept and e gives E. "Regenerating model." is dropped, -LAYER is kept and the
    // "Current layer" line is dropped. s and walls give S and WALLS, the bare option prompt gives
    // an empty line, and the opposite corner gives the mouse text.
    const QByteArray expected = ";BEGIN SCRIPT\r\nZOOM\r\nE\r\n-LAYER\r\nS\r\nWALLS\r\n\r\n"
                                "< *** POINT(S) SELECTED WITH MOUSE *** >\r\n;END SCRIPT";
    const QString session = QStringLiteral("Command: ZOOM\r\n"
                                           "[All/Center/Extents] <real time>: e\r\n"
                                           "Regenerating model.\r\n"
                                           "Command: -LAYER\r\n"
                                           "Current layer:  \"0\"\r\n"
                                           "Enter an option [?/Make/Set/New]: s\r\n"
                                           "Enter layer name to make current: walls\r\n"
                                           "Enter an option [?/Make/Set/New]:\r\n"
                                           "Specify opposite corner: 3,3\r\n");
    frmcapture* w = window();
    // The history is rewritten with CR LF, with LF alone and with CR alone. The same bytes are
    // expected each time, so the script always ends its lines with CR LF.
    for (const char* end : {"\r\n", "\n", "\r"}) {
        // The line end is traced in hex, since CR and LF do not print.
        SCOPED_TRACE(QByteArray(end).toHex().constData());
        QString history = session;
        history.replace(QStringLiteral("\r\n"), QString::fromLatin1(end));
        EXPECT_EQ(capture(w, history), expected);
        // Parsing again rebuilds the same script from scratch.
        click(w, "cmdParseScr");
        EXPECT_EQ(encodeText(w->capturedScript()), expected);
    }
}

TEST_F(CaptureWindowTest, ButtonsWaitForPasteAndParse) {
    frmcapture* w = window();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Kestrune Command Capture"));
    EXPECT_EQ(w->inputText(), capture::instructionText());
    EXPECT_FALSE(enabled(w, "cmdParseScr"));
    EXPECT_FALSE(enabled(w, "cmdCopyToKestrune"));
    // Typing into the input box does not enable the parse.
    QTest::keyClicks(get<QPlainTextEdit>(w, "Text1"), QStringLiteral("Command: LINE"));
    EXPECT_FALSE(enabled(w, "cmdParseScr"));
    // An empty clipboard pastes an empty input.
    h.clipboard.setText(QString());
    click(w, "cmdPastefromClip");
    EXPECT_EQ(w->inputText(), QString());
    EXPECT_TRUE(enabled(w, "cmdParseScr"));
    EXPECT_FALSE(enabled(w, "cmdCopyToKestrune"));
    // Parsing an empty input still gives the frame, and it is the parse, not the paste, that
    // enables the hand-over.
    click(w, "cmdParseScr");
    EXPECT_EQ(w->capturedScript(), QStringLiteral(";BEGIN SCRIPT\r\n;END SCRIPT"));
    EXPECT_TRUE(enabled(w, "cmdCopyToKestrune"));
    // Clear undoes both steps: the instructions return, the output empties and both buttons are
    // disabled again.
    click(w, "cmdClear");
    EXPECT_EQ(w->inputText(), capture::instructionText());
    EXPECT_EQ(w->capturedScript(), QString());
    EXPECT_FALSE(enabled(w, "cmdParseScr"));
    EXPECT_FALSE(enabled(w, "cmdCopyToKestrune"));
}

TEST_F(CaptureWindowTest, HandOverReplacesTheUserScriptAndEmptiesItsName) {
    // Work and a name are set beforehand, so the test shows that the hand-over replaces the one
    // and empties the other without asking.
    main->replaceUserScript(QStringLiteral("UNSAVED WORK"));
    main->setScriptName(QStringLiteral("MINE"));
    const QString history = QStringLiteral("Command: ZOOM\nSpecify corner of window: e\n");
    bool closedWithEmptyOutput = false;
    bool buttonsDisabled = false;
    {
        auto watch = whenModalShown([&](QWidget* modal) {
            // A failed ASSERT here leaves only the callback; the checks after the block then fail
            // the test.
            auto* w = qobject_cast<frmcapture*>(modal);
            ASSERT_TRUE(w);
            capture(w, history);
            // The copy click hands the script to the main window and hides this window.
            click(w, "cmdCopyToKestrune");
        });
        // The script panel's "Capture" opens it.
        get<QPushButton>(main, "cmdCCU")->click();
    }
    EXPECT_TRUE(h.boxes.shown().isEmpty()) << "nothing is asked";
    // The history used LF alone, yet the handed-over script ends its lines with CR LF.
    EXPECT_EQ(main->userScript(), QStringLiteral(";BEGIN SCRIPT\r\nZOOM\r\nE\r\n;END SCRIPT"));
    EXPECT_EQ(get<QLineEdit>(main, "Text2")->text(), QString());
    // Only hidden: the next opening keeps the input, with the output emptied.
    frmcapture* again = h.controller->commandCapture();
    EXPECT_FALSE(again->isVisible());
    // The kept input has had its LF line ends turned into CR LF by the paste.
    EXPECT_EQ(again->inputText(), QStringLiteral("Command: ZOOM\r\nSpecify corner of window: e\r\n"));
    closedWithEmptyOutput = again->capturedScript().isEmpty();
    buttonsDisabled = !enabled(again, "cmdParseScr") && !enabled(again, "cmdCopyToKestrune");
    EXPECT_TRUE(closedWithEmptyOutput);
    EXPECT_TRUE(buttonsDisabled);
}

TEST_F(CaptureWindowTest, CloseBoxDiscardsTheWindowAndTheInstructionsComeBack) {
    {
        auto watch = whenModalShown([&](QWidget* modal) {
            capture(qobject_cast<frmcapture*>(modal), QStringLiteral("Command: ZOOM"));
            // Closed by its close box instead of the copy button, so nothing is handed over.
            modal->close();
        });
        // Opened from the menu command this time, not from the script panel's button.
        emit main->menuCommand(MenuCommand::CommandCapture);
    }
    // Carries out deletions posted with deleteLater(), so a window discarded on close is destroyed
    // before commandCapture() is asked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmcapture* fresh = h.controller->commandCapture();
    EXPECT_EQ(fresh->inputText(), capture::instructionText());
    EXPECT_EQ(fresh->capturedScript(), QString());
    EXPECT_EQ(main->userScript(), QString()) << "closing hands nothing over";
}

} // namespace
