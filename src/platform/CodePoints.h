#pragma once

#include <QString>
#include <QStringView>

namespace kestrune {

// Counts and cuts of text by characters (Unicode code points), so that a character outside
// the Basic Multilingual Plane counts as one and is never cut in half. A lone surrogate
// counts as one character of its own.

/// The number of characters in `text`.
qsizetype codePointCount(QStringView text);

/// The UTF-16 position where character `n` (from 0) starts; text.size() when n reaches the end.
qsizetype unitIndexOfCodePoint(QStringView text, qsizetype n);

/// The first `n` characters (all of them when there are fewer).
QStringView leftCodePoints(QStringView text, qsizetype n);

/// The last `n` characters (all of them when there are fewer).
QStringView rightCodePoints(QStringView text, qsizetype n);

/// `n` characters from character `start` on (fewer at the end of the text).
QStringView midCodePoints(QStringView text, qsizetype start, qsizetype n);

} // namespace kestrune
