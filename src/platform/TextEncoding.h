#pragma once

#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kestrune {

/// How a batch script is written. Many CAD releases read a script in the system's code page
/// rather than as UTF-8, so the user chooses.
enum class ScriptEncoding {
    Utf8,        ///< UTF-8 without a byte order mark (the bytes every earlier release wrote)
    Utf8Bom,     ///< UTF-8 after the byte order mark EF BB BF
    Windows1252, ///< the Western European code page of Windows
};

/// The setting's texts: "UTF-8", "UTF-8 BOM", "Windows-1252". Read without regard to case;
/// an empty text is UTF-8.
std::optional<ScriptEncoding> scriptEncodingNamed(const QString& name);
QString scriptEncodingName(ScriptEncoding encoding);

/// A character the chosen encoding has no byte for.
struct UnencodableChar {
    char32_t codePoint = 0;
    qsizetype line = 0; ///< from 1, counted by LF
};

struct EncodedText {
    QByteArray bytes;
    std::optional<UnencodableChar> fault; ///< set (and bytes empty) when the text cannot be written

    bool ok() const { return !fault.has_value(); }
};

/// The text as the bytes of the encoding. A character that Windows-1252 cannot hold is a
/// fault: the text is never written with a stand-in such as "?" in its place.
EncodedText encodeScriptText(QStringView text, ScriptEncoding encoding);

/// What the batch script writer calls on the text it built as UTF-8: the bytes of the file
/// in the chosen encoding (the same bytes for UTF-8).
EncodedText scriptFileBytes(const QByteArray& utf8, ScriptEncoding encoding);

/// scriptFileBytes for a text that arrives in pieces cut anywhere, even inside a character:
/// each piece gives the bytes of its whole characters and keeps the rest for the next, and a
/// fault names its line counted over every piece so far. The pieces' results joined, then
/// finish(), are scriptFileBytes of the whole text.
class ScriptEncoder {
  public:
    explicit ScriptEncoder(ScriptEncoding encoding) : m_encoding(encoding) {}
    EncodedText piece(QByteArrayView utf8);
    /// What is left after the last piece (the mark of an empty UTF-8 BOM file, a cut-off end).
    EncodedText finish();

  private:
    EncodedText encodeWhole(const QByteArray& utf8);

    ScriptEncoding m_encoding;
    QByteArray m_carry;
    qsizetype m_lines = 0;
    bool m_started = false;
};

/// The sentence that says why a script cannot be written in an encoding.
QString unencodableText(const UnencodableChar& fault, ScriptEncoding encoding);

/// Text read from a file someone else may have written.
struct DecodedText {
    QString text;
    bool windows1252 = false; ///< the bytes were no valid UTF-8 and were read as Windows-1252
};

/// UTF-8 when the bytes are valid UTF-8 (a leading byte order mark dropped), Windows-1252
/// otherwise, so that a name written on Windows comes in as it was typed and nothing turns
/// into U+FFFD.
DecodedText decodeInputText(const QByteArray& bytes);

/// The warning that names a file read as Windows-1252.
QString windows1252Notice(const QString& file);

} // namespace kestrune
