#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace kestrune::test {

/// Little-endian writers for hand-made drawing and bitmap bytes.
inline void putU32(QByteArray& b, quint32 v) {
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}
inline void putU16(QByteArray& b, quint16 v) {
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}
inline void setU32(QByteArray& b, qsizetype at, quint32 v) {
    qToLittleEndian(v, b.data() + at);
}

/// A BITMAPINFOHEADER with the given fields, then palette and pixel bytes as given.
inline QByteArray dib(qint32 width, qint32 height, quint16 bits, const QList<quint32>& palette,
                      const QByteArray& pixels, quint32 compression = 0, quint32 colorsUsed = 0) {
    QByteArray b;
    putU32(b, 40);
    putU32(b, quint32(width));
    putU32(b, quint32(height));
    putU16(b, 1);
    putU16(b, bits);
    putU32(b, compression);
    putU32(b, quint32(pixels.size()));
    putU32(b, 2835);
    putU32(b, 2835);
    putU32(b, colorsUsed);
    putU32(b, 0);
    for (quint32 c : palette)
        putU32(b, c); // 0x00RRGGBB as the file holds it: B, G, R, 0
    b.append(pixels);
    return b;
}

/// One entry of a preview section: code and bytes; `start`/`size` override the real ones.
struct PreviewEntry {
    quint8 code = 0;
    QByteArray bytes;
    qint64 start = -1;
    qint64 size = -1;
};

inline const QByteArray& previewSentinel() {
    static const QByteArray s = QByteArray::fromHex("1F256D07D43628289D57CA3F9D44102B");
    return s;
}

/// A drawing file as far as the reader looks: the version text, padding to the address at
/// 0x0D, some filler, the preview section with its entries, then the entries' bytes.
inline QByteArray drawingBytes(const QByteArray& version, const QList<PreviewEntry>& entries) {
    QByteArray b = version.leftJustified(0x0D, '\0', true);
    putU32(b, 0); // the address, set below
    b.append(QByteArray(0x20, '\x55'));
    const qsizetype address = b.size();
    setU32(b, 0x0D, quint32(address));
    b.append(previewSentinel());
    putU32(b, 0); // overall size, set below
    b.append(char(entries.size()));
    qsizetype dataAt = b.size() + entries.size() * 9;
    for (const PreviewEntry& e : entries) {
        b.append(char(e.code));
        putU32(b, quint32(e.start >= 0 ? e.start : dataAt));
        putU32(b, quint32(e.size >= 0 ? e.size : e.bytes.size()));
        dataAt += e.bytes.size();
    }
    for (const PreviewEntry& e : entries)
        b.append(e.bytes);
    setU32(b, address + 16, quint32(b.size() - address));
    b.append(QByteArray(16, '\x77')); // the drawing's other sections
    return b;
}

} // namespace kestrune::test
