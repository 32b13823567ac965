#pragma once

// How one line's bytes become its text, shared by the readers of whole texts and of texts
// read in pieces so that both give the same lines. Internal to the line readers.

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace kestrune::linedecode {

// Each line is decoded together with the byte that ends it, which is then dropped: a sequence
// broken by the line end turns out as it does in the text decoded whole. The line after the
// last line end is decoded as the end of the whole text is. Only the start of the text may
// hold a byte order mark to drop.
struct Decoders {
    using Flag = QStringConverter::Flag;
    QStringDecoder first{QStringConverter::System, Flag::Stateless};
    QStringDecoder later{QStringConverter::System, Flag::Stateless | Flag::ConvertInitialBom};
};

inline bool isAscii(QByteArrayView bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

/// `bytes` is one line with its end byte, or (`tail`) the bytes after the last line end;
/// `atStart` when they start the text.
inline QString decodeLine(QByteArrayView bytes, bool atStart, bool tail, Decoders& decoders) {
    // Nearly every path is plain ASCII, which every locale encoding of this system reads as
    // Latin-1 does, and that is many times quicker than a decoder; nor can it hold a byte
    // order mark or a broken sequence.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes.first(tail ? bytes.size() : bytes.size() - 1));
    if (tail) {
        using Flag = QStringConverter::Flag;
        QStringDecoder last(QStringConverter::System, atStart ? Flag::Default : Flag::ConvertInitialBom);
        return last.decode(bytes);
    }
    QString line = (atStart ? decoders.first : decoders.later).decode(bytes);
    line.chop(1);
    return line;
}

} // namespace kestrune::linedecode
