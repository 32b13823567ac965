/*
 * Checks wildcardMatch and WildcardPattern against a table of pattern and text pairs. A pattern
 * must cover the whole text, and letters compare without regard to case, non-ASCII letters
 * included. A '*' crosses path separators, '?' takes one character and '#' one digit. Bracket
 * lists take ranges, '!' negation and a literal '-', '*', '?' or '#'. Each MatchCase row runs
 * through one parameterized test. Further tests reuse a compiled pattern, and run many-star
 * patterns over long texts that a backtracking matcher would take exponential time to answer.
 */
#include "platform/Wildcard.h"

#include "QueuePrinters.h"

#include <gtest/gtest.h>

using namespace kestrune;

namespace {

// One row of the table: pattern and text are UTF-8, and matches is the expected answer.
struct MatchCase {
    const char* pattern;
    const char* text;
    bool matches;
};

// gtest calls this to name a failing row, printed as "pattern" ~ "text".
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << '"' << c.pattern << "\" ~ \"" << c.text << '"';
}

class WildcardMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WildcardMatchTest, MatchesTheWholeText) {
    const MatchCase& c = GetParam();
    // wildcardMatch takes the text first and the pattern second, the reverse of the field order in
    // MatchCase.
    EXPECT_EQ(wildcardMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WildcardMatchTest,
    ::testing::Values(
        // whole text, letters without regard to case
        MatchCase{"*.dwg", "A101.DWG", true}, MatchCase{"*.DWG", "a101.dwg", true},
        MatchCase{"*.dwg", "A101.DWG.BAK", false}, MatchCase{"*.dwg", "x.dwgx", false},
        MatchCase{"A1", "A12", false}, MatchCase{"", "", true}, MatchCase{"", "a", false},
        MatchCase{"*", "", true}, MatchCase{"**", "abc", true},
        // "*" spans separators: the drop applies it to whole paths
        MatchCase{"*.dwg", "C:\\P\\SUB\\B.dwg", true}, MatchCase{"?:\\*.dwg", "C:\\P\\A.DWG", true},
        MatchCase{"?:\\*.dwg", "\\\\SERVER\\P\\C.DWG", false}, MatchCase{"/*.dwg", "/home/cad/a.dwg", true},
        // "?" and "#"
        MatchCase{"A?.dwg", "A1.dwg", true}, MatchCase{"A?.dwg", "A.dwg", false},
        MatchCase{"A##", "A12", true}, MatchCase{"A##", "A1x", false}, MatchCase{"#", "٣", false},
        // bracket lists
        MatchCase{"[ABC]1", "b1", true}, MatchCase{"[a-c]1", "B1", true}, MatchCase{"[a-c]1", "d1", false},
        MatchCase{"[!a-c]1", "d1", true}, MatchCase{"[!a-c]1", "C1", false}, MatchCase{"[-x]", "-", true},
        MatchCase{"[x-]", "-", true}, MatchCase{"[*?#]", "#", true}, MatchCase{"[*]", "a", false},
        MatchCase{"[A-Z][0-9]*", "q7tail", true}, MatchCase{"a[]b", "ab", true}, MatchCase{"[!]", "z", true},
        MatchCase{"[z-a]", "m", false}, MatchCase{"a[b", "a[b", true}, MatchCase{"a[b", "ab", false},
        // stars between parts
        MatchCase{"*a*b*c*d*", "abcd", true}, MatchCase{"*a*b*c*d*", "xaxbxcxdx", true},
        MatchCase{"*a*b*c*d*", "dcba", false}, MatchCase{"*ab*ab", "abab", true},
        MatchCase{"*ab*ab", "aba", false}, MatchCase{"a*a", "a", false}, MatchCase{"a*a", "aa", true},
        MatchCase{"*aab", "aaaab", true}, MatchCase{"*.*", "README", false}, MatchCase{"*.*", "a.b", true},
        MatchCase{"*.*", ".", true},
        // non-ASCII letters without regard to case
        MatchCase{"ä*", "Äpfel.dwg", true}, MatchCase{"[ä]x", "Äx", true}));

TEST(WildcardPattern, CompiledOnceMatchesMany) {
    const WildcardPattern p(u"*[0-9].dwg");
    // 10 is the raw character count of "*[0-9].dwg", with the five-character bracket list counted
    // in full.
    EXPECT_EQ(p.patternLength(), 10);
    EXPECT_TRUE(p.matches(u"A1.DWG"));
    EXPECT_FALSE(p.matches(u"AB.DWG"));
    EXPECT_TRUE(p.matches(u"9.dwg"));
}

TEST(WildcardPattern, AdversarialPatternsOnLongTextsAnswer) {
    // Backtracking matchers take exponential time here; the answer must still be right.
    const QString as(5000, u'a');
    // There is no 'b' in 5000 'a's, so the answer is false, but the ten stars give a backtracking
    // matcher a huge number of splits to try before it can say so.
    EXPECT_FALSE(wildcardMatch(as, u"*a*a*a*a*a*a*a*a*a*a*b"));
    EXPECT_TRUE(wildcardMatch(as + u'b', u"*a*a*a*a*a*a*a*a*a*a*b"));
    EXPECT_FALSE(wildcardMatch(as, u"*aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab*"));
    // A part longer than the bit-parallel scan handles.
    const QString part(70, u'a');
    EXPECT_TRUE(wildcardMatch(QStringLiteral("x") + as + u'x', QString(u'*' + part + u'*')));
    // 69 'a's are one short of the 70-character part, so no placement fits even with both stars
    // empty.
    EXPECT_FALSE(wildcardMatch(QString(69, u'a'), QString(u'*' + part + u'*')));
    // The leading '?' takes 'b' and the trailing '?' takes 'c', so both stars must match empty
    // around the 70 'a's.
    EXPECT_TRUE(
        wildcardMatch(QString(u'b' + part + u'c'), QStringLiteral("?*") + part + QStringLiteral("*?")));
}

} // namespace
