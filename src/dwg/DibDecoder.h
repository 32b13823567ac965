#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace kestrune {

/// Decodes a device-independent bitmap as drawings embed it: a BITMAPINFOHEADER (or a
/// later, longer header), the palette, then the rows bottom-up (top-down for a negative
/// height), each padded to four bytes. Takes 1-, 4- and 8-bit palette pictures and 24- and
/// 32-bit ones without compression. Every size and offset is checked against the bytes
/// given before anything is read, so a damaged bitmap gives a problem text, never a read
/// past its end.
class DibDecoder {
  public:
    /// Sides longer than this are taken for damage: previews are a few hundred pixels.
    static constexpr int kMaxSide = 4096;

    struct Result {
        QImage image;    ///< null when the bitmap could not be decoded
        QString problem; ///< why, when image is null
    };

    static Result decode(QByteArrayView bytes);
};

} // namespace kestrune
