#pragma once

#include <QString>
#include <QStringView>

namespace kestrune {

/// What keeps a name out of a batch script line. The script quotes every path with double
/// quotes and ends every line with CR LF, so a double quote would end the path early and let
/// the CAD program run the rest as commands, and a line break or another control character
/// would split or garble the line.
enum class NameFault {
    None,
    DoubleQuote,
    LineBreak,        ///< CR or LF
    ControlCharacter, ///< any other character of the Unicode control category (C0, DEL, C1)
    NotText,          ///< bytes that are not valid text (read back as U+FFFD) or a lone surrogate
};

/// The first fault of `name`, None when a script line can carry it.
NameFault scriptNameFault(QStringView name);

inline bool scriptCanCarry(QStringView name) {
    return scriptNameFault(name) == NameFault::None;
}

/// The fault in words, for messages: "a double quote", "a line break", ...
QString nameFaultText(NameFault fault);

/// The name with every control character shown as an escape (\r, \n, \t, \x1B), so that a
/// message naming it stays on one line and shows what is there.
QString printableName(QStringView name);

} // namespace kestrune
