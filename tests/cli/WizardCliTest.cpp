/*
 * Runs each `wizard` subcommand of the CLI against a stored working state and checks the script it
 * stores, byte for byte with CR LF line ends. The fixture first writes a queue, a script and a
 * script name, then snapshots the queue and name bytes. Every case can then check that only the
 * script file changed, or that the old script remains after a refusal. The cases cover each
 * wizard's lines and defaults, --print writing to standard output instead of storing, title blocks
 * from a saved template, refused values, the answer length limit, and usage errors with help.
 */
#include "CliSandbox.h"
#include "platform/TextFile.h"
#include "support/FakeMessageBoxes.h"
#include "wizards/TitleBlockTemplates.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Turns C strings into a QStringList, so that argument lists can be written as brace lists.
QStringList args(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list)
        out.append(QString::fromUtf8(a));
    return out;
}

// Joins the lines and ends each with CR LF, as the stored script does; an empty string gives a
// bare CR LF line.
QByteArray crlfLines(std::initializer_list<const char*> list) {
    QByteArray out;
    for (const char* l : list)
        out += QByteArray(l) + "\r\n";
    return out;
}

class WizardCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(cli.isValid());
        // A stored state the wizards must leave alone, apart from the script.
        WorkingState state;
        state.queue = QStringList{QStringLiteral("/dwg/a.dwg")};
        state.script = QStringLiteral("OLD SCRIPT");
        state.scriptName = QStringLiteral("mine.scr");
        ASSERT_TRUE(writeWorkingState(cli.files(), state).ok());
        // The snapshots hold the exact bytes that writeWorkingState produced, which every wizard
        // run must leave as they are.
        queueBytes = readBytes(cli.files().queue);
        nameBytes = readBytes(cli.files().scriptName);
    }
    void expectOnlyScriptChanged(const QByteArray& script) {
        EXPECT_EQ(readBytes(cli.files().script), script);
        EXPECT_EQ(readBytes(cli.files().queue), queueBytes);
        EXPECT_EQ(readBytes(cli.files().scriptName), nameBytes);
    }
    // The first line of a Lisp wizard's script: a LOAD of the named file in the program folder's
    // LISP folder, ended by CR LF.
    QByteArray loadLine(const char* file) const {
        return "(LOAD \"" + cli.env().programDir.toUtf8() + "/LISP/" + file + "\")\r\n";
    }

    CliSandbox cli;
    QByteArray queueBytes, nameBytes;
};

// The rows show defaults and mappings. --type picks the PURGE letter (none gives A, layers LA,
// MLineStyles M). Yes/no values take any case. A trailing space and an empty value stay as
// written. pagesetup quotes its drawing and name, and writes <default> when --name is left out.
TEST_F(WizardCliTest, EachWizardStoresItsScript) {
    struct Row {
        QStringList run;
        QByteArray script; ///< as stored: the lines, each with CR LF
    } rows[] = {
        {args({"wizard", "purge"}), crlfLines({";-------------", "-PURGE", "A", "*", "N", ";-------------"})},
        {args({"wizard", "purge", "--type", "layers"}),
         crlfLines({";-------------", "-PURGE", "LA", "*", "N", ";-------------"})},
        {args({"wizard", "purge", "--type=MLineStyles"}),
         crlfLines({";-------------", "-PURGE", "M", "*", "N", ";-------------"})},
        {args({"wizard", "replace", "--search", "REV A", "--replace", "REV B"}),
         loadLine("REPTEXT.LSP") + crlfLines({";-------------", "REPTEXT", "REV A", "REV B", "Y", "N", "N",
                                              "ALL", "", ";-------------"})},
        {args({"wizard", "replace", "--search=A ", "--replace", "", "--blocks", "yes", "--text", "NO",
               "--dims=yes"}),
         loadLine("REPTEXT.LSP") + crlfLines({";-------------", "REPTEXT", "A ", "", "N", "Y", "Y", "Y",
                                              "ALL", "", ";-------------"})},
        // Values that look like options are still values.
        {args({"wizard", "replace", "--search", "-x", "--replace", "--print"}),
         loadLine("REPTEXT.LSP") + crlfLines({";-------------", "REPTEXT", "-x", "--print", "Y", "N", "N",
                                              "ALL", "", ";-------------"})},
        {args({"wizard", "log"}),
         loadLine("LOG_TEXT.LSP") + crlfLines({";-------------", "LOG_TEXT", "*SEARCH TEXT*", "ALL", "",
                                               "C:\\OUTPUT.TXT", ";-------------"})},
        {args({"wizard", "log", "--pattern", "#-??", "--report", "/home/ann/my log.txt"}),
         loadLine("LOG_TEXT.LSP") + crlfLines({";-------------", "LOG_TEXT", "#-??", "ALL", "",
                                               "/home/ann/my log.txt", ";-------------"})},
        {args({"wizard", "limits"}),
         loadLine("LIMITS_OUT.LSP") +
             crlfLines({";-------------", "LIMITS_OUT", "C:\\LIMITS_OUT.CSV", ";-------------"})},
        {args({"wizard", "pagesetup", "--drawing", "C:\\Std\\Setups.dwg", "--name", "A1 Plot"}),
         crlfLines({";-------------", "_EXPERT 2", "_-PSETUPIN", "\"C:\\Std\\Setups.dwg\"", "\"A1 Plot\"",
                    "_EXPERT 0", ";-------------"})},
        {args({"wizard", "pagesetup", "--drawing", ""}),
         crlfLines({";-------------", "_EXPERT 2", "_-PSETUPIN", "\"\"", "\"<default>\"", "_EXPERT 0",
                    ";-------------"})},
    };
    for (const Row& row : rows) {
        const CliRun r = cli.run(row.run);
        EXPECT_EQ(r.exitCode, 0) << qPrintable(row.run.join(u' ')) << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty());
        expectOnlyScriptChanged(row.script);
        // --print gives the same bytes and stores nothing.
        writeBytes(cli.files().script, "UNTOUCHED\r\n");
        // --print is appended last and must still count as an option here, while the same word
        // after --replace in a row above is a value.
        const CliRun printed = cli.run(row.run + QStringList{QStringLiteral("--print")});
        EXPECT_EQ(printed.exitCode, 0);
        EXPECT_EQ(printed.out, row.script) << qPrintable(row.run.join(u' '));
        expectOnlyScriptChanged("UNTOUCHED\r\n");
    }
}

// Only fields 0 and 5 are filled. The script holds one TB_WIZ1 group per filled field, in field
// order, with REGEN once after the last.
TEST_F(WizardCliTest, TitleBlockFromAStoredTemplate) {
    TitleBlockSet set;
    set.blockName = QStringLiteral("TITLE");
    set.names[0] = QStringLiteral("DATE");
    set.values[0] = QStringLiteral("$DATE$");
    set.names[5] = QStringLiteral("SHEET");
    set.values[5] = QStringLiteral("$SHEET$");
    FakeMessageBoxes boxes;
    // The template is saved in the data folder the CLI reads, under the mixed-case name Lot 7.
    ASSERT_TRUE(TitleBlockTemplates(cli.env().dataDir()).save(QStringLiteral("Lot 7"), set, boxes));
    const QByteArray expected =
        loadLine("TB_WIZ1.LSP") +
        crlfLines({";-------------", "TB_WIZ1", "TITLE", "DATE", "$DATE$", ";-------------", "TB_WIZ1",
                   "TITLE", "SHEET", "$SHEET$", "REGEN", ";-------------"});
    // The name as listed (upper-cased) and as saved both find the file.
    for (const char* name : {"LOT 7", "Lot 7"}) {
        writeBytes(cli.files().script, "UNTOUCHED\r\n");
        const CliRun r = cli.run(args({"wizard", "titleblock", "--template", name}));
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        expectOnlyScriptChanged(expected);
    }
    // A lower-case name finds the template too, and --print gives the same script.
    EXPECT_EQ(cli.run(args({"wizard", "titleblock", "--template", "lot 7", "--print"})).out, expected);
    // The window's working file is the window's own: the command neither reads nor writes it.
    EXPECT_FALSE(QFile::exists(cli.program().dataFile(QStringLiteral("tbw_temp"))));
}

// Each answer becomes one script line, so a line break would add a line of its own, such as ERASE
// ALL. A quote inside the quoted drawing path, an unknown template and a name with a path part are
// refused as well: status 1, and the old script is kept.
TEST_F(WizardCliTest, RefusedFieldsAndMissingTemplatesFail) {
    const QStringList runs[] = {
        args({"wizard", "replace", "--search", "A\nERASE ALL", "--replace", "B"}),
        args({"wizard", "log", "--report", "x\r\ny"}),
        args({"wizard", "limits", "--report", "a\nb"}),
        args({"wizard", "pagesetup", "--drawing", "/dwg/\"odd\".dwg"}),
        args({"wizard", "titleblock", "--template", "NOPE"}),
        args({"wizard", "titleblock", "--template", "../DATA/x"}),
    };
    for (const QStringList& run : runs) {
        const CliRun r = cli.run(run);
        EXPECT_EQ(r.exitCode, 1) << qPrintable(run.join(u' '));
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
        expectOnlyScriptChanged("OLD SCRIPT\r\n");
    }
}

// getstring hands a Lisp command at most 132 characters: a longer answer is refused, never cut.
TEST_F(WizardCliTest, AnswersLongerThanTheCadProgramReadsAreRefused) {
    // The 9 characters of /reports/ plus 124 give 133, one past the limit; the error names the
    // field by its prompt.
    const QByteArray longReport = "/reports/" + QByteArray(124, 'r'); // 133 characters
    const CliRun refused = cli.run({QStringLiteral("wizard"), QStringLiteral("limits"),
                                    QStringLiteral("--report"), QString::fromUtf8(longReport)});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("\"Report in:\" is 133 characters long")) << refused.err.toStdString();
    expectOnlyScriptChanged("OLD SCRIPT\r\n");

    // Cut to 132 characters, the same answer is stored whole, on its own CR LF line.
    const CliRun taken = cli.run({QStringLiteral("wizard"), QStringLiteral("limits"),
                                  QStringLiteral("--report"), QString::fromUtf8(longReport.left(132))});
    EXPECT_EQ(taken.exitCode, 0) << taken.err.toStdString();
    EXPECT_TRUE(readBytes(cli.files().script).contains(longReport.left(132) + "\r\n"));
}

// Each of these is a usage error with status 2: no wizard, an unknown wizard, a bad or missing
// --type value, an option of another wizard, an extra word, a missing required option, a yes/no
// value that is neither, and a repeated option.
TEST_F(WizardCliTest, UsageErrorsAndHelp) {
    const QStringList wrong[] = {
        args({"wizard"}),
        args({"wizard", "frob"}),
        args({"wizard", "purge", "--type", "layer"}),
        args({"wizard", "purge", "--type"}),
        args({"wizard", "purge", "--pattern", "x"}),
        args({"wizard", "purge", "extra"}),
        args({"wizard", "replace", "--search", "A"}),
        args({"wizard", "replace", "--search", "A", "--replace", "B", "--dims", "maybe"}),
        args({"wizard", "log", "--report", "a", "--report", "b"}),
        args({"wizard", "pagesetup", "--name", "A1"}),
        args({"wizard", "titleblock"}),
    };
    for (const QStringList& run : wrong) {
        const CliRun r = cli.run(run);
        EXPECT_EQ(r.exitCode, 2) << qPrintable(run.join(u' '));
        EXPECT_TRUE(r.err.contains("Try 'kestrune-cli wizard --help'")) << qPrintable(run.join(u' '));
        expectOnlyScriptChanged("OLD SCRIPT\r\n");
    }
    // Both the general help and one wizard's help list every field of every wizard.
    for (const QStringList& run : {args({"wizard", "--help"}), args({"wizard", "titleblock", "--help"})}) {
        const CliRun r = cli.run(run);
        EXPECT_EQ(r.exitCode, 0);
        for (const char* field : {"--type", "--search", "--replace", "--text", "--dims", "--blocks",
                                  "--pattern", "--report", "--drawing", "--name", "--template", "--print"})
            EXPECT_TRUE(r.out.contains(field)) << field;
    }
    EXPECT_TRUE(cli.run(args({"--help"})).out.contains("wizard"));
}

} // namespace
