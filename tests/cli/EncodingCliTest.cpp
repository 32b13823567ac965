/*
 * Runs the command-line program in a CliSandbox and checks how it handles text that is not valid
 * UTF-8. Input read from a file, from standard input or from a queue list is taken as
 * Windows-1252, with a warning naming its source. What is stored afterwards is UTF-8, and the
 * compile writes the encoding chosen in the settings. SetUp asserts the sandbox before any test
 * runs. Each test then compares exit codes, standard output and error, and the bytes of the files
 * the sandbox names.
 */
#include "CliSandbox.h"
#include "library/CommandCapture.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class EncodingCliTest : public ::testing::Test {
  protected:
    // A failed ASSERT here ends the test before its body, so no command runs against a sandbox
    // that could not be set up.
    void SetUp() override { ASSERT_TRUE(cli.isValid()); }
    CliSandbox cli;
};

// Files written on Windows: "Café" and "€" in Windows-1252, which are no valid UTF-8.
const QByteArray kCp1252Script = "_-TEXT 0,0 2.5 0 Caf\xE9 \x80" "5\r\n_QSAVE\r\n";
// The same script line in UTF-8. It is also the stored script expected after every `script set`
// below, whichever encoding or BOM the input came in.
const QByteArray kUtf8Script = "_-TEXT 0,0 2.5 0 Caf\xC3\xA9 \xE2\x82\xAC" "5\r\n_QSAVE\r\n";

TEST_F(EncodingCliTest, ScriptSetReadsWindows1252AndSaysSoNamingTheFile) {
    // The name holds a space, and the warning must carry the path unchanged.
    const QString source = cli.tempPath(QStringLiteral("from windows.scr"));
    struct Row {
        QByteArray bytes;
        QByteArray warning; // empty: nothing on standard error
    } rows[] = {
        {kCp1252Script, "kestrune-cli script: " + source.toUtf8() +
                            " is not UTF-8 text; it was read as Windows-1252.\n"},
        {kUtf8Script, ""},
        {"\xEF\xBB\xBF" + kUtf8Script, ""},
    };
    // Each row is run twice, once from the file and once piped to "-", so the same bytes are
    // checked from both sources.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bytes.toHex().toStdString());
        writeBytes(source, row.bytes);
        const CliRun r = cli.run({QStringLiteral("script"), QStringLiteral("set"), source});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(r.err, row.warning);
        // The stored script is plain UTF-8 for all three rows, so the BOM of the third row is not
        // kept.
        EXPECT_EQ(readBytes(cli.files().script), kUtf8Script); // one final line end dropped, one CR LF added

        const CliRun piped = cli.run({QStringLiteral("script"), QStringLiteral("set"), QStringLiteral("-")}, row.bytes);
        ASSERT_EQ(piped.exitCode, 0);
        // The piped warning is the file warning with the path replaced by "standard input". For
        // the UTF-8 rows the warning is empty, so the replace does nothing.
        EXPECT_EQ(piped.err, QByteArray(row.warning).replace(source.toUtf8(), "standard input"));
        EXPECT_EQ(readBytes(cli.files().script), kUtf8Script); // one final line end dropped, one CR LF added
    }
}

TEST_F(EncodingCliTest, CaptureReadsAWindows1252History) {
    // The expectation is built with the program's own CaptureScript and encodeText from the
    // decoded line, plus a CR LF. The test therefore fixes only the decoding, not the script's
    // exact form.
    const QByteArray expected = encodeText(CaptureScript(QStringLiteral("Enter name: café\r\n"))) + "\r\n";
    const CliRun r = cli.run({QStringLiteral("capture"), QStringLiteral("-")}, "Enter name: caf\xE9\r\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, QByteArray("kestrune-cli capture: standard input is not UTF-8 text; it was read as "
                                "Windows-1252.\n"));
}

TEST_F(EncodingCliTest, QueueLoadReadsAWindows1252ListAndListPrintsPlainLf) {
    // queue load is given the bare name WIN and is expected to find WIN.LST in the data folder.
    const QString list = cli.env().dataDir() + QStringLiteral("WIN.LST");
    writeBytes(list, "C:\\DWG\\Caf\xE9.dwg\r\nC:\\DWG\\B.dwg\r\n");
    const CliRun loaded = cli.run({QStringLiteral("queue"), QStringLiteral("load"), QStringLiteral("WIN")});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err.constData();
    EXPECT_EQ(loaded.err, "kestrune-cli queue: " + list.toUtf8() + " is not UTF-8 text; it was read as Windows-1252.\n");
    // The window's file: CR LF as always; the terminal's listing: LF only.
    EXPECT_EQ(readBytes(cli.files().queue), QByteArray("C:\\DWG\\Caf\xC3\xA9.dwg\r\nC:\\DWG\\B.dwg\r\n"));
    const CliRun listed = cli.run({QStringLiteral("queue"), QStringLiteral("list")});
    EXPECT_EQ(listed.out, QByteArray("C:\\DWG\\Caf\xC3\xA9.dwg\nC:\\DWG\\B.dwg\n"));
    // Saving the queue back writes UTF-8 with CR LF, so the Windows-1252 bytes of the input are
    // not reproduced.
    ASSERT_EQ(cli.run({QStringLiteral("queue"), QStringLiteral("save"), QStringLiteral("BACK")}).exitCode, 0);
    EXPECT_EQ(readBytes(cli.env().dataDir() + QStringLiteral("BACK.LST")),
              QByteArray("C:\\DWG\\Caf\xC3\xA9.dwg\r\nC:\\DWG\\B.dwg\r\n"));
}

TEST_F(EncodingCliTest, TheEncodingSettingTakesOnlyItsThreeNames) {
    for (const char* good : {"UTF-8", "UTF-8 BOM", "Windows-1252"}) {
        const CliRun r = cli.run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Startup"),
                                  QStringLiteral("Encoding"), QString::fromUtf8(good)});
        EXPECT_EQ(r.exitCode, 0) << good << r.err.constData();
    }
    const CliRun bad = cli.run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Startup"),
                                QStringLiteral("Encoding"), QStringLiteral("Latin-9")});
    // Any other name fails, and the error lists the three that are accepted.
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.err.contains("UTF-8, UTF-8 BOM and Windows-1252")) << bad.err.constData();
    // The get must return Windows-1252, the last value the loop set, so the refused set left the
    // setting unchanged.
    const CliRun kept = cli.run({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("Startup"),
                                 QStringLiteral("Encoding")});
    EXPECT_EQ(kept.out, QByteArray("Windows-1252\n"));
}

// The compile writes the chosen encoding; a character it cannot hold stops the compile.
TEST_F(EncodingCliTest, CompileWritesWindows1252OrRefusesACharacterItCannotHold) {
    const QString out = cli.tempPath(QStringLiteral("out.scr"));
    const QString dwg = cli.tempPath(QStringLiteral("A.dwg"));
    // A small drawing file, so that the queue has an entry to compile.
    writeBytes(dwg, "AC1015");
    // Send the output to the temporary path instead of the default path, and choose Windows-1252.
    for (const QStringList& set :
         {QStringList{"Paths", "OutputAlt", out}, QStringList{"Startup", "OutputToDefaultPath", "0"},
          QStringList{"Startup", "Encoding", "Windows-1252"}})
        ASSERT_EQ(cli.run(QStringList{"settings", "set"} + set).exitCode, 0);
    ASSERT_EQ(cli.run({QStringLiteral("queue"), QStringLiteral("add"), dwg}).exitCode, 0);
    ASSERT_EQ(cli.run({QStringLiteral("script"), QStringLiteral("set"), QStringLiteral("-")}, kUtf8Script).exitCode, 0);
    const CliRun compiled = cli.run({QStringLiteral("compile")});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.err.constData();
    const QByteArray written = readBytes(out);
    // The UTF-8 script comes out as the Windows-1252 bytes of kCp1252Script, and no UTF-8 form of
    // the accented letter is left.
    EXPECT_TRUE(written.contains("_-TEXT 0,0 2.5 0 Caf\xE9 \x80" "5\r\n")) << written.constData();
    EXPECT_FALSE(written.contains("\xC3\xA9"));

    // A line with a character that has no Windows-1252 byte. The error must name its code point.
    ASSERT_EQ(cli.run({QStringLiteral("script"), QStringLiteral("set"), QStringLiteral("-")}, "_-TEXT 0,0 2.5 0 \xCE\xA9\r\n").exitCode, 0);
    const CliRun refused = cli.run({QStringLiteral("compile")});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains("U+03A9")) << refused.err.constData();
    // The refused compile leaves the earlier output byte for byte, so a failed compile neither
    // writes nor truncates the file.
    EXPECT_EQ(readBytes(out), written);
}

} // namespace
