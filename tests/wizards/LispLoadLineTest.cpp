/*
 * Tests the one-line Lisp load command that the wizard scripts start with. LispLoadLine joins a
 * program folder, a LISP subfolder and a file name. LispSelectorLine joins a chosen folder and
 * file with no subfolder. In both, the Windows style upper-cases the whole line. Both styles turn
 * backslashes into slashes, and every line ends in CR LF. Quotes and control characters in a
 * folder are escaped so that the path stays one Lisp string on one line. LispSelectorAccepts
 * decides which file names the selector offers.
 */
#include "wizards/LispLoadLine.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace kestrune;

namespace {

// Each row is traced through folder, then LISP, then file, each joined by one slash. For example,
// "C:\\Tools" with "REPTEXT.LSP" gives "C:/TOOLS/LISP/REPTEXT.LSP". The escaping rows show that a
// quote becomes backslash-quote, and LF, CR and tab become a backslash with three octal digits
// (\012, \015, \011).
TEST(LispLoadLineTest, BuildsTheLoadLineForEachStyle) {
    struct Row {
        QString programDir;
        QString file;
        PathStyle style;
        QString line;
    } rows[] = {
        // The Windows style upper-cases the whole line and turns backslashes into slashes.
        {QStringLiteral("C:\\Cad Tools\\Batch"), QStringLiteral("REPTEXT.LSP"), PathStyle::Windows,
         QStringLiteral("(LOAD \"C:/CAD TOOLS/BATCH/LISP/REPTEXT.LSP\")\r\n")},
        {QStringLiteral("c:\\tools\\my batch"), QStringLiteral("tb_wiz1.lsp"), PathStyle::Windows,
         QStringLiteral("(LOAD \"C:/TOOLS/MY BATCH/LISP/TB_WIZ1.LSP\")\r\n")},
        {QStringLiteral("C:\\Tools"), QStringLiteral("REPTEXT.LSP"), PathStyle::Windows,
         QStringLiteral("(LOAD \"C:/TOOLS/LISP/REPTEXT.LSP\")\r\n")},
        // The host style keeps the case: another case names another file here.
        {QStringLiteral("/home/ann/kestrune"), QStringLiteral("REPTEXT.LSP"), PathStyle::Posix,
         QStringLiteral("(LOAD \"/home/ann/kestrune/LISP/REPTEXT.LSP\")\r\n")},
        {QStringLiteral("/opt/Cad Tools/Batch"), QStringLiteral("LOG_TEXT.LSP"), PathStyle::Posix,
         QStringLiteral("(LOAD \"/opt/Cad Tools/Batch/LISP/LOG_TEXT.LSP\")\r\n")},
        {QStringLiteral("/srv/a\\b"), QStringLiteral("LIMITS_OUT.LSP"), PathStyle::Posix,
         QStringLiteral("(LOAD \"/srv/a/b/LISP/LIMITS_OUT.LSP\")\r\n")},
        // A quote or a line break in a folder name stays inside the one Lisp string.
        {QStringLiteral("/home/ann/\"q\" dir"), QStringLiteral("TB_WIZ1.LSP"), PathStyle::Posix,
         QStringLiteral("(LOAD \"/home/ann/\\\"q\\\" dir/LISP/TB_WIZ1.LSP\")\r\n")},
        {QStringLiteral("/home/ann/two\nlines\rx\t"), QStringLiteral("TB_WIZ1.LSP"), PathStyle::Posix,
         QStringLiteral("(LOAD \"/home/ann/two\\012lines\\015x\\011/LISP/TB_WIZ1.LSP\")\r\n")},
    };
    // The folder is streamed into the failure message so that a failing row can be told apart from
    // the others.
    for (const Row& row : rows)
        EXPECT_EQ(LispLoadLine(row.programDir, row.file, row.style), row.line) << qPrintable(row.programDir);
}

// The folder holds a CR LF pair and a quote. The result must still contain exactly one CR and one
// LF, which are its closing pair, so the script reader sees a single command line.
TEST(LispLoadLineTest, HostLineIsOneScriptLine) {
    const QString line =
        LispLoadLine(QStringLiteral("/a\r\nb\"c"), QStringLiteral("X.LSP"), PathStyle::Posix);
    EXPECT_EQ(line.count(u'\n'), 1);
    EXPECT_EQ(line.count(u'\r'), 1);
    EXPECT_TRUE(line.endsWith(QStringLiteral("\")\r\n")));
}

TEST(LispLoadLineTest, SelectorLine) {
    struct Row {
        QString dir;
        QString file;
        PathStyle style;
        QString line;
    } rows[] = {
        {QStringLiteral("C:\\"), QStringLiteral("plot.LsP"), PathStyle::Windows,
         QStringLiteral("(LOAD \"C://PLOT.LSP\")\r\n")},
        {QStringLiteral("C:\\Acad\\Lisp"), QStringLiteral("Tools.lsp"), PathStyle::Windows,
         QStringLiteral("(LOAD \"C:/ACAD/LISP/TOOLS.LSP\")\r\n")},
        {QStringLiteral("/home/ann/Lisp"), QStringLiteral("Tools.lsp"), PathStyle::Posix,
         QStringLiteral("(LOAD \"/home/ann/Lisp/Tools.lsp\")\r\n")},
        {QStringLiteral("/"), QStringLiteral("plot.LsP"), PathStyle::Posix,
         QStringLiteral("(LOAD \"//plot.LsP\")\r\n")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(LispSelectorLine(row.dir, row.file, row.style), row.line) << qPrintable(row.dir);
}

// "lsp" alone is accepted, while "" and "ls" are not, so the check is a case-insensitive match on
// the end of the name and does not need a dot or a base name. "plot.lsp.bak" fails because the
// match must come at the very end.
TEST(LispLoadLineTest, SelectorAcceptsNamesEndingInLsp) {
    struct Row {
        const char* name;
        bool accepted;
    } rows[] = {{"plot.LsP", true},  {"REPTEXT.LSP", true},   {"a.lsp", true}, {"lsp", true},
                {"plot.lsx", false}, {"plot.lsp.bak", false}, {"", false},     {"ls", false}};
    for (const Row& row : rows)
        EXPECT_EQ(LispSelectorAccepts(QString::fromUtf8(row.name)), row.accepted) << row.name;
}

} // namespace
