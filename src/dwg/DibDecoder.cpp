/*
 * Turns the bytes of an embedded bitmap into a QImage. decode first reads the header fields and
 * rejects sizes, compressions and bit depths it does not take. It then works out where the palette
 * and pixel rows lie, checks that they fit in the bytes, and only after that builds the image row
 * by row. Palette pictures become Format_Indexed8 with one byte per pixel, and 24- and 32-bit ones
 * become Format_RGB32.
 */
#include "dwg/DibDecoder.h"

#include <QtEndian>

namespace kestrune {

namespace {

// There is no bounds check here; decode has checked every offset against the size before calling.
quint32 u32At(QByteArrayView b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.data() + at);
}
quint16 u16At(QByteArrayView b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.data() + at);
}

// A null image with its reason, the form decode returns for each refusal.
DibDecoder::Result failed(const QString& problem) {
    return {QImage(), problem};
}

} // namespace

DibDecoder::Result DibDecoder::decode(QByteArrayView bytes) {
    constexpr qsizetype kInfoHeaderSize = 40;
    // Forty bytes hold every field read below, the last one at offset 32, so those reads stay
    // inside the bytes.
    if (bytes.size() < kInfoHeaderSize)
        return failed(QStringLiteral("the bitmap header is cut short"));
    const quint32 headerSize = u32At(bytes, 0);
    // Compared in 64 bits so a huge header size cannot wrap; a longer header is allowed, and its
    // extra fields are skipped.
    if (headerSize < kInfoHeaderSize || headerSize > quint64(bytes.size()))
        return failed(QStringLiteral("the bitmap header size %1 does not fit").arg(headerSize));
    const qint32 width = qint32(u32At(bytes, 4));
    const qint32 rawHeight = qint32(u32At(bytes, 8));
    const quint16 bitCount = u16At(bytes, 14);
    const quint32 compression = u32At(bytes, 16);
    const quint32 colorsUsed = u32At(bytes, 32);

    // qint64 throughout: a height of INT_MIN must not overflow when its sign is taken.
    const qint64 height = rawHeight < 0 ? -qint64(rawHeight) : qint64(rawHeight);
    const bool topDown = rawHeight < 0;
    // kMaxSide keeps width times bit count, and stride times height, far from overflow in the sums
    // below.
    if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return failed(QStringLiteral("the bitmap size %1 x %2 is not a picture's").arg(width).arg(rawHeight));
    if (compression != 0)
        return failed(QStringLiteral("compressed bitmaps (type %1) are not read").arg(compression));
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return failed(QStringLiteral("bitmaps of %1 bits per pixel are not read").arg(bitCount));

    const bool indexed = bitCount <= 8;
    // A colorsUsed of 0 means a full palette: 256 entries for 8 bits, 16 for 4 bits, 2 for 1 bit.
    const quint64 maxColors = indexed ? (quint64(1) << bitCount) : 0;
    quint64 paletteEntries = colorsUsed;
    if (indexed && paletteEntries == 0)
        paletteEntries = maxColors;
    if (indexed && paletteEntries > maxColors)
        return failed(QStringLiteral("the palette of %1 colours is too long").arg(colorsUsed));
    // Pictures of more than 8 bits may carry a palette for display on fewer colours; it is
    // skipped, but it must lie inside the bitmap as well.
    const quint64 paletteOffset = headerSize;
    // Each palette entry is four bytes, so an 8-bit picture with a 40-byte header and a full
    // palette has its pixels at 40 + 256 * 4 = 1064.
    const quint64 pixelsOffset = paletteOffset + paletteEntries * 4;
    // Rows are padded to 4 bytes: 10 pixels at 4 bits are 40 bits, (40 + 31) / 32 = 2 words, so
    // each row is 8 bytes.
    const quint64 stride = ((quint64(width) * bitCount + 31) / 32) * 4;
    const quint64 needed = pixelsOffset + stride * quint64(height);
    if (needed > quint64(bytes.size()))
        return failed(QStringLiteral("the bitmap needs %1 bytes but holds %2").arg(needed).arg(bytes.size()));

    QImage image(width, int(height), indexed ? QImage::Format_Indexed8 : QImage::Format_RGB32);
    // QImage gives a null image when it cannot allocate the pixels.
    if (image.isNull())
        return failed(QStringLiteral("no memory for a %1 x %2 picture").arg(width).arg(height));
    if (indexed) {
        QList<QRgb> colors;
        colors.reserve(int(maxColors));
        for (quint64 i = 0; i < paletteEntries; ++i) {
            // Entries are stored as blue, green, red, unused, so when read little-endian, red lies
            // in bits 16 to 23.
            const quint32 bgrx = u32At(bytes, qsizetype(paletteOffset + i * 4));
            colors.append(qRgb(int((bgrx >> 16) & 0xff), int((bgrx >> 8) & 0xff), int(bgrx & 0xff)));
        }
        // An index past a short palette shows black rather than whatever lies beyond it.
        while (quint64(colors.size()) < maxColors)
            colors.append(qRgb(0, 0, 0));
        image.setColorTable(colors);
    }

    const auto* pixels = reinterpret_cast<const uchar*>(bytes.data()) + pixelsOffset;
    for (qint64 row = 0; row < height; ++row) {
        const uchar* src = pixels + stride * quint64(row);
        // Bottom-up rows fill the picture from its last line: in a 100-row picture the first
        // stored row goes to y = 99.
        const int y = int(topDown ? row : height - 1 - row);
        uchar* dst = image.scanLine(y);
        switch (bitCount) {
        case 1:
            for (int x = 0; x < width; ++x)
                dst[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
            break;
        case 4:
            for (int x = 0; x < width; ++x)
                dst[x] = (x & 1) ? (src[x >> 1] & 0x0f) : (src[x >> 1] >> 4);
            break;
        case 8:
            std::copy(src, src + width, dst);
            break;
        case 24: {
            auto* line = reinterpret_cast<QRgb*>(dst);
            for (int x = 0; x < width; ++x)
                line[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        }
        case 32: {
            // The fourth byte is unused in these pictures (often 0), so it is not taken for alpha.
            auto* line = reinterpret_cast<QRgb*>(dst);
            for (int x = 0; x < width; ++x)
                line[x] = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]);
            break;
        }
        }
    }
    return {image, QString()};
}

} // namespace kestrune
