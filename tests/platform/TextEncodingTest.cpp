/*
 * Tests the conversion between script text and file bytes in three encodings. It covers looking an
 * encoding up by its setting name and back, encoding whole text with scriptFileBytes or
 * encodeScriptText, and encoding in pieces with a ScriptEncoder, whose piece calls are followed by
 * one finish call. It also covers decoding input with decodeInputText. An encoding result carries
 * either bytes or a fault naming the code point and line that Windows-1252 cannot hold. A decoding
 * result says whether the bytes were read as Windows-1252 because they were no valid UTF-8. The
 * last test ties both directions together by round-tripping every nonzero byte.
 */
#include "platform/TextEncoding.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace kestrune;

namespace {

// Names match without regard to case or surrounding spaces, and an empty name gives UTF-8. Near
// spellings such as cp1252, or UTF8 without the dash, give nullopt rather than a guess.
TEST(TextEncodingTest, SettingNamesReadWithoutRegardToCase) {
    struct Case {
        const char* text;
        std::optional<ScriptEncoding> expected;
    };
    const Case cases[] = {
        {"UTF-8", ScriptEncoding::Utf8},
        {"", ScriptEncoding::Utf8},
        {"utf-8 bom", ScriptEncoding::Utf8Bom},
        {" Windows-1252 ", ScriptEncoding::Windows1252},
        {"cp1252", std::nullopt},
        {"UTF8", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scriptEncodingNamed(QString::fromUtf8(c.text)), c.expected) << c.text;
    // Each encoding's own name must read back to that encoding, so the name table and the lookup
    // stay in step.
    for (const ScriptEncoding e : {ScriptEncoding::Utf8, ScriptEncoding::Utf8Bom, ScriptEncoding::Windows1252})
        EXPECT_EQ(scriptEncodingNamed(scriptEncodingName(e)), e);
}

TEST(TextEncodingTest, ScriptBytesInEachEncoding) {
    // é is in Latin-1, € and the dash only in the 0x80 row of Windows-1252.
    const QString text = QStringLiteral("_-INSERT \"Café €5 – A\"\r\n");
    struct Case {
        ScriptEncoding encoding;
        QByteArray bytes;
    };
    // The BOM case is the UTF-8 bytes with the three byte order mark bytes in front, and
    // Windows-1252 gives one byte per character. The literals are split after the euro because a
    // hex escape would otherwise swallow the following 5 as another hex digit.
    const Case cases[] = {
        {ScriptEncoding::Utf8, "_-INSERT \"Caf\xC3\xA9 \xE2\x82\xAC" "5 \xE2\x80\x93 A\"\r\n"},
        {ScriptEncoding::Utf8Bom, "\xEF\xBB\xBF_-INSERT \"Caf\xC3\xA9 \xE2\x82\xAC" "5 \xE2\x80\x93 A\"\r\n"},
        {ScriptEncoding::Windows1252, "_-INSERT \"Caf\xE9 \x80" "5 \x96 A\"\r\n"},
    };
    for (const Case& c : cases) {
        // scriptFileBytes takes UTF-8 input, so the QString is converted first, and ok() must hold
        // before the bytes mean anything.
        const EncodedText encoded = scriptFileBytes(text.toUtf8(), c.encoding);
        ASSERT_TRUE(encoded.ok()) << scriptEncodingName(c.encoding).toStdString();
        EXPECT_EQ(encoded.bytes, c.bytes) << scriptEncodingName(c.encoding).toStdString();
    }
}

// The compile hands the script over in pieces of a fixed size, which may cut a character in
// two: every cut gives the bytes of the whole text, and a fault its line in the whole text.
TEST(TextEncodingTest, PiecesCutAnywhereGiveTheBytesOfTheWholeText) {
    const QByteArray text = QStringLiteral("_-INSERT \"Café\"\r\n€5 – A\r\n\U0001F600\r\n").toUtf8();
    const QByteArray writable = QStringLiteral("_-INSERT \"Café\"\r\n€5 – A\r\n").toUtf8();
    for (const ScriptEncoding e : {ScriptEncoding::Utf8, ScriptEncoding::Utf8Bom, ScriptEncoding::Windows1252}) {
        // Windows-1252 cannot hold the emoji on the third line, so that encoding is checked
        // against the text without it.
        const QByteArray& whole = e == ScriptEncoding::Windows1252 ? writable : text;
        const EncodedText expected = scriptFileBytes(whole, e);
        ASSERT_TRUE(expected.ok());
        // Sizes 1 to 5 cut the multi-byte characters, which have up to four bytes, at every
        // offset, and size 1 also splits each CR LF.
        for (qsizetype size = 1; size <= 5; ++size) {
            SCOPED_TRACE(scriptEncodingName(e).toStdString() + " pieces of " + std::to_string(size));
            // A fresh encoder for each run, because a piece may end inside a character whose
            // remaining bytes the encoder must hold until the next piece.
            ScriptEncoder encoder(e);
            QByteArray joined;
            for (qsizetype at = 0; at < whole.size(); at += size) {
                const EncodedText piece = encoder.piece(QByteArrayView(whole).sliced(at, std::min(size, whole.size() - at)));
                ASSERT_TRUE(piece.ok());
                joined += piece.bytes;
            }
            // finish hands out whatever the encoder still holds, and its bytes go last.
            joined += encoder.finish().bytes;
            EXPECT_EQ(joined, expected.bytes);
        }
    }
    // With no pieces at all, finish on a BOM encoder still yields the byte order mark, so an empty
    // script gets one.
    EXPECT_EQ(ScriptEncoder(ScriptEncoding::Utf8Bom).finish().bytes, QByteArray("\xEF\xBB\xBF"));

    // In two-byte pieces the emoji's four bytes start at byte 30 and span two pieces. The loop
    // stops at the first fault, and that fault must name the whole code point and count its line
    // across pieces.
    ScriptEncoder cut(ScriptEncoding::Windows1252);
    std::optional<UnencodableChar> fault;
    for (qsizetype at = 0; at < text.size() && !fault; at += 2)
        fault = cut.piece(QByteArrayView(text).sliced(at, std::min<qsizetype>(2, text.size() - at))).fault;
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->codePoint, char32_t(0x1F600));
    EXPECT_EQ(fault->line, 3);
}

TEST(TextEncodingTest, ACharacterWindows1252CannotHoldIsAFaultNotAQuestionMark) {
    const QString text = QStringLiteral("_ZOOM\r\n_E\r\n(princ \"Ω\")\r\n");
    // encodeScriptText takes the QString directly, and on a fault it returns no bytes at all
    // rather than the part before the fault.
    const EncodedText encoded = encodeScriptText(text, ScriptEncoding::Windows1252);
    ASSERT_FALSE(encoded.ok());
    EXPECT_TRUE(encoded.bytes.isEmpty());
    EXPECT_EQ(encoded.fault->codePoint, char32_t(0x3A9));
    EXPECT_EQ(encoded.fault->line, 3);
    // The message names the line, the character, its U+ code point and the encoding, and offers
    // the two ways out.
    EXPECT_EQ(unencodableText(*encoded.fault, ScriptEncoding::Windows1252),
              QStringLiteral("Line 3 holds the character \"Ω\" (U+03A9), which Windows-1252 cannot hold. "
                             "Choose the encoding UTF-8 for the script, or take the character out."));
    // Beyond the basic plane too: one fault, not two halves of a pair.
    const EncodedText emoji = encodeScriptText(QStringLiteral("A\U0001F600"), ScriptEncoding::Windows1252);
    ASSERT_FALSE(emoji.ok());
    EXPECT_EQ(emoji.fault->codePoint, char32_t(0x1F600));
}

// Valid UTF-8 decodes as UTF-8 with a leading byte order mark dropped, and anything else is read
// byte by byte as Windows-1252. On both paths no byte may become the replacement character U+FFFD.
TEST(TextEncodingTest, InputIsUtf8WhenValidAndWindows1252Otherwise) {
    struct Case {
        QByteArray bytes;
        QString text;
        bool windows1252;
    };
    const Case cases[] = {
        {"C:\\DWG\\Caf\xC3\xA9.dwg\r\n", QStringLiteral("C:\\DWG\\Café.dwg\r\n"), false},
        {"\xEF\xBB\xBF_ZOOM", QStringLiteral("_ZOOM"), false},
        {"", QString(), false},
        {"C:\\DWG\\Caf\xE9.dwg\r\n", QStringLiteral("C:\\DWG\\Café.dwg\r\n"), true},
        {"\x80 \x93q\x94 \x9F", QStringLiteral("€ “q” Ÿ"), true},
        // Bytes Windows-1252 leaves undefined come in as the controls of the same number.
        {"\x81\x8D\x8F\x90\x9D", QString(QChar(0x81)) + QChar(0x8D) + QChar(0x8F) + QChar(0x90) + QChar(0x9D), true},
        // A UTF-8 sequence cut off at the end is no UTF-8 either.
        {"ab\xC3", QStringLiteral("abÃ"), true},
    };
    for (const Case& c : cases) {
        const DecodedText decoded = decodeInputText(c.bytes);
        EXPECT_EQ(decoded.text, c.text) << c.bytes.toHex().toStdString();
        EXPECT_EQ(decoded.windows1252, c.windows1252) << c.bytes.toHex().toStdString();
        EXPECT_FALSE(decoded.text.contains(QChar(0xFFFD)));
    }
}

// Byte 0 is left out. The other 255 bytes together are no valid UTF-8, so decoding must take the
// Windows-1252 path. Encoding that text back must then give each byte again, including the five
// undefined ones that came in as controls.
TEST(TextEncodingTest, EveryWindows1252ByteComesBackAsItWasWritten) {
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    const DecodedText decoded = decodeInputText(all);
    ASSERT_TRUE(decoded.windows1252);
    const EncodedText again = encodeScriptText(decoded.text, ScriptEncoding::Windows1252);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.bytes, all);
}

} // namespace
