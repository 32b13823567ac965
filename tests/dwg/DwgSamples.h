#pragma once

#include "support/TestPaths.h"

#include <ostream>
#include <QByteArray>
#include <QFile>
#include <QString>

namespace kestrune::test {

/// The drawings of ../shared/dwg-samples and what their README says of each.
struct DwgSample {
    const char* file;
    const char* versionText;
    enum Picture { None, Bitmap8, Png } picture;
    int width = 0, height = 0;
};

inline const QList<DwgSample>& dwgSamples() {
    static const QList<DwgSample> samples = {
        {"r11_entities-2d.dwg", "AC1009", DwgSample::None},
        {"example_r13.dwg", "AC1012", DwgSample::Bitmap8, 216, 140},
        {"example_r14.dwg", "AC1014", DwgSample::Bitmap8, 216, 140},
        {"example_2000.dwg", "AC1015", DwgSample::Bitmap8, 184, 126},
        {"example_2004.dwg", "AC1018", DwgSample::Bitmap8, 216, 140},
        {"example_2007.dwg", "AC1021", DwgSample::Bitmap8, 672, 448},
        {"example_2010.dwg", "AC1024", DwgSample::Bitmap8, 672, 448},
        {"example_2013.dwg", "AC1027", DwgSample::Png, 670, 448},
        {"example_2018.dwg", "AC1032", DwgSample::Png, 852, 448},
        {"r2018_line_no_image.dwg", "AC1032", DwgSample::None},
    };
    return samples;
}

inline QString dwgSamplePath(const char* file) {
    return dwgSamplesDir() + QStringLiteral("/") + QString::fromUtf8(file);
}

inline QByteArray dwgSampleBytes(const char* file) {
    QFile f(dwgSamplePath(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void PrintTo(const DwgSample& s, std::ostream* os) {
    *os << s.file;
}

/// Where a sample's picture lies, found without the reader: the bitmap header with the
/// README's width and height, or the PNG signature up to the end of its IEND chunk.
struct PictureBytes {
    qsizetype start = -1;
    qsizetype size = 0;
};

inline PictureBytes locatePicture(const QByteArray& file, const DwgSample& s) {
    if (s.picture == DwgSample::Png) {
        const qsizetype start = file.indexOf(QByteArray("\x89PNG\r\n\x1a\n", 8));
        const qsizetype iend = file.indexOf("IEND", start);
        if (start < 0 || iend < 0)
            return {};
        return {start, iend + 8 - start}; // the chunk's type and its CRC
    }
    if (s.picture == DwgSample::Bitmap8) {
        QByteArray head("\x28\0\0\0", 4);
        for (int v : {s.width, s.height})
            for (int i = 0; i < 4; ++i)
                head.append(char((v >> (8 * i)) & 0xff));
        const qsizetype start = file.indexOf(head);
        const qsizetype stride = ((s.width * 8 + 31) / 32) * 4;
        return {start, 40 + 256 * 4 + stride * s.height};
    }
    return {};
}

} // namespace kestrune::test
