/*
 * Turns script text into the bytes of UTF-8, UTF-8 with a byte order mark, or Windows-1252, and
 * reports the first character the chosen encoding cannot hold together with its line.
 * ScriptEncoder runs the same conversion over text that arrives in pieces: it keeps an unfinished
 * UTF-8 sequence at the end of one piece for the next, and it adds the lines of earlier pieces to
 * a fault's line. decodeInputText goes the other way for files read in: it tries UTF-8 and, when
 * that fails, reads Windows-1252 through the same 32-entry table.
 */
#include "platform/TextEncoding.h"

#include <utility>

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace kestrune {

namespace {

// Windows-1252 differs from Latin-1 in 0x80 to 0x9F. The five bytes it leaves undefined are
// read as the C1 controls of the same number, as Windows itself reads them.
constexpr char16_t kHighRow[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Below 0x80 and from 0xA0 to 0xFF the code page matches the code point. Any other code point is
// looked up in the table, and table index i is byte 0x80 + i, so the entry at index 3 becomes byte
// 0x83. A code point above U+00FF that is not in the table has no byte.
std::optional<char> windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kHighRow[i] == c)
            return char(0x80 + i);
    return std::nullopt;
}

} // namespace

std::optional<ScriptEncoding> scriptEncodingNamed(const QString& name) {
    // The name is trimmed and then compared without regard to case, so " utf-8 bom " gives
    // Utf8Bom. An empty name is checked only after the loop and means Utf8; any other text gives
    // nullopt.
    const QString n = name.trimmed();
    for (const ScriptEncoding e : {ScriptEncoding::Utf8, ScriptEncoding::Utf8Bom, ScriptEncoding::Windows1252})
        if (n.compare(scriptEncodingName(e), Qt::CaseInsensitive) == 0)
            return e;
    if (n.isEmpty())
        return ScriptEncoding::Utf8;
    return std::nullopt;
}

QString scriptEncodingName(ScriptEncoding encoding) {
    switch (encoding) {
    case ScriptEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case ScriptEncoding::Utf8Bom:
        return QStringLiteral("UTF-8 BOM");
    case ScriptEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    }
    return {};
}

EncodedText encodeScriptText(QStringView text, ScriptEncoding encoding) {
    EncodedText out;
    switch (encoding) {
    case ScriptEncoding::Utf8Bom:
        out.bytes = QByteArrayLiteral("\xEF\xBB\xBF");
        [[fallthrough]];
    case ScriptEncoding::Utf8:
        out.bytes += text.toUtf8();
        return out;
    case ScriptEncoding::Windows1252:
        break;
    }
    // One byte per UTF-16 unit is enough room, because each character takes one byte and a
    // surrogate pair takes two units.
    out.bytes.reserve(text.size());
    qsizetype line = 1;
    for (const char32_t c : text.toUcs4()) {
        if (c == u'\n')
            ++line;
        const std::optional<char> byte = windows1252Byte(c);
        if (!byte) {
            // On a fault the bytes are cleared, so a half-encoded text is never handed out.
            out.bytes.clear();
            out.fault = UnencodableChar{c, line};
            return out;
        }
        out.bytes += *byte;
    }
    return out;
}

EncodedText scriptFileBytes(const QByteArray& utf8, ScriptEncoding encoding) {
    // UTF-8 passes through unchanged, with no decoding and no check.
    if (encoding == ScriptEncoding::Utf8)
        return {utf8, std::nullopt};
    return encodeScriptText(QString::fromUtf8(utf8), encoding);
}

EncodedText ScriptEncoder::encodeWhole(const QByteArray& utf8) {
    EncodedText out;
    switch (m_encoding) {
    case ScriptEncoding::Utf8:
        out.bytes = utf8;
        break;
    case ScriptEncoding::Utf8Bom:
        // Whole characters of valid UTF-8 come out as they went in; the mark goes first once.
        out.bytes = m_started ? utf8 : QByteArrayLiteral("\xEF\xBB\xBF") + utf8;
        break;
    case ScriptEncoding::Windows1252:
        out = encodeScriptText(QString::fromUtf8(utf8), m_encoding);
        if (out.fault)
            out.fault->line += m_lines;
        // Counting LF bytes in UTF-8 is exact, because the byte 0x0A never appears inside a
        // multibyte sequence.
        m_lines += utf8.count('\n');
        break;
    }
    m_started = true;
    return out;
}

EncodedText ScriptEncoder::piece(QByteArrayView utf8) {
    if (m_encoding == ScriptEncoding::Utf8)
        return {utf8.toByteArray(), std::nullopt};
    // Bytes held back from the previous piece go in front of this one.
    QByteArray data = m_carry + utf8.toByteArray();
    // A lead byte among the last three whose sequence runs past the end waits for the rest.
    qsizetype cut = data.size();
    // Continuation bytes are skipped, and the first lead byte met decides the sequence length.
    // Example: data that ends in E2 82 finds E2 at back 2 with length 3. Because 3 > 2, the cut
    // falls before E2 and both bytes wait. Data ending in ASCII finds length 1 at back 1 and keeps
    // everything.
    for (qsizetype back = 1; back <= 3 && back <= data.size(); ++back) {
        const uchar b = uchar(data.at(data.size() - back));
        if ((b & 0xC0) == 0x80)
            continue;
        const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (length > back)
            cut = data.size() - back;
        break;
    }
    m_carry = data.mid(cut);
    data.truncate(cut);
    return encodeWhole(data);
}

EncodedText ScriptEncoder::finish() {
    if (m_encoding == ScriptEncoding::Utf8)
        return {};
    // Nothing is left when no bytes are held back and output has already started. With no pieces
    // at all, a UTF-8 BOM file still gets its mark here.
    if (m_carry.isEmpty() && m_started)
        return {};
    const QByteArray rest = std::exchange(m_carry, QByteArray());
    // With Windows-1252, a cut-off sequence becomes U+FFFD through fromUtf8 and so turns into a
    // fault. With UTF-8 BOM, the raw bytes are written.
    return encodeWhole(rest);
}

QString unencodableText(const UnencodableChar& fault, ScriptEncoding encoding) {
    const QString shown = QString::fromUcs4(&fault.codePoint, 1);
    // The code point is shown in upper-case hex of at least four digits: 0x3A9 becomes "03A9".
    return QStringLiteral("Line %1 holds the character \"%2\" (U+%3), which %4 cannot hold. Choose the "
                          "encoding UTF-8 for the script, or take the character out.")
        .arg(QString::number(fault.line), shown,
             QStringLiteral("%1").arg(uint(fault.codePoint), 4, 16, QLatin1Char('0')).toUpper(),
             scriptEncodingName(encoding));
}

DecodedText decodeInputText(const QByteArray& bytes) {
    // Stateless: a sequence cut off by the end of the file is an error, not a wait for more.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return {std::move(text), false};
    // The fallback maps every byte to one character: bytes 0x80 to 0x9F go through the table, and
    // all other bytes keep their value as in Latin-1.
    QString latin;
    latin.reserve(bytes.size());
    for (const char b : bytes) {
        const uchar u = uchar(b);
        latin += QChar(u >= 0x80 && u < 0xA0 ? kHighRow[u - 0x80] : char16_t(u));
    }
    return {std::move(latin), true};
}

QString windows1252Notice(const QString& file) {
    return QStringLiteral("%1 is not UTF-8 text; it was read as Windows-1252.").arg(file);
}

} // namespace kestrune
