/*
 * Compiles a wildcard pattern with *, ?, #, [set] and [!set], compared through case folding, into
 * tokens grouped in star-separated segments, then matches whole texts. The constructor splits at
 * each '*' and turns every other element into a Literal, Any, Digit or Set token. For each segment
 * of 1 to 64 tokens it also precomputes a 128-entry table of ASCII bitmasks. matches anchors the
 * first segment at the start and the last at the end, then places each middle segment leftmost
 * with find. find uses shift-and over those masks, or a plain scan for longer segments.
 */
#include "queue/Wildcard.h"

namespace kestrune {

namespace {

char16_t fold(char16_t c) {
    return QChar(c).toCaseFolded().unicode();
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

// Literals compare folded forms and Digit the original character; a Set accepts when either form
// falls in a range, and negation then flips the answer.
bool WildcardPattern::Token::matches(char16_t folded, char16_t original) const {
    switch (kind) {
    case Literal:
        return folded == this->folded;
    case Any:
        return true;
    case Digit:
        return isDigit(original);
    case Set: {
        bool in = false;
        for (const Range& r : ranges) {
            if ((folded >= r.low && folded <= r.high) || (original >= r.low && original <= r.high)) {
                in = true;
                break;
            }
        }
        return in != negated;
    }
    }
    return false;
}

WildcardPattern::WildcardPattern(QStringView pattern) : m_patternLength(int(pattern.size())) {
    // There is always at least one segment, so matches can use first() and last(); an empty
    // pattern matches only empty text.
    m_segments.append(Segment{});
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = pattern.at(i).unicode();
        Token t;
        if (c == u'*') {
            // Consecutive stars leave empty segments, e.g. "a**b" gives [a], [], [b], and find
            // places an empty segment at once.
            m_segments.last().count = int(m_tokens.size()) - m_segments.last().first;
            m_segments.append(Segment{int(m_tokens.size()), 0, {}});
            continue;
        }
        if (c == u'?') {
            t.kind = Token::Any;
        } else if (c == u'#') {
            t.kind = Token::Digit;
        } else if (c == u'[' && pattern.indexOf(u']', i + 1) > i) {
            qsizetype j = i + 1;
            const qsizetype close = pattern.indexOf(u']', j);
            if (j < close && pattern.at(j) == u'!') {
                t.negated = true;
                ++j;
            }
            // No token is added, so "a[]b" matches "ab".
            if (close == i + 1) { // "[]" stands for no character at all
                i = close;
                continue;
            }
            t.kind = Token::Set;
            while (j < close) {
                const char16_t low = pattern.at(j).unicode();
                // A reversed range such as "z-a" adds nothing, and a Set with no ranges matches no
                // character unless negated.
                if (j + 2 < close && pattern.at(j + 1) == u'-') {
                    const char16_t high = pattern.at(j + 2).unicode();
                    if (low <= high) {
                        // A letter range takes both cases: fold every character of it
                        // when the range is small, else the folded ends.
                        if (high - low <= 256) {
                            // char32_t keeps the loop from wrapping when high is 0xFFFF.
                            for (char32_t ch = low; ch <= high; ++ch) {
                                const char16_t f = fold(char16_t(ch));
                                t.ranges.append({f, f});
                            }
                        } else {
                            t.ranges.append({fold(low), fold(high)});
                            t.ranges.append({low, high});
                        }
                    }
                    j += 3;
                } else {
                    const char16_t f = fold(low);
                    t.ranges.append({f, f});
                    ++j;
                }
            }
            i = close;
        } else {
            t.folded = fold(c);
        }
        m_tokens.append(std::move(t));
    }
    m_segments.last().count = int(m_tokens.size()) - m_segments.last().first;

    for (Segment& s : m_segments) {
        // Empty segments need no table, and segments over 64 tokens do not fit a 64-bit mask and
        // are scanned by matchAt instead.
        if (s.count == 0 || s.count > 64)
            continue;
        s.asciiMasks.resize(128);
        for (char16_t c = 0; c < 128; ++c) {
            quint64 mask = 0;
            for (int k = 0; k < s.count; ++k)
                if (m_tokens.at(s.first + k).matches(fold(c), c))
                    mask |= quint64(1) << k;
            s.asciiMasks[c] = mask;
        }
    }
}

quint64 WildcardPattern::maskOf(const Segment& s, char16_t c) const {
    // Only reached for segments of 1 to 64 tokens, which always have a table.
    if (c < 128)
        return s.asciiMasks.at(c);
    const char16_t f = fold(c);
    quint64 mask = 0;
    for (int k = 0; k < s.count; ++k)
        if (m_tokens.at(s.first + k).matches(f, c))
            mask |= quint64(1) << k;
    return mask;
}

bool WildcardPattern::matchAt(const Segment& s, QStringView text, qsizetype at) const {
    // Rejects positions that would run past either end of the text.
    if (at < 0 || at + s.count > text.size())
        return false;
    for (int k = 0; k < s.count; ++k) {
        const char16_t c = text.at(at + k).unicode();
        if (!m_tokens.at(s.first + k).matches(fold(c), c))
            return false;
    }
    return true;
}

qsizetype WildcardPattern::find(const Segment& s, QStringView text, qsizetype from, qsizetype to) const {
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
        state = ((state << 1) | 1) & maskOf(s, text.at(i).unicode());
        if (state & done)
            return i - s.count + 1;
    }
    return -1;
}

bool WildcardPattern::matches(QStringView text) const {
    const Segment& head = m_segments.first();
    if (m_segments.size() == 1)
        return text.size() == head.count && matchAt(head, text, 0);
    const Segment& tail = m_segments.last();
    // Head and tail may not overlap: "ab*ba" rejects "aba", since 3 < 4.
    if (text.size() < head.count + tail.count)
        return false;
    if (!matchAt(head, text, 0) || !matchAt(tail, text, text.size() - tail.count))
        return false;
    // The parts between stars have fixed lengths, so taking each at its leftmost place
    // leaves the most room for the ones after it: no backtracking is ever needed.
    qsizetype at = head.count;
    // Middle segments are searched only before the tail, so none of them can overlap it.
    const qsizetype end = text.size() - tail.count;
    for (qsizetype k = 1; k + 1 < m_segments.size(); ++k) {
        const Segment& s = m_segments.at(k);
        const qsizetype found = find(s, text, at, end);
        if (found < 0)
            return false;
        at = found + s.count;
    }
    return true;
}

bool wildcardMatch(QStringView text, QStringView pattern) {
    // Compiles the pattern on every call; reuse a WildcardPattern when matching many texts.
    return WildcardPattern(pattern).matches(text);
}

} // namespace kestrune
