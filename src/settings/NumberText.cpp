/*
 * Parses settings text into whole numbers and booleans. parseWholeNumber trims blanks and handles
 * the "&H" and "&O" forms first. Otherwise it checks every remaining character, reads integers
 * directly and reads decimal fractions through a double. parseBoolean tries "True" and "False"
 * before falling back to parseWholeNumber.
 */
#include "settings/NumberText.h"

#include <cmath>

namespace kestrune {

std::optional<qint64> parseWholeNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    if (t.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive) ||
        t.startsWith(QStringLiteral("&O"), Qt::CaseInsensitive)) {
        const int base = t.at(1).toUpper() == u'H' ? 16 : 8;
        const qint64 v = t.mid(2).toLongLong(&ok, base);
        // Refuses a bare prefix and a sign after it, which toLongLong would accept: "&H-1" gives
        // no number, and "&HFF" gives 255.
        if (!ok || t.size() == 2 || t.at(2) == u'-' || t.at(2) == u'+')
            return std::nullopt;
        return v;
    }
    qsizetype i = 0;
    if (t.at(0) == u'+' || t.at(0) == u'-')
        ++i;
    qsizetype digits = 0;
    bool point = false;
    for (qsizetype j = i; j < t.size(); ++j) {
        const QChar c = t.at(j);
        // Only ASCII digits count; isDigit alone would also admit digits of other scripts.
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == u'.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    if (!point) {
        // A value beyond qint64, such as 9223372036854775808, fails here and gives no number.
        const qint64 v = t.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return v;
    }
    const double d = t.toDouble(&ok);
    // The 9e15 bound keeps d below 2^53, where a double still holds every whole number exactly.
    if (!ok || !std::isfinite(d) || std::fabs(d) > 9e15)
        return std::nullopt;
    // For example, "2.5" gives 2 and "3.5" gives 4.
    return qint64(std::nearbyint(d)); // default rounding mode: half to even
}

std::optional<bool> parseBoolean(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    // The number is rounded first, so "1" gives true, while "0" and "0.4" give false.
    if (const auto n = parseWholeNumber(t))
        return *n != 0;
    return std::nullopt;
}

} // namespace kestrune
