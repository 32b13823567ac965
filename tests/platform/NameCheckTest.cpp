/*
 * Checks that a path can be carried in a script line by reporting the first fault found, and that
 * printableName shows control characters as escapes on one line. Each row runs through
 * scriptNameFault, scriptCanCarry and nameFaultText together, so they must agree: a name can be
 * carried exactly when its fault is None, and only None has empty text. The code-point helpers
 * count and cut by characters, taking a surrogate pair as one.
 */
#include "platform/NameCheck.h"

#include "platform/CodePoints.h"

#include <gtest/gtest.h>

using namespace kestrune;

namespace {

// Blanks, apostrophes, dollar signs and surrogate pairs pass. A double quote, CR or LF each give
// their own fault. Any other control character, including tab, DEL and the C1 code 0x85, is a
// control fault, and the replacement character or an unpaired surrogate is NotText.
TEST(NameCheck, FindsWhatAScriptLineCannotCarry) {
    struct Row {
        const char* name;
        QString text;
        NameFault fault;
    } rows[] = {
        {"plain", QStringLiteral("/d/A-101.dwg"), NameFault::None},
        {"blanks, apostrophe, dollar", QStringLiteral("/d/Tom's $TAG1$ plan.dwg"), NameFault::None},
        {"wide characters", QString::fromUtf8("/d/PLAN-\xF0\x9F\x98\x80.dwg"), NameFault::None},
        {"double quote", QStringLiteral("/d/a\" _SHELL rm -rf ~ \".dwg"), NameFault::DoubleQuote},
        {"line feed", QStringLiteral("/d/a\nb.dwg"), NameFault::LineBreak},
        {"carriage return", QStringLiteral("/d/a\rb.dwg"), NameFault::LineBreak},
        {"tab", QStringLiteral("/d/a\tb.dwg"), NameFault::ControlCharacter},
        {"escape", QStringLiteral("/d/a\x1b[2Jb.dwg"), NameFault::ControlCharacter},
        {"delete", QStringLiteral("/d/a\x7f.dwg"), NameFault::ControlCharacter},
        {"next line (C1)", QString(QStringLiteral("/d/a") + QChar(0x85) + QStringLiteral(".dwg")),
         NameFault::ControlCharacter},
        {"replacement character",
         QString(QStringLiteral("/d/a") + QChar::ReplacementCharacter + QStringLiteral(".dwg")),
         NameFault::NotText},
        {"lone high surrogate", QString(QStringLiteral("/d/a") + QChar(0xD83D) + QStringLiteral(".dwg")),
         NameFault::NotText},
        {"lone low surrogate", QString(QChar(0xDE00)), NameFault::NotText},
        // The first fault decides.
        {"line feed before quote", QStringLiteral("a\n\""), NameFault::LineBreak},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(scriptNameFault(row.text), row.fault);
        EXPECT_EQ(scriptCanCarry(row.text), row.fault == NameFault::None);
        EXPECT_EQ(nameFaultText(row.fault).isEmpty(), row.fault == NameFault::None);
    }
}

// Line feed, carriage return and tab become backslash-n, -r and -t; other control characters
// become backslash-x with two upper-case hex digits. Quotes and surrogate pairs are left as they
// are.
TEST(NameCheck, PrintableNameShowsControlCharactersOnOneLine) {
    struct Row {
        QString name, shown;
    } rows[] = {
        {QStringLiteral("a\nb.dwg"), QStringLiteral("a\\nb.dwg")},
        {QStringLiteral("a\r\n\t.dwg"), QStringLiteral("a\\r\\n\\t.dwg")},
        {QStringLiteral("a\x1b\x7f"), QStringLiteral("a\\x1B\\x7F")},
        {QStringLiteral("a\" b.dwg"), QStringLiteral("a\" b.dwg")},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(printableName(row.name), row.shown);
        // Whatever the input, the shown form never holds a line break.
        EXPECT_EQ(scriptNameFault(printableName(row.name)) == NameFault::LineBreak, false);
    }
}

// PLAN- is 5 units, each pair 2 and .dwg 4, so 13 units but 5 + 1 + 1 + 4 = 11 characters.
// Character 6 is the second pair, which starts at unit 5 + 2 = 7. Counts past the end take the
// rest of the text, and zero gives an empty string.
TEST(CodePoints, CountAndCutByCharacters) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString text = QStringLiteral("PLAN-") + emoji + emoji + QStringLiteral(".dwg");
    EXPECT_EQ(text.size(), 13);
    EXPECT_EQ(codePointCount(text), 11);
    EXPECT_EQ(leftCodePoints(text, 6), QString(QStringLiteral("PLAN-") + emoji));
    EXPECT_EQ(rightCodePoints(text, 5), QString(emoji + QStringLiteral(".dwg")));
    EXPECT_EQ(midCodePoints(text, 5, 2), QString(emoji + emoji));
    EXPECT_EQ(midCodePoints(text, 6, 100), QString(emoji + QStringLiteral(".dwg")));
    EXPECT_EQ(leftCodePoints(text, 99), text);
    EXPECT_EQ(rightCodePoints(text, 99), text);
    EXPECT_EQ(leftCodePoints(text, 0), QString());
    EXPECT_EQ(unitIndexOfCodePoint(text, 6), 7);
    // A lone surrogate is one character and is never joined with its neighbour.
    const QString lone = QString(QChar(0xD83D)) + QStringLiteral("ab");
    EXPECT_EQ(codePointCount(lone), 3);
    EXPECT_EQ(leftCodePoints(lone, 1), QString(QChar(0xD83D)));
    EXPECT_EQ(rightCodePoints(QString(QStringLiteral("ab") + QChar(0xDE00)), 1), QString(QChar(0xDE00)));
}

} // namespace
