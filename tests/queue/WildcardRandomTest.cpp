#include "platform/Wildcard.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <vector>

using namespace kestrune;

namespace {

// A plain matcher to compare the fast one with: the pattern read token by token exactly as the
// rules say, then a table of "tokens from i match text from j" filled from the end. No bit
// tricks, no skipping, and a list compares by trying every character of its ranges.

using Points = std::u32string;

Points pointsOf(const QString& s) {
    Points out;
    for (const char32_t c : s.toUcs4())
        out.push_back(c);
    return out;
}

QString stringOf(const Points& p) {
    return QString::fromUcs4(p.data(), qsizetype(p.size()));
}

char32_t folded(char32_t c) {
    return QChar::toCaseFolded(c);
}

struct RefToken {
    enum Kind { Star, Literal, Any, Digit, Set } kind;
    char32_t c = 0;
    bool negated = false;
    std::set<char32_t> foldedMembers; // Set: every character of the list, case-folded

    bool matches(char32_t t) const {
        switch (kind) {
        case Star:
            return false;
        case Literal:
            return folded(t) == folded(c);
        case Any:
            return true;
        case Digit:
            return t >= U'0' && t <= U'9';
        case Set:
            return foldedMembers.contains(folded(t)) != negated;
        }
        return false;
    }
};

std::vector<RefToken> parseReference(const Points& p) {
    std::vector<RefToken> tokens;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (c == U'*') {
            tokens.push_back({RefToken::Star});
        } else if (c == U'?') {
            tokens.push_back({RefToken::Any});
        } else if (c == U'#') {
            tokens.push_back({RefToken::Digit});
        } else if (c == U'[' && p.find(U']', i + 1) != Points::npos) {
            const std::size_t close = p.find(U']', i + 1);
            Points inside = p.substr(i + 1, close - i - 1);
            i = close;
            if (inside.empty())
                continue; // "[]": no character at all
            RefToken t{RefToken::Set};
            std::size_t j = 0;
            if (inside[0] == U'!') {
                t.negated = true;
                j = 1;
            }
            while (j < inside.size()) {
                const bool range = j + 2 < inside.size() && inside[j + 1] == U'-';
                const char32_t low = inside[j], high = range ? inside[j + 2] : inside[j];
                for (char32_t x = low; x <= high; ++x)
                    t.foldedMembers.insert(folded(x));
                j += range ? 3 : 1;
            }
            tokens.push_back(t);
        } else {
            tokens.push_back({RefToken::Literal, c});
        }
    }
    return tokens;
}

bool referenceMatch(const QString& text, const QString& pattern) {
    const Points t = pointsOf(text);
    const std::vector<RefToken> tokens = parseReference(pointsOf(pattern));
    const std::size_t n = t.size(), m = tokens.size();
    // ok[i][j]: tokens i.. match text j..
    std::vector<std::vector<char>> ok(m + 1, std::vector<char>(n + 1, 0));
    ok[m][n] = 1;
    for (std::size_t i = m; i-- > 0;)
        for (std::size_t j = n + 1; j-- > 0;) {
            if (tokens[i].kind == RefToken::Star)
                ok[i][j] = ok[i + 1][j] || (j < n && ok[i][j + 1]);
            else
                ok[i][j] = j < n && tokens[i].matches(t[j]) && ok[i + 1][j + 1];
        }
    return ok[0][0] != 0;
}

// Characters chosen for trouble: both cases, letters whose case partners lie far away (the
// Kelvin sign, the long s, y with diaeresis), characters outside the Basic Multilingual
// Plane (an emoji, a Deseret letter and its lower case), digits of another script, and the
// pattern's own special characters.
const std::vector<char32_t> kTextChars = {U'a',
                                          U'A',
                                          U'b',
                                          U'B',
                                          U'k',
                                          U'K',
                                          U's',
                                          U'S',
                                          U'z',
                                          U'0',
                                          U'7',
                                          U'9',
                                          U'.',
                                          U'-',
                                          U'!',
                                          U'[',
                                          U']',
                                          U'#',
                                          U'*',
                                          U'?',
                                          0x212A /* Kelvin */,
                                          0x017F /* long s */,
                                          0x00FF /* y diaeresis */,
                                          0x0178 /* Y diaeresis */,
                                          0x0100,
                                          0x0101,
                                          0x00E9,
                                          0x00C9,
                                          0x00DF,
                                          0x1E9E /* capital sharp s */,
                                          0x0663 /* Arabic-Indic three */,
                                          0x1F600 /* emoji */,
                                          0x10400 /* Deseret capital */,
                                          0x10428 /* Deseret small */};

struct Generator {
    std::mt19937 rng;
    explicit Generator(unsigned seed) : rng(seed) {}

    int below(int n) { return int(rng() % unsigned(n)); }
    char32_t textChar() { return kTextChars[std::size_t(below(int(kTextChars.size())))]; }

    Points text(int maxLength) {
        Points t;
        const int n = below(maxLength + 1);
        for (int i = 0; i < n; ++i)
            t.push_back(textChar());
        return t;
    }

    Points rangeList() {
        Points p{U'['};
        if (below(4) == 0)
            p.push_back(U'!');
        const int items = below(4);
        for (int k = 0; k < items; ++k) {
            switch (below(5)) {
            case 0: // a wide range, many hundreds of characters
                p += Points{char32_t(0x41 + below(60)), U'-', char32_t(0x100 + below(0x200))};
                break;
            case 1: // a range across planes
                p += Points{char32_t(0xFF00 + below(0x100)), U'-', char32_t(0x10400 + below(0x1300))};
                break;
            case 2: // reversed, matching nothing
                p += Points{U'z', U'-', U'a'};
                break;
            default:
                p.push_back(textChar());
            }
        }
        if (below(8) != 0)
            p.push_back(U']'); // else an unclosed "[" that is an ordinary character
        return p;
    }

    Points pattern(int maxTokens) {
        Points p;
        const int n = below(maxTokens + 1);
        for (int i = 0; i < n; ++i) {
            switch (below(8)) {
            case 0:
                p.push_back(U'*');
                break;
            case 1:
                p.push_back(U'?');
                break;
            case 2:
                p.push_back(U'#');
                break;
            case 3:
                p += rangeList();
                break;
            default:
                p.push_back(textChar());
            }
        }
        return p;
    }

    // A text that the pattern often matches: each plain character kept or changed in case,
    // each wildcard filled with a run of random characters.
    Points textNear(const Points& pattern) {
        Points t;
        for (const char32_t c : pattern) {
            switch (below(6)) {
            case 0:
                break; // dropped
            case 1:
                t += text(3);
                break;
            case 2:
                t.push_back(QChar::toUpper(c));
                break;
            case 3:
                t.push_back(QChar::toLower(c));
                break;
            default:
                t.push_back(c == U'*' || c == U'?' || c == U'#' ? textChar() : c);
            }
        }
        return t;
    }
};

struct Tally {
    int cases = 0, matched = 0;
};

TEST(WildcardRandom, AgreesWithThePlainMatcher) {
    Tally tally;
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        Generator g(seed);
        for (int k = 0; k < 400; ++k) {
            const QString pattern = stringOf(g.pattern(8));
            const WildcardPattern compiled(pattern);
            EXPECT_EQ(compiled.patternLength(), int(pointsOf(pattern).size())) << pattern.toStdString();
            for (int r = 0; r < 6; ++r) {
                const QString text = stringOf(r % 2 ? g.text(10) : g.textNear(pointsOf(pattern)));
                const bool expected = referenceMatch(text, pattern);
                ++tally.cases;
                tally.matched += expected ? 1 : 0;
                ASSERT_EQ(compiled.matches(text), expected)
                    << "seed " << seed << " pattern \"" << pattern.toStdString() << "\" text \""
                    << text.toStdString() << '"';
            }
        }
    }
    // Both answers must be well represented, or the comparison shows little.
    EXPECT_GT(tally.matched, tally.cases / 10);
    EXPECT_LT(tally.matched, tally.cases * 9 / 10);
    RecordProperty("cases", tally.cases);
    RecordProperty("matched", tally.matched);
}

TEST(WildcardRandom, AdversarialStarPatternsAgree) {
    // Many stars over texts of few letters: where backtracking matchers go wrong or slow.
    Generator g(99);
    int cases = 0;
    for (int k = 0; k < 300; ++k) {
        Points pattern;
        const int parts = 1 + g.below(6);
        for (int p = 0; p < parts; ++p) {
            pattern.push_back(U'*');
            const int run = g.below(4);
            for (int i = 0; i < run; ++i)
                pattern.push_back(g.below(5) == 0 ? U'?' : (g.below(2) ? U'a' : U'A'));
        }
        if (g.below(2))
            pattern.push_back(U'b');
        const QString pat = stringOf(pattern);
        for (int r = 0; r < 5; ++r) {
            Points text(std::size_t(g.below(40)), U'a');
            if (g.below(2))
                text.push_back(g.below(2) ? U'b' : U'B');
            const QString t = stringOf(text);
            ++cases;
            ASSERT_EQ(wildcardMatch(t, pat), referenceMatch(t, pat))
                << "pattern \"" << pat.toStdString() << "\" text \"" << t.toStdString() << '"';
        }
    }
    RecordProperty("cases", cases);
}

} // namespace
