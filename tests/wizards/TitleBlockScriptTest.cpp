/*
 * Tests how TitleBlockScript turns a TitleBlockSet, which holds a block name and 40 rows of
 * attribute name and value, into a script. The script starts with the load line for TB_WIZ1.LSP.
 * Each row with a name or a value then adds a separator followed by TB_WIZ1, the block name, the
 * row name and the row value. REGEN and a closing separator end the script, and all lines are
 * joined by CR LF. A line break in any field makes the call fail with a problem text and no
 * script.
 */
#include "support/QtPrinters.h"
#include "wizards/TitleBlockSet.h"

#include <gtest/gtest.h>

using namespace kestrune;

namespace {

// Joins without a trailing break, so the expected scripts end on the separator with no CR LF after
// it.
QString lines(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* l : list)
        out.append(QString::fromUtf8(l));
    return out.join(QStringLiteral("\r\n"));
}

// Every script here is built for C:\Tools in the Windows style, so this upper-cased load line,
// with its own CR LF, is the common prefix.
const QString kLoad = QStringLiteral("(LOAD \"C:/TOOLS/LISP/TB_WIZ1.LSP\")\r\n");

// Fails the test with the problem text when the script is refused, and returns the script even
// then.
QString scriptOf(const TitleBlockSet& set) {
    const WizardOutput out = TitleBlockScript(set, QStringLiteral("C:\\Tools"), PathStyle::Windows);
    EXPECT_TRUE(out.ok()) << qPrintable(out.problem);
    return out.script;
}

// The 13 lines are 1 load line, plus 5 lines per used row (a separator and four answers) for 2
// rows, plus REGEN and the closing separator: 1 + 10 + 2 = 13.
TEST(TitleBlockScriptTest, ThirteenLinesForTwoRows) {
    TitleBlockSet set;
    set.blockName = QStringLiteral("TITLE");
    set.names[0] = QStringLiteral("DATE");
    set.values[0] = QStringLiteral("$DATE$");
    set.names[5] = QStringLiteral("SHEET");
    set.values[5] = QStringLiteral("$SHEET$");
    const QString script = scriptOf(set);
    EXPECT_EQ(script, kLoad + lines({";-------------", "TB_WIZ1", "TITLE", "DATE", "$DATE$", ";-------------",
                                     "TB_WIZ1", "TITLE", "SHEET", "$SHEET$", "REGEN", ";-------------"}));
    EXPECT_EQ(script.split(QStringLiteral("\r\n")).size(), 13);
}

// With no used rows no separator comes before REGEN, so only the load line, REGEN and the
// separator remain.
TEST(TitleBlockScriptTest, AllRowsEmpty) {
    TitleBlockSet set;
    set.blockName = QStringLiteral("TITLE");
    EXPECT_EQ(scriptOf(set), kLoad + lines({"REGEN", ";-------------"}));
}

// Rows are visited by index whatever tab they are on; a row with only a name or only a value
// still calls TB_WIZ1 with an empty answer; text is taken verbatim.
TEST(TitleBlockScriptTest, RowsInIndexOrderHalfEmptyRowsIncluded) {
    TitleBlockSet set;
    set.blockName = QStringLiteral("tb a4");
    set.names[39] = QStringLiteral("LAST");
    set.values[39] = QStringLiteral("$tag40$");
    set.names[12] = QStringLiteral("REV");
    set.values[25] = QStringLiteral(" Drawn by $USER$ ");
    EXPECT_EQ(scriptOf(set),
              kLoad + lines({";-------------", "TB_WIZ1", "tb a4", "REV", "", ";-------------", "TB_WIZ1",
                             "tb a4", "", " Drawn by $USER$ ", ";-------------", "TB_WIZ1", "tb a4", "LAST",
                             "$tag40$", "REGEN", ";-------------"}));
}

// The Posix load line keeps "Kestrune" in mixed case. The default set has no used rows, so only
// REGEN and the separator follow it.
TEST(TitleBlockScriptTest, HostStyleLoadLineKeepsCase) {
    TitleBlockSet set;
    const WizardOutput out = TitleBlockScript(set, QStringLiteral("/home/ann/Kestrune"), PathStyle::Posix);
    EXPECT_EQ(out.script,
              QStringLiteral("(LOAD \"/home/ann/Kestrune/LISP/TB_WIZ1.LSP\")\r\nREGEN\r\n;-------------"));
}

// Both sets are refused, whether the line break is in the block name or in a row value. The
// problem text counts rows from one, so index 3 is reported as "Row 4".
TEST(TitleBlockScriptTest, LineBreakInAFieldIsRefused) {
    TitleBlockSet withBadBlock;
    withBadBlock.blockName = QStringLiteral("A\nB");
    TitleBlockSet withBadValue;
    withBadValue.names[3] = QStringLiteral("X");
    withBadValue.values[3] = QStringLiteral("1\r\nERASE");
    for (const TitleBlockSet& set : {withBadBlock, withBadValue}) {
        const WizardOutput out = TitleBlockScript(set, QStringLiteral("/k"), PathStyle::Posix);
        EXPECT_FALSE(out.ok());
        EXPECT_TRUE(out.script.isEmpty());
    }
    EXPECT_TRUE(
        TitleBlockScript(withBadValue, QStringLiteral("/k"), PathStyle::Posix).problem.contains(u"Row 4"));
}

// Equality covers the block name and every row. Matching a fresh set that holds only the block
// name therefore shows that both arrays were emptied and the name was kept.
TEST(TitleBlockSetTest, ClearEmptiesTheRowsAndKeepsTheBlock) {
    TitleBlockSet set;
    set.blockName = QStringLiteral("TITLE");
    set.names[7] = QStringLiteral("N");
    set.values[39] = QStringLiteral("V");
    set.clearRows();
    TitleBlockSet expected;
    expected.blockName = QStringLiteral("TITLE");
    EXPECT_EQ(set, expected);
}

} // namespace
