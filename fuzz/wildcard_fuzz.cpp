// The wildcard match against a plain dynamic-programming matcher. The reference takes the
// pattern apart by the documented rules and asks the real matcher only about one token and
// one character at a time, so the fast scan between the stars (bit masks, the search for
// each part) is checked against a matcher that cannot share its faults. ASan watches every
// read of the pattern and the text, in UTF-8 and in raw UTF-16 with lone surrogates.
#include "FuzzInput.h"
#include "platform/Wildcard.h"

#include <vector>

using kestrune::WildcardPattern;

namespace {

std::vector<char32_t> codePoints(const QString& s) {
    std::vector<char32_t> out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            out.push_back(QChar::surrogateToUcs4(c, s.at(i + 1)));
            ++i;
        } else {
            out.push_back(c.unicode());
        }
    }
    return out;
}

QString fromCodePoint(char32_t c) {
    if (c >= 0x10000)
        return QString::fromUcs4(&c, 1);
    return QString(QChar(char16_t(c)));
}

struct RefToken {
    bool star = false;
    QString single; ///< a pattern of exactly this one token
};

std::vector<RefToken> tokens(const std::vector<char32_t>& p) {
    std::vector<RefToken> out;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] == U'*') {
            out.push_back({true, {}});
            continue;
        }
        if (p[i] == U'[') {
            size_t close = i + 1;
            while (close < p.size() && p[close] != U']')
                ++close;
            if (close < p.size()) {
                if (close == i + 1) { // "[]": no character at all
                    i = close;
                    continue;
                }
                QString set;
                for (size_t k = i; k <= close; ++k)
                    set += fromCodePoint(p[k]);
                out.push_back({false, set});
                i = close;
                continue;
            }
        }
        out.push_back({false, fromCodePoint(p[i])});
    }
    return out;
}

bool reference(const std::vector<RefToken>& toks, const std::vector<char32_t>& text) {
    // can[j]: the tokens so far match text[0, j).
    std::vector<char> can(text.size() + 1, 0);
    can[0] = 1;
    for (const RefToken& t : toks) {
        std::vector<char> next(text.size() + 1, 0);
        if (t.star) {
            bool any = false;
            for (size_t j = 0; j <= text.size(); ++j) {
                any = any || can[j];
                next[j] = any;
            }
        } else {
            const WildcardPattern one(t.single);
            for (size_t j = 0; j < text.size(); ++j)
                if (can[j] && one.matches(fromCodePoint(text[j])))
                    next[j + 1] = 1;
        }
        can.swap(next);
    }
    return can[text.size()];
}

/// A pattern that matches exactly the text, case aside: every special character in a list.
QString escaped(const QString& text) {
    QString out;
    for (char32_t c : codePoints(text)) {
        if (c == U'*' || c == U'?' || c == U'#' || c == U'[')
            out += QString(u'[') + fromCodePoint(c) + QString(u']');
        else
            out += fromCodePoint(c);
    }
    return out;
}

void checkPair(const QString& pattern, const QString& text) {
    const WildcardPattern compiled(pattern);
    const bool got = compiled.matches(text);
    fuzz::check(got == kestrune::wildcardMatch(text, pattern), "compiled and one-off match disagree");
    fuzz::check(compiled.patternLength() == int(codePoints(pattern).size()),
                "pattern length is not in code points");
    fuzz::check(WildcardPattern(escaped(text)).matches(text), "escaped text does not match itself", text);
    fuzz::check(WildcardPattern(QStringLiteral("*")).matches(text), "* does not match everything", text);
    const auto toks = tokens(codePoints(pattern));
    const auto points = codePoints(text);
    // The reference costs tokens x text matches of one character; long pairs only repeat
    // what short ones show.
    if (toks.size() * points.size() > 20000)
        return;
    const bool want = reference(toks, points);
    if (got != want)
        fuzz::fail("wildcard match differs from the reference",
                   QStringLiteral("pattern [%1] text [%2] got %3").arg(pattern, text).arg(got));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reference costs tokens x text; longer inputs only repeat what short ones show.
    if (size > 4096)
        return 0;
    const fuzz::Fields f(data, size);
    checkPair(f.text(0), f.text(1));
    checkPair(f.utf16(0), f.utf16(1));
    return 0;
}
