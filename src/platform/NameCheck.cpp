/*
 * Checks names for characters that a quoted script line cannot carry, puts each fault into words,
 * and escapes control characters so that messages stay on one line. scriptNameFault and
 * printableName share isControl, so both treat the same C0, DEL and C1 range as control.
 */
#include "platform/NameCheck.h"

namespace kestrune {

namespace {

// Below space, DEL, and the C1 block U+0080 to U+009F; tab counts as control too.
bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

NameFault scriptNameFault(QStringView name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const char16_t u = c.unicode();
        // Quote, CR and LF are tested before isControl so that they get their own faults and not
        // ControlCharacter.
        if (u == u'"')
            return NameFault::DoubleQuote;
        if (u == u'\r' || u == u'\n')
            return NameFault::LineBreak;
        if (isControl(u))
            return NameFault::ControlCharacter;
        if (u == QChar::ReplacementCharacter)
            return NameFault::NotText;
        // A high surrogate followed by a low one is skipped as one character; a lone or reversed
        // surrogate falls through to NotText.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return NameFault::NotText;
    }
    return NameFault::None;
}

QString nameFaultText(NameFault fault) {
    switch (fault) {
    case NameFault::None:
        return {};
    case NameFault::DoubleQuote:
        return QStringLiteral("a double quote");
    case NameFault::LineBreak:
        return QStringLiteral("a line break");
    case NameFault::ControlCharacter:
        return QStringLiteral("a control character");
    case NameFault::NotText:
        return QStringLiteral("bytes that are not valid UTF-8 text");
    }
    return {};
}

QString printableName(QStringView name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (!isControl(u)) {
            out += c;
        } else if (u == u'\r') {
            out += u"\\r";
        } else if (u == u'\n') {
            out += u"\\n";
        } else if (u == u'\t') {
            out += u"\\t";
        } else {
            // Other control characters become two uppercase hex digits: U+001B gives "\x1B",
            // U+009F gives "\x9F".
            out += QStringLiteral("\\x") + QString::number(uint(u), 16).toUpper().rightJustified(2, u'0');
        }
    }
    return out;
}

} // namespace kestrune
