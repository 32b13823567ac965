/*
 * Tests DibDecoder, which turns device-independent bitmap bytes (header, palette, pixels) into a
 * QImage or a problem text. Each good case is built with the fixture's dib() helper and checked
 * twice: at listed pixels, and pixel by pixel against Qt's BMP reader given the same bytes behind
 * a file header. Damaged cases start from one good 8-bit picture, then overwrite one header field
 * or cut it short. They expect no image and a non-empty problem.
 */
#include "dwg/DibDecoder.h"

#include "DwgFixture.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImageReader>

using namespace kestrune;
using namespace kestrune::test;

namespace {

/// Qt's own BMP reader, given the same bitmap behind a file header: a second, independent
/// decoder to compare with.
QImage decodedByQt(const QByteArray& dibBytes, quint32 pixelOffsetInDib) {
    // A 14-byte file header holds the signature, the whole file's size, a reserved zero and where
    // the pixels start, counted from the file's start. For a 4-colour palette the pixels start at
    // 14 + 40 + 16 = 70.
    QByteArray file("BM");
    putU32(file, quint32(14 + dibBytes.size()));
    putU32(file, 0);
    putU32(file, 14 + pixelOffsetInDib);
    file.append(dibBytes);
    return QImage::fromData(file, "BMP");
}

// Compares only red, green and blue, so an alpha difference between the two decoders does not
// count.
void expectSamePixels(const QImage& a, const QImage& b) {
    ASSERT_EQ(a.size(), b.size());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ASSERT_EQ(qRed(a.pixel(x, y)) << 16 | qGreen(a.pixel(x, y)) << 8 | qBlue(a.pixel(x, y)),
                      qRed(b.pixel(x, y)) << 16 | qGreen(b.pixel(x, y)) << 8 | qBlue(b.pixel(x, y)))
                << "at " << x << "," << y;
}

struct PixelCase {
    const char* name;
    QByteArray bytes;
    // Where pixels start within the bitmap: 40 header bytes plus 4 per palette entry.
    quint32 pixelOffset;
    /// (x, y, 0xRRGGBB) with y counted from the top of the picture.
    QList<std::tuple<int, int, quint32>> pixels;
};

void PrintTo(const PixelCase& c, std::ostream* os) {
    *os << c.name;
}

class DibPixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(DibPixels, DecodesRowsPaletteAndPaddingAsTheFileLaysThemOut) {
    const PixelCase& c = GetParam();
    const DibDecoder::Result r = DibDecoder::decode(c.bytes);
    ASSERT_FALSE(r.image.isNull()) << r.problem.toStdString();
    for (const auto& [x, y, rgb] : c.pixels)
        EXPECT_EQ(r.image.pixel(x, y) & 0xffffff, rgb) << "at " << x << "," << y;
    const QImage qt = decodedByQt(c.bytes, c.pixelOffset);
    ASSERT_FALSE(qt.isNull());
    expectSamePixels(r.image, qt);
}

// Two rows of three pixels; a bottom-up file holds the lower row first. Rows are padded to
// four bytes, so an 8-bit row of three pixels carries one byte of padding.
const QList<quint32> kPalette{0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// In palette8_bottom_up the first stored row 03 02 01 is the lower picture row, so (0,1) is blue.
// The negative height of palette8_top_down makes that same row y = 0. In rgb24_padded each 9-byte
// row gets three bytes of padding and holds B, G, R, so 10 20 30 reads as 0x302010. In palette4
// the high nibble comes first. In palette1 the highest bit is the leftmost pixel, and pixel 8
// takes the top bit of the second byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, DibPixels,
    ::testing::Values(
        PixelCase{"palette8_bottom_up",
                  dib(3, 2, 8, kPalette,
                      QByteArray::fromHex("030201ee"
                                          "010203ee"),
                      0, 4),
                  40 + 16,
                  {{0, 0, 0xFF0000}, {1, 0, 0x00FF00}, {2, 0, 0x0000FF}, {0, 1, 0x0000FF}, {2, 1, 0xFF0000}}},
        PixelCase{"palette8_top_down",
                  dib(3, -2, 8, kPalette,
                      QByteArray::fromHex("030201ee"
                                          "010203ee"),
                      0, 4),
                  40 + 16,
                  {{0, 0, 0x0000FF}, {2, 0, 0xFF0000}, {0, 1, 0xFF0000}}},
        PixelCase{"rgb24_padded",
                  dib(3, 2, 24, {},
                      QByteArray::fromHex("0000ff"
                                          "00ff00"
                                          "ff0000"
                                          "eeeeee"
                                          "102030"
                                          "405060"
                                          "708090"
                                          "eeeeee")),
                  40,
                  {{0, 1, 0xFF0000}, {1, 1, 0x00FF00}, {2, 1, 0x0000FF}, {0, 0, 0x302010}, {2, 0, 0x908070}}},
        PixelCase{"rgb32_fourth_byte_ignored",
                  dib(2, 1, 32, {},
                      QByteArray::fromHex("11223300"
                                          "445566ff")),
                  40,
                  {{0, 0, 0x332211}, {1, 0, 0x665544}}},
        PixelCase{"palette4",
                  dib(3, 1, 4, kPalette, QByteArray::fromHex("1230ee00"), 0, 4),
                  40 + 16,
                  {{0, 0, 0xFF0000}, {1, 0, 0x00FF00}, {2, 0, 0x0000FF}}},
        PixelCase{
            "palette1",
            dib(9, 1, 1, {0x000000, 0xFFFFFF}, QByteArray::fromHex("a1800000")),
            40 + 8,
            {{0, 0, 0xFFFFFF}, {1, 0, 0x000000}, {2, 0, 0xFFFFFF}, {7, 0, 0xFFFFFF}, {8, 0, 0xFFFFFF}}}));

// The palette has one colour and colorsUsed says 1, so index 0xC8 finds no entry and reads as
// black instead of failing.
TEST(DibDecoder, AnIndexPastAShortPaletteIsBlack) {
    const DibDecoder::Result r =
        DibDecoder::decode(dib(2, 1, 8, {0x123456}, QByteArray::fromHex("00c8eeee"), 0, 1));
    ASSERT_FALSE(r.image.isNull());
    EXPECT_EQ(r.image.pixel(0, 0) & 0xffffff, 0x123456u);
    EXPECT_EQ(r.image.pixel(1, 0) & 0xffffff, 0x000000u);
}

struct BadCase {
    const char* name;
    QByteArray bytes;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class DibDamage : public ::testing::TestWithParam<BadCase> {};

TEST_P(DibDamage, GivesAProblemAndNoPicture) {
    const DibDecoder::Result r = DibDecoder::decode(GetParam().bytes);
    EXPECT_TRUE(r.image.isNull());
    EXPECT_FALSE(r.problem.isEmpty());
}

// Takes its bytes by value, so each case overwrites a copy and kGood8 stays whole.
QByteArray withU32(QByteArray b, qsizetype at, quint32 v) {
    setU32(b, at, v);
    return b;
}

const QByteArray kGood8 = dib(3, 2, 8, kPalette, QByteArray::fromHex("030201ee010203ee"), 0, 4);

// Field offsets in the 40-byte header are 0 for its own size, 4 width, 8 height, 16 compression
// and 32 colours used. height_most_negative has no positive counterpart in 32 bits.
// huge_but_allowed_side_without_bytes passes the side limit but leaves far too few pixel bytes.
// palette_cut keeps two of the four colours, and 257 colours exceed what 8 bits can index.
INSTANTIATE_TEST_SUITE_P(
    Cases, DibDamage,
    ::testing::Values(BadCase{"empty", QByteArray()}, BadCase{"header_cut", kGood8.left(39)},
                      BadCase{"pixels_one_byte_short", kGood8.left(kGood8.size() - 1)},
                      BadCase{"palette_cut", kGood8.left(40 + 8)},
                      BadCase{"header_size_past_end", withU32(kGood8, 0, 0x7fffffff)},
                      BadCase{"header_size_too_small", withU32(kGood8, 0, 12)},
                      BadCase{"width_zero", withU32(kGood8, 4, 0)},
                      BadCase{"width_negative", withU32(kGood8, 4, 0xfffffffd)},
                      BadCase{"height_zero", withU32(kGood8, 8, 0)},
                      BadCase{"height_most_negative", withU32(kGood8, 8, 0x80000000)},
                      BadCase{"huge_width", withU32(kGood8, 4, 0x7fffffff)},
                      BadCase{"huge_but_allowed_side_without_bytes",
                              withU32(kGood8, 4, DibDecoder::kMaxSide)},
                      BadCase{"run_length_compressed", withU32(kGood8, 16, 1)},
                      BadCase{"sixteen_bits", dib(2, 1, 16, {}, QByteArray(4, '\0'))},
                      BadCase{"palette_longer_than_depth", withU32(kGood8, 32, 257)},
                      BadCase{"palette_of_a_24_bit_picture_past_end",
                              withU32(dib(1, 1, 24, {}, QByteArray(4, '\0')), 32, 0xffffffff)}));

} // namespace
