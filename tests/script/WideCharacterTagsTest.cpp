/*
 * Checks that tag expansion, base names and Save As targets count whole characters, not UTF-16
 * units, using names that hold characters needing two UTF-16 units each. Each case builds a
 * TagContext or CompileInputs on a fixed clock with POSIX paths and compares the result with text
 * written out by hand.
 */
#include "platform/PathHelpers.h"
#include "script/TagExpansion.h"
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Characters outside the Basic Multilingual Plane count as one character, are never cut in
// half and never turn into U+FFFD.
TEST(WideCharacterTags, CountCharactersNotUtf16Units) {
    FixedClock clock(exampleTime());
    struct Row {
        const char* name;
        QString path, script, sheetChars, firstFileChars, expected;
    } rows[] = {
        {"sheet and first characters", QString::fromUtf8("/d/PLAN-😀😀😀.dwg"),
         QStringLiteral("[$SHEET$][$FIRSTFILECHARS$]"), QStringLiteral("3"), QStringLiteral("6"),
         QString::fromUtf8("[😀😀😀][PLAN-😀]")},
        {"file name less four characters", QString::fromUtf8("/d/XABC😀"), QStringLiteral("$FILENAME$"),
         QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("X")},
        {"sheet reaching into a wide character", QString::fromUtf8("/d/𐐀𐐁-7.dwg"), QStringLiteral("$SHEET$"),
         QStringLiteral("4"), QStringLiteral("4"), QString::fromUtf8("𐐀𐐁-7")},
        {"first characters longer than the name", QString::fromUtf8("/d/😀B.dwg"),
         QStringLiteral("$FIRSTFILECHARS$"), QStringLiteral("3"), QStringLiteral("9"),
         QString::fromUtf8("😀B")},
    };
    // Traced: in row one the base name PLAN- plus three wide characters is eight characters long.
    // Three sheet characters give the three wide ones, and six first characters give PLAN- and one
    // wide one. In row two XABC plus a wide character is five characters, and taking four away
    // leaves X. Rows three and four ask for at least as many characters as the name has and get it
    // whole.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TagContext c;
        c.Clock = &clock;
        c.Style = PathStyle::Posix;
        c.SheetChars = row.sheetChars;
        c.FirstFileChars = row.firstFileChars;
        const TagExpansion r = ExpandTags(row.script, row.path, 1, c);
        ASSERT_TRUE(r.ok()) << qPrintable(r.failure->describe());
        EXPECT_EQ(r.text, row.expected);
        // A replacement character here would mean half of a surrogate pair was cut off and
        // converted.
        EXPECT_FALSE(r.text.contains(QChar::ReplacementCharacter));
    }
}

TEST(WideCharacterTags, ShortNamesCountCharacters) {
    // Three characters, four UTF-16 units: too short to have a name before an extension.
    EXPECT_FALSE(BaseNameOf(QString::fromUtf8("/d/a😀b"), PathStyle::Posix).has_value());
    // The name before .dwg is one character made of two UTF-16 units, and it comes back whole.
    EXPECT_EQ(BaseNameOf(QString::fromUtf8("/d/😀.dwg"), PathStyle::Posix), QString::fromUtf8("😀"));
}

TEST(WideCharacterTags, SaveAsKeepsAWideExtensionWhole) {
    FixedClock clock(exampleTime());
    CompileInputs in = exampleInputs(PathStyle::Posix, clock);
    in.Mode = SaveMode::SaveAs;
    in.NamePrefix = QStringLiteral("N-");
    in.NameSuffix = QStringLiteral("-S");
    // The target stays in /d, and the prefix and suffix wrap only the name, not the extension.
    in.SaveAsOriginalLocation = true;
    in.FileExists = {};
    // The last four characters are the extension, the wide one among them whole.
    EXPECT_EQ(SaveAsTarget(in, QString::fromUtf8("/d/AB😀dwg")), QString::fromUtf8("/d/N-AB-S😀dwg"));
    // With a plain .dwg extension the name is both wide characters, wrapped as one.
    EXPECT_EQ(SaveAsTarget(in, QString::fromUtf8("/d/😀😀.dwg")), QString::fromUtf8("/d/N-😀😀-S.dwg"));
}

} // namespace
