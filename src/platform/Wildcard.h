#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <string_view>

namespace kestrune {

/// The wildcard match of the queue's drop handling and of the recursive walks: the whole text
/// must match the whole pattern. "?" matches any one character, "*" any run (also none), "#"
/// one digit 0-9, "[...]" one character of the list (ranges such as A-Z; "!" right after the
/// bracket negates), every other character itself; letters compare without regard to case,
/// in a list too, however wide its ranges. A character is a Unicode code point: one outside
/// the Basic Multilingual Plane is one character for "?", for a list and for the length.
///
/// A pattern is compiled once and can then be matched against many texts. Matching takes
/// time near-linear in the text: the parts between stars are found left to right with a
/// bit-parallel scan, so patterns such as *a*a*a*a*b never backtrack.
///
/// Patterns the rules leave open: "[" without a closing "]" is an ordinary character; "[]"
/// stands for no character at all (a[]b matches ab), "[!]" for any one character; a range whose ends are
/// reversed (Z-A) matches no character.
class WildcardPattern {
  public:
    WildcardPattern() = default;
    explicit WildcardPattern(QStringView pattern);

    bool matches(QStringView text) const;
    /// The pattern's length in characters (code points), as typed.
    int patternLength() const { return m_patternLength; }

  private:
    struct Range {
        char32_t low, high;
    };
    struct Token {
        enum Kind : quint8 { Literal, Any, Digit, Set } kind = Literal;
        bool negated = false;
        char32_t folded = 0; ///< Literal: the character, case-folded
        QList<Range> ranges; ///< Set: ranges and single characters (low == high), as typed
        bool matches(char32_t c) const;
    };
    /// Tokens between two stars, with a table of which tokens each ASCII character matches.
    struct Segment {
        int first = 0, count = 0;
        QList<quint64> asciiMasks; ///< 128 entries, only when 0 < count <= 64
    };

    using Text = std::u32string_view;
    bool matchAt(const Segment& s, Text text, qsizetype at) const;
    qsizetype find(const Segment& s, Text text, qsizetype from, qsizetype to) const;
    quint64 maskOf(const Segment& s, char32_t c) const;

    QList<Token> m_tokens;
    QList<Segment> m_segments; ///< m_segments.size() == number of stars + 1
    int m_patternLength = 0;
};

/// Matches one text against one pattern (compiles the pattern each time).
bool wildcardMatch(QStringView text, QStringView pattern);

} // namespace kestrune
