/*
 * Walks UTF-16 text taking a high surrogate followed by a low one as one character, so counts and
 * cuts by character never split such a pair.
 */
#include "platform/CodePoints.h"

namespace kestrune {

namespace {

bool pairAt(QStringView text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

} // namespace

qsizetype codePointCount(QStringView text) {
    qsizetype count = 0;
    // "a", one surrogate pair and "b" are four units and three characters.
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (pairAt(text, i))
            ++i;
    return count;
}

qsizetype unitIndexOfCodePoint(QStringView text, qsizetype n) {
    qsizetype i = 0;
    for (; i < text.size() && n > 0; ++i, --n)
        if (pairAt(text, i))
            ++i;
    return i;
}

QStringView leftCodePoints(QStringView text, qsizetype n) {
    // A negative n counts as 0 and gives an empty view.
    return text.first(unitIndexOfCodePoint(text, std::max<qsizetype>(n, 0)));
}

QStringView rightCodePoints(QStringView text, qsizetype n) {
    qsizetype i = text.size();
    for (; i > 0 && n > 0; --n) {
        --i;
        // Walking back, a low surrogate preceded by a high one is taken together with it.
        if (i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
            --i;
    }
    return text.sliced(i);
}

QStringView midCodePoints(QStringView text, qsizetype start, qsizetype n) {
    // A start past the end gives an empty view.
    const QStringView rest = text.sliced(unitIndexOfCodePoint(text, std::max<qsizetype>(start, 0)));
    return leftCodePoints(rest, n);
}

} // namespace kestrune
