// `kestrune-cli capture` on a saved history prints exactly what the capture window makes of
// the same history pasted from the clipboard (plus the one CR LF that ends a script file).
#include "settings/AppServices.h"
#include "cli/CliSandbox.h"
#include "gui/FormBuilder.h"
#include "library/widgets/frmcapture.h"
#include "platform/TextFile.h"
#include "support/FakeClipboard.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/MemorySettingsStore.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;

namespace {

struct History {
    const char* what;
    QByteArray bytes;
};

TEST(CaptureWindowAndCli, AHistoryFileGivesTheSameBytesAsTheWindowsParse) {
    const History histories[] = {
        {"crlf", "Command: -LAYER\r\nCurrent layer:  \"0\"\r\nEnter an option [?/Make/Set/New]: s\r\n"
                 "Enter layer name: walls\r\nEnter an option [?/Make/Set/New]:\r\nRegenerating model.\r\n"},
        {"lone_lf_as_saved_on_linux",
         "Command: ZOOM\nSpecify corner of window: e\nSpecify opposite corner: 1,1\n"},
        {"lone_cr_and_mixed", "Command: A\rCommand: B\r\nCommand: C\nAt 12:30"},
        {"empty_lines_and_no_final_end", "Command: LINE\n\n\r\nSpecify first point: 0,0"},
        {"tab_and_utf8", "Command: \tLINE\nEnter name: stra\xc3\x9f"
                         "e\n"},
        // A no-break space is no blank: the line is kept by both, with the space.
        {"no_break_space", "Enter text: A\xc2\xa0 B\n"},
    };
    CliSandbox cli;
    ASSERT_TRUE(cli.isValid());
    MemorySettingsStore store;
    FakeMessageBoxes boxes;
    FixedClock clock(QDateTime(QDate(2002, 3, 15), QTime(10, 0, 0)));
    FakeUserInfo user(QStringLiteral("drafter"), QStringLiteral("CADPC"));
    FakeProgramStarter starter;
    FakeClipboard clipboard;
    AppServices services{store, boxes, clock, cli.env(), user, starter, clipboard};
    frmcapture window(services);
    window.show();
    for (const History& h : histories) {
        SCOPED_TRACE(h.what);
        clipboard.setText(decodeText(h.bytes));
        control<QPushButton>(&window, "cmdPastefromClip")->click();
        control<QPushButton>(&window, "cmdParseScr")->click();
        const QByteArray fromWindow = encodeText(window.capturedScript());
        ASSERT_TRUE(fromWindow.startsWith(";BEGIN SCRIPT\r\n"));

        const QString path = cli.tempPath(QStringLiteral("history.txt"));
        writeBytes(path, h.bytes);
        const CliRun r = cli.run({QStringLiteral("capture"), path});
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(r.out, fromWindow + "\r\n");
    }
    // One row spelled out, so that both cannot agree on a wrong parse.
    clipboard.setText(decodeText(histories[0].bytes));
    control<QPushButton>(&window, "cmdPastefromClip")->click();
    control<QPushButton>(&window, "cmdParseScr")->click();
    EXPECT_EQ(encodeText(window.capturedScript()),
              QByteArray(";BEGIN SCRIPT\r\n-LAYER\r\nS\r\nWALLS\r\n\r\n;END SCRIPT"));
}

} // namespace
