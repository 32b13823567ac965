/*
 * Compiles a wildcard pattern into tokens and matches whole texts against it, both taken as code
 * points. The constructor splits the tokens into segments at each star. For each segment of 1 to
 * 64 tokens it builds a 128-entry table of which tokens each ASCII character satisfies. matches
 * checks the first segment at the start of the text and the last at its end, then places each
 * middle segment at its leftmost fit with find, a shift-and scan fed by maskOf. Case-blind
 * comparison rests on Qt's case folding and, inside lists, on the classes of characters that fold
 * together.
 */
#include "platform/Wildcard.h"

#include <algorithm>
#include <QHash>
#include <QVarLengthArray>

namespace kestrune {

namespace {

char32_t fold(char32_t c) {
    return QChar::toCaseFolded(c);
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// The characters that fold to the same character as one another, for those that have
// company (k, K and the Kelvin sign; s, S and the long s; ...). Built once from Qt's own
// folding, so that a list compares without regard to case whatever the width of its ranges.
const QHash<char32_t, QVarLengthArray<char32_t, 4>>& caseClasses() {
    // A character that folds to itself enters only as a class's first member, so a class exists
    // only when at least one other character folds onto it.
    static const auto classes = [] {
        QHash<char32_t, QVarLengthArray<char32_t, 4>> map;
        for (char32_t c = 0; c <= QChar::LastValidCodePoint; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const char32_t f = fold(c);
            if (f != c) {
                auto& members = map[f];
                if (members.isEmpty())
                    members.append(f);
                members.append(c);
            }
        }
        return map;
    }();
    return classes;
}

// The text as code points; a lone surrogate stays a character of its own.
QVarLengthArray<char32_t, 256> codePoints(QStringView text) {
    QVarLengthArray<char32_t, 256> out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A high surrogate followed by a low one becomes one code point; either half alone is kept
        // as its 16-bit value.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out.append(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            out.append(c.unicode());
        }
    }
    return out;
}

} // namespace

bool WildcardPattern::Token::matches(char32_t c) const {
    switch (kind) {
    case Literal:
        return fold(c) == folded;
    case Any:
        return true;
    case Digit:
        return isDigit(c);
    case Set: {
        auto inRanges = [this](char32_t x) {
            for (const Range& r : ranges)
                if (x >= r.low && x <= r.high)
                    return true;
            return false;
        };
        // The character as given is tried first; failing that, every member of its fold class (or
        // the folded form when it has none) is tried, so [a-z] matches K through the class of k.
        bool in = inRanges(c);
        if (!in) {
            const char32_t f = fold(c);
            const auto& classes = caseClasses();
            const auto found = classes.constFind(f);
            if (found == classes.constEnd())
                in = inRanges(f);
            else
                in = std::any_of(found->begin(), found->end(), inRanges);
        }
        // A negated list inverts the result; "[!]" has no ranges, so inRanges is always false and
        // the token matches any character.
        return in != negated;
    }
    }
    return false;
}

WildcardPattern::WildcardPattern(QStringView text) {
    const auto pattern = codePoints(text);
    m_patternLength = int(pattern.size());
    m_segments.append(Segment{});
    const qsizetype n = pattern.size();
    // Gives the first ']' at or after `from`, or -1 when there is none.
    auto closeAfter = [&](qsizetype from) -> qsizetype {
        for (qsizetype k = from; k < n; ++k)
            if (pattern[k] == U']')
                return k;
        return -1;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = pattern[i];
        Token t;
        // A star closes the current segment and opens an empty one starting at the next token; two
        // stars in a row leave an empty segment, which find accepts at once.
        if (c == U'*') {
            m_segments.last().count = int(m_tokens.size()) - m_segments.last().first;
            m_segments.append(Segment{int(m_tokens.size()), 0, {}});
            continue;
        }
        if (c == U'?') {
            t.kind = Token::Any;
        } else if (c == U'#') {
            t.kind = Token::Digit;
        } else if (c == U'[' && closeAfter(i + 1) > i) {
            qsizetype j = i + 1;
            const qsizetype close = closeAfter(j);
            if (j < close && pattern[j] == U'!') {
                t.negated = true;
                ++j;
            }
            // "[]" adds no token, so the pattern is one character shorter in matching terms.
            if (close == i + 1) { // "[]" stands for no character at all
                i = close;
                continue;
            }
            t.kind = Token::Set;
            while (j < close) {
                const char32_t low = pattern[j];
                // A range needs a character, '-' and a character before the ']'; in "[a-]" the '-'
                // is an ordinary member, and a reversed range is consumed but adds nothing.
                if (j + 2 < close && pattern[j + 1] == U'-') {
                    const char32_t high = pattern[j + 2];
                    if (low <= high)
                        t.ranges.append({low, high});
                    j += 3;
                } else {
                    t.ranges.append({low, low});
                    ++j;
                }
            }
            i = close;
        } else {
            t.folded = fold(c);
        }
        m_tokens.append(std::move(t));
    }
    // Closes the last segment, which runs to the end of the pattern.
    m_segments.last().count = int(m_tokens.size()) - m_segments.last().first;

    // Segments wider than 64 tokens do not fit a 64-bit mask, so they get no table and find scans
    // them with matchAt.
    for (Segment& s : m_segments) {
        if (s.count == 0 || s.count > 64)
            continue;
        s.asciiMasks.resize(128);
        for (char16_t c = 0; c < 128; ++c) {
            quint64 mask = 0;
            for (int k = 0; k < s.count; ++k)
                if (m_tokens.at(s.first + k).matches(c))
                    mask |= quint64(1) << k;
            s.asciiMasks[c] = mask;
        }
    }
}

// Bit k is set when token k of the segment accepts c; ASCII comes from the table, anything else is
// computed token by token.
quint64 WildcardPattern::maskOf(const Segment& s, char32_t c) const {
    if (c < 128)
        return s.asciiMasks.at(c);
    quint64 mask = 0;
    for (int k = 0; k < s.count; ++k)
        if (m_tokens.at(s.first + k).matches(c))
            mask |= quint64(1) << k;
    return mask;
}

bool WildcardPattern::matchAt(const Segment& s, Text text, qsizetype at) const {
    // A placement out of range fails instead of reading past the text, so callers may pass a
    // negative or overlong position.
    if (at < 0 || at + s.count > qsizetype(text.size()))
        return false;
    for (int k = 0; k < s.count; ++k) {
        if (!m_tokens.at(s.first + k).matches(text[std::size_t(at + k)]))
            return false;
    }
    return true;
}

qsizetype WildcardPattern::find(const Segment& s, Text text, qsizetype from, qsizetype to) const {
    // Leftmost place in [from, to) where the whole segment fits.
    if (s.count == 0)
        return from;
    if (to - from < s.count)
        return -1;
    if (s.count > 64) {
        for (qsizetype at = from; at + s.count <= to; ++at)
            if (matchAt(s, text, at))
                return at;
        return -1;
    }
    // Shift-and: bit k of state is set when the last k + 1 characters match tokens 0..k.
    const quint64 done = quint64(1) << (s.count - 1);
    quint64 state = 0;
    for (qsizetype i = from; i < to; ++i) {
        state = ((state << 1) | 1) & maskOf(s, text[std::size_t(i)]);
        if (state & done)
            return i - s.count + 1;
    }
    return -1;
}

bool WildcardPattern::matches(QStringView original) const {
    const auto points = codePoints(original);
    const Text text(points.constData(), std::size_t(points.size()));
    const qsizetype size = points.size();
    const Segment& head = m_segments.first();
    // Without a star the text must match the single segment exactly, length included.
    if (m_segments.size() == 1)
        return size == head.count && matchAt(head, text, 0);
    const Segment& tail = m_segments.last();
    // Head and tail must fit without overlapping: "ab*b" needs at least three characters, so "ab"
    // fails.
    if (size < head.count + tail.count)
        return false;
    if (!matchAt(head, text, 0) || !matchAt(tail, text, size - tail.count))
        return false;
    // The parts between stars have fixed lengths, so taking each at its leftmost place
    // leaves the most room for the ones after it: no backtracking is ever needed.
    qsizetype at = head.count;
    // Middle segments are searched only between the end of the head and the start of the tail.
    const qsizetype end = size - tail.count;
    for (qsizetype k = 1; k + 1 < m_segments.size(); ++k) {
        const Segment& s = m_segments.at(k);
        const qsizetype found = find(s, text, at, end);
        if (found < 0)
            return false;
        at = found + s.count;
    }
    return true;
}

// Builds the tokens and ASCII tables anew on every call.
bool wildcardMatch(QStringView text, QStringView pattern) {
    return WildcardPattern(pattern).matches(text);
}

} // namespace kestrune
