#pragma once

#include <optional>
#include <QString>

namespace kestrune {

/// Reads a whole number the way the stored settings have always been read: blanks around
/// it are ignored, a sign may lead, a decimal fraction is rounded half to even, "&H" and
/// "&O" prefixes give hexadecimal and octal. Anything else, empty text included, is no number.
std::optional<qint64> parseWholeNumber(const QString& text);

/// Reads a boolean: "True"/"False" in any case, or a number (zero is false).
std::optional<bool> parseBoolean(const QString& text);

/// The 16-bit range of int, flag, option and twips settings.
constexpr bool fitsInt16(qint64 value) {
    return value >= -32768 && value <= 32767;
}

} // namespace kestrune
