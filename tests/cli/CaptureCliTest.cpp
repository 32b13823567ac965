/*
 * Runs the sandboxed kestrune-cli copy and checks its capture command against the library's own
 * CaptureScript parse. Each saved text-window history goes in three ways: from a file, from '-',
 * and from standard input with no argument. All three must print the same bytes with a closing
 * CRLF. The --set form writes the parse into the stored user script, empties the script name and
 * leaves the queue alone, and a later 'script show' must echo it. The failure cases fix the
 * statuses: 1 for an unreadable input or an unwritable store, 2 for usage errors, 0 for help.
 */
#include "CliSandbox.h"
#include "library/CommandCapture.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class CaptureCliTest : public ::testing::Test {
  protected:
    // A failed ASSERT here ends the test before any run, so no expectation is checked against a
    // copy that was never made.
    void SetUp() override { ASSERT_TRUE(cli.isValid()); }
    CliSandbox cli;
};

struct HistoryCase {
    const char* what;
    QByteArray history;
};

// The histories cover each line ending the parse must accept: CRLF, lone LF, and lone CR with no
// final ending. They also cover text with no colon at all and a UTF-8 answer whose bytes must
// survive the decode and encode unchanged.
const HistoryCase kHistories[] = {
    {"crlf",
     "Command: -LAYER\r\nCurrent layer:  \"0\"\r\nEnter an option [?/Make/Set/New]: s\r\n"
     "Enter layer name to make current or <select object>: walls\r\nEnter an option [?/Make/Set/New]:\r\n"
     "Command: ZOOM\r\nSpecify opposite corner: 4,4\r\nRegenerating model.\r\n"},
    {"lone_lf_from_linux",
     "Command: ZOOM\nSpecify corner of window or [All/Extents]: e\nRegenerating model.\n"},
    {"lone_cr", "Command: ZOOM\rSpecify corner of window or [All/Extents]: e"},
    {"no_colon_at_all", "Regenerating model.\r\n"},
    {"utf8_answer", "Enter name: stra\xc3\x9f"
                    "e\n"},
};

TEST_F(CaptureCliTest, PrintsTheSameBytesAsTheWindowsParse) {
    for (const HistoryCase& c : kHistories) {
        SCOPED_TRACE(c.what);
        // The expected bytes are the library's parse of the decoded history, encoded back, plus
        // the CRLF the command ends its output with.
        const QByteArray expected = encodeText(CaptureScript(decodeText(c.history))) + "\r\n";
        const QString file = cli.tempPath(QStringLiteral("history.txt"));
        writeBytes(file, c.history);
        const CliRun fromFile = cli.run({QStringLiteral("capture"), file});
        EXPECT_EQ(fromFile.exitCode, 0);
        EXPECT_EQ(fromFile.out, expected);
        EXPECT_EQ(fromFile.err, QByteArray());
        // '-' and a missing file argument both mean standard input, so the same history is piped
        // through each and must give what the file gave.
        for (const QStringList& args : {QStringList{"capture", "-"}, QStringList{"capture"}}) {
            const CliRun piped = cli.run(args, c.history);
            EXPECT_EQ(piped.exitCode, 0);
            EXPECT_EQ(piped.out, expected);
        }
    }
    // One row spelled out, so that the comparison above cannot agree with a wrong parse.
    const CliRun r = cli.run({QStringLiteral("capture"), QStringLiteral("-")}, kHistories[0].history);
    // Traced from the CRLF row: -LAYER starts the script, the answers s and walls come out as S
    // and WALLS, and the empty option answer becomes an empty line. The typed corner 4,4 after
    // ZOOM is written as the mouse-selection marker.
    EXPECT_EQ(r.out, QByteArray(";BEGIN SCRIPT\r\n-LAYER\r\nS\r\nWALLS\r\n\r\nZOOM\r\n"
                                "< *** POINT(S) SELECTED WITH MOUSE *** >\r\n;END SCRIPT\r\n"));
}

TEST_F(CaptureCliTest, SetStoresTheUserScriptAndEmptiesTheName) {
    // The old script, name and queue are seeded so the test can tell what --set replaced from what
    // it left alone.
    writeBytes(cli.files().script, "OLD\r\n");
    writeBytes(cli.files().scriptName, "OLDNAME\r\n");
    writeBytes(cli.files().queue, "/dwg/a.dwg\r\n");
    const QByteArray history = "Command: ZOOM\nSpecify corner of window or [All/Extents]: e\n";
    const CliRun r =
        cli.run({QStringLiteral("capture"), QStringLiteral("--set"), QStringLiteral("-")}, history);
    EXPECT_EQ(r.exitCode, 0);
    // With --set nothing goes to standard output; the parse lands only in the store.
    EXPECT_EQ(r.out, QByteArray());
    EXPECT_EQ(readBytes(cli.files().script), encodeText(CaptureScript(decodeText(history))) + "\r\n");
    // Spelled out too: the answer e to the ZOOM prompt becomes E between the BEGIN and END
    // markers.
    EXPECT_EQ(readBytes(cli.files().script), QByteArray(";BEGIN SCRIPT\r\nZOOM\r\nE\r\n;END SCRIPT\r\n"));
    // An emptied name is one CRLF, not an empty or missing file.
    EXPECT_EQ(readBytes(cli.files().scriptName), QByteArray("\r\n"));
    EXPECT_EQ(readBytes(cli.files().queue), QByteArray("/dwg/a.dwg\r\n")) << "the queue is not touched";

    // Reading back through a second command shows the stored bytes are the ones the program itself
    // uses.
    const CliRun shown = cli.run({QStringLiteral("script"), QStringLiteral("show")});
    EXPECT_EQ(shown.out, QByteArray(";BEGIN SCRIPT\r\nZOOM\r\nE\r\n;END SCRIPT\r\n"));
}

TEST_F(CaptureCliTest, FailuresAndUsage) {
    const CliRun missing = cli.run({QStringLiteral("capture"), cli.tempPath(QStringLiteral("none.txt"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, QByteArray());
    // An unreadable file gives status 1 and no output, and the reason is prefixed with the program
    // and command name.
    EXPECT_TRUE(missing.err.startsWith("kestrune-cli capture: cannot read ")) << missing.err.constData();

    // A second file argument is a usage error, status 2, that points at the command's help.
    const CliRun two = cli.run({QStringLiteral("capture"), QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(two.exitCode, 2);
    EXPECT_TRUE(two.err.contains("Try 'kestrune-cli capture --help'"));

    const CliRun unknown = cli.run({QStringLiteral("capture"), QStringLiteral("--frob")});
    EXPECT_EQ(unknown.exitCode, 2);

    const CliRun help = cli.run({QStringLiteral("capture"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: kestrune-cli capture [--set] [FILE|-]\n"));

    // A store that cannot be written is a failure with its reason.
    const QString data = cli.program().path() + "/DATA";
    // DATA is made read-and-enter only so the --set write must fail; runUnprivileged keeps a root
    // run from passing over these bits.
    ASSERT_TRUE(QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const CliRun blocked =
        cli.runUnprivileged({QStringLiteral("capture"), QStringLiteral("--set")}, "Command: ZOOM\n");
    // Write permission comes back right after the run, before any check, so the sandbox folder is
    // writable again whatever the checks find.
    QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(blocked.exitCode, 1) << blocked.err.constData();
    EXPECT_TRUE(blocked.err.contains("cannot store the user script")) << blocked.err.constData();
}

} // namespace
