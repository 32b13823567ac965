/*
 * Tests DwgReader::read on the sample drawings and on small drawings built by drawingBytes. The
 * sample tests check each drawing's version text, the picture's format and size, and the exact
 * number of bytes the reader pulls from the device. The pixel tests compare the decoded picture
 * with bytes found without the reader: locatePicture finds them, and they are decoded by hand and
 * by Qt's BMP or PNG reader. A table of built drawings maps each odd or broken input to one
 * DwgPictureProblem and format. The last tests cover paths that cannot be opened, awkward file
 * names, and FIFOs or devices, which must be refused without blocking.
 */
#include "dwg/DwgReader.h"

#include "DwgFixture.h"
#include "DwgSamples.h"
#include "support/TestEnv.h"

#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <QBuffer>
#include <QSet>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Wraps the bytes in a read-only QBuffer so the fixtures go through the device overload of read.
// The buffer outlives the call because read returns a DwgPreview by value before the buffer is
// destroyed.
DwgPreview readBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return DwgReader::read(buffer);
}

// Drops the alpha byte so that pixels compare equal whatever image format the reader chose, e.g.
// 0xff112233 becomes 0x112233.
quint32 rgbOf(QRgb c) {
    return c & 0xffffff;
}

class DwgSamplesTest : public ::testing::TestWithParam<DwgSample> {};

TEST_P(DwgSamplesTest, VersionAndPictureSizeAsTheReadmeLists) {
    const DwgSample& s = GetParam();
    const DwgPreview p = DwgReader::read(dwgSamplePath(s.file));
    EXPECT_EQ(p.versionText(), QString::fromLatin1(s.versionText));
    ASSERT_TRUE(p.release.has_value());
    EXPECT_EQ(p.release->versionText, QString::fromLatin1(s.versionText));
    switch (s.picture) {
    case DwgSample::None:
        EXPECT_FALSE(p.hasPicture());
        EXPECT_FALSE(p.reason.isEmpty());
        // Among the samples without a picture, the AC1009 one is expected to have no preview
        // format at all; the other one is expected to report NoPicture.
        EXPECT_EQ(p.problem, QByteArray(s.versionText) == "AC1009" ? DwgPictureProblem::NoPreviewFormat
                                                                   : DwgPictureProblem::NoPicture);
        break;
    case DwgSample::Bitmap8:
    case DwgSample::Png:
        ASSERT_TRUE(p.hasPicture()) << p.reason.toStdString();
        EXPECT_EQ(p.problem, DwgPictureProblem::None);
        EXPECT_EQ(p.format,
                  s.picture == DwgSample::Png ? DwgPreview::Format::Png : DwgPreview::Format::Bitmap);
        EXPECT_EQ(p.picture.width(), s.width);
        EXPECT_EQ(p.picture.height(), s.height);
        break;
    }
}

// Builds the gtest name from the file name: chop(4) drops ".dwg" and hyphens become underscores,
// since gtest names allow only letters, digits and underscores; "r11_entities-2d.dwg" becomes
// "r11_entities_2d".
INSTANTIATE_TEST_SUITE_P(Samples, DwgSamplesTest, ::testing::ValuesIn(dwgSamples()), [](const auto& info) {
    QString name = QString::fromLatin1(info.param.file);
    name.chop(4);
    return name.replace(u'-', u'_').toStdString();
});

// Throws rather than returning a dummy when the file is not in the sample list, so a misspelt name
// fails the test.
const DwgSample& sampleNamed(const char* file) {
    for (const DwgSample& s : dwgSamples())
        if (qstrcmp(s.file, file) == 0)
            return s;
    throw std::runtime_error("no such sample");
}

TEST(DwgReaderPixels, PaletteBitmapOfThe2000SampleMatchesItsOwnBytes) {
    const DwgSample& s = sampleNamed("example_2000.dwg");
    const QByteArray file = dwgSampleBytes(s.file);
    const PictureBytes at = locatePicture(file, s);
    ASSERT_GE(at.start, 0);
    const DwgPreview p = DwgReader::read(dwgSamplePath(s.file));
    ASSERT_TRUE(p.hasPicture());

    // Each pixel worked out by hand from the file: palette B, G, R, 0 after the 40-byte
    // header, then rows bottom-up of width bytes padded to four.
    const auto* raw = reinterpret_cast<const uchar*>(file.constData() + at.start);
    // Row length in bytes for 8 bits per pixel, rounded up to whole 32-bit words: width 184 gives
    // (1472 + 31) / 32 = 46 words, i.e. 184 bytes; width 2 would give 4.
    const int stride = ((s.width * 8 + 31) / 32) * 4;
    QSet<quint32> colours;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            // Pixel data starts after the 40-byte header and 256 four-byte palette entries (1024
            // bytes). Row y of the image is stored as file row height - 1 - y.
            const uchar index = raw[40 + 1024 + (s.height - 1 - y) * stride + x];
            const uchar* bgr = raw + 40 + 4 * index;
            // Packs the palette entry's B, G, R bytes into 0xRRGGBB, the same layout rgbOf gives.
            const quint32 expected = quint32(bgr[2]) << 16 | quint32(bgr[1]) << 8 | bgr[0];
            ASSERT_EQ(rgbOf(p.picture.pixel(x, y)), expected) << "at " << x << "," << y;
            colours.insert(expected);
        }
    }
    // A drawing, not a blank: background and lines at least.
    EXPECT_GE(colours.size(), 2);

    // Qt's BMP reader, given the same bitmap behind a file header, sees the same picture.
    QByteArray bmp("BM");
    // BMP file header: "BM", then the total size (14 header bytes plus the DIB), then four
    // reserved zero bytes.
    putU32(bmp, quint32(14 + at.size));
    putU32(bmp, 0);
    // Offset of the pixel data from the file's start: 14 + 40 + 1024 = 1078.
    putU32(bmp, 14 + 40 + 1024);
    bmp.append(file.mid(at.start, at.size));
    const QImage qt = QImage::fromData(bmp, "BMP");
    ASSERT_EQ(qt.size(), p.picture.size());
    // Both sides are converted to RGB32, so an indexed image and a 32-bit one with the same
    // colours compare equal.
    EXPECT_EQ(qt.convertToFormat(QImage::Format_RGB32), p.picture.convertToFormat(QImage::Format_RGB32));
}

TEST(DwgReaderPixels, PngOfThe2013SampleIsThePngTheFileHolds) {
    const DwgSample& s = sampleNamed("example_2013.dwg");
    const QByteArray file = dwgSampleBytes(s.file);
    const PictureBytes at = locatePicture(file, s);
    ASSERT_GE(at.start, 0);
    // The expected image comes straight from the PNG bytes inside the file, so the reader must
    // hand back exactly that PNG's picture.
    const QImage expected = QImage::fromData(file.mid(at.start, at.size), "PNG");
    ASSERT_FALSE(expected.isNull());
    const DwgPreview p = DwgReader::read(dwgSamplePath(s.file));
    ASSERT_TRUE(p.hasPicture());
    EXPECT_EQ(p.picture, expected);
    QSet<quint32> colours;
    // Samples every 7th pixel in each direction, which is enough to show more than one colour
    // without walking the whole 670×448 picture.
    for (int y = 0; y < p.picture.height(); y += 7)
        for (int x = 0; x < p.picture.width(); x += 7)
            colours.insert(rgbOf(p.picture.pixel(x, y)));
    EXPECT_GE(colours.size(), 2);
}

/// A device that counts the bytes handed out, to show what the reader reads.
class CountingBuffer final : public QBuffer {
  public:
    // Running total of bytes that reads actually delivered, across all read calls on this device.
    qint64 bytesRead = 0;

  protected:
    // QIODevice routes its reads through readData. Only positive results are counted, so errors
    // and end-of-data add nothing.
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = QBuffer::readData(data, maxSize);
        if (n > 0)
            bytesRead += n;
        return n;
    }
};

TEST_P(DwgSamplesTest, ReadsOnlyTheVersionTheAddressAndThePreviewSection) {
    const DwgSample& s = GetParam();
    const QByteArray file = dwgSampleBytes(s.file);
    ASSERT_FALSE(file.isEmpty());
    CountingBuffer device;
    device.setData(file);
    device.open(QIODevice::ReadOnly);
    DwgReader::read(device);
    // Expected total: 6 version bytes for every drawing. For any later version, 4 address bytes, a
    // 21-byte section head, 9 bytes per entry and the picture's bytes are added. A sample without
    // a picture gives 6 + 4 + 21 + 9 + 0 = 40, because locatePicture returns size 0 for it. AC1009
    // stops after the 6 bytes.
    qint64 expected = 6;
    if (QByteArray(s.versionText) != "AC1009") {
        const int entries = s.picture == DwgSample::None ? 1 : 2; // the header data entry, the picture
        expected += 4 + 21 + 9 * entries + locatePicture(file, s).size;
    }
    EXPECT_EQ(device.bytesRead, expected);
    // Reading less than the whole file shows the reader skipped the drawing's other data.
    EXPECT_LT(device.bytesRead, file.size());
}

// Encodes the image as PNG into an in-memory byte array.
QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A 4×3 image in one colour with a different pixel at (3, 2), so a decode that lost or moved
// pixels would not compare equal.
QImage twoColours() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    image.setPixel(3, 2, qRgb(200, 100, 50));
    return image;
}

// Payload for code-1 entries. Its content is never checked, only its presence in the entry list.
const QByteArray kHeaderData(80, '\x01');
// A 2×1, 8-bit bitmap with a two-colour palette. The pixel row 00 01 is padded to four bytes with
// ee ee, so pixel 0 gives 0x112233 and pixel 1 gives 0x445566, as the Bitmap checks below expect.
const QByteArray kBitmap = dib(2, 1, 8, {0x112233, 0x445566}, QByteArray::fromHex("0001eeee"), 0, 2);

// Takes the array by value and returns the changed copy, so a drawing can be patched inline inside
// a table entry.
QByteArray withU32(QByteArray b, qsizetype at, quint32 v) {
    setU32(b, at, v);
    return b;
}

/// The fixture's preview section starts after the address and 0x20 bytes of filler.
constexpr qsizetype kFixtureSection = 0x0D + 4 + 0x20;

// One table row: the drawing's bytes, the problem expected and the format expected. The format
// defaults to None for rows that expect a problem.
struct FixtureCase {
    const char* name;
    QByteArray bytes;
    DwgPictureProblem problem;
    DwgPreview::Format format = DwgPreview::Format::None;
};

// Lets gtest print the case's name instead of dumping its bytes.
void PrintTo(const FixtureCase& c, std::ostream* os) {
    *os << c.name;
}

class DwgReaderFixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(DwgReaderFixtures, PictureOrReason) {
    const FixtureCase& c = GetParam();
    const DwgPreview p = readBytes(c.bytes);
    EXPECT_EQ(p.problem, c.problem) << p.reason.toStdString();
    EXPECT_EQ(p.format, c.format);
    // The rule checked for every row: there is a picture, and an empty reason, exactly when the
    // problem is None.
    EXPECT_EQ(p.hasPicture(), c.problem == DwgPictureProblem::None);
    EXPECT_EQ(p.reason.isEmpty(), c.problem == DwgPictureProblem::None);
    if (c.format == DwgPreview::Format::Png) {
        // Compared in RGB32 because the image decoded from the PNG need not come back in RGB32.
        EXPECT_EQ(p.picture.convertToFormat(QImage::Format_RGB32), twoColours());
    }
    if (c.format == DwgPreview::Format::Bitmap) {
        ASSERT_EQ(p.picture.size(), QSize(2, 1));
        EXPECT_EQ(rgbOf(p.picture.pixel(0, 0)), 0x112233u);
        EXPECT_EQ(rgbOf(p.picture.pixel(1, 0)), 0x445566u);
    }
}

using F = DwgPreview::Format;
using P = DwgPictureProblem;

// Byte 16 is the first byte of IHDR's big-endian width (8 signature bytes + 4 length + 4 type).
// Setting it to 0x7f turns width 4 into 0x7f000004, about 2.1 billion, and the reader must report
// that as DamagedPicture.
QByteArray hugeSidePng() {
    QByteArray png = pngOf(twoColours());
    png[16] = 0x7f; // IHDR width, big-endian
    return png;
}

// Notes on some rows: "ends_in_the_address" has 15 bytes, fewer than the 0x0D + 4 = 17 that the
// address needs. "address_misses_the_sentinel" points at 49 + 1 = 50, one byte past the section
// start. The entry tuples' extra fields patch an entry's start or size, so that the entry runs
// past the end, starts past it, or is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, DwgReaderFixtures,
    ::testing::Values(
        FixtureCase{"bitmap", drawingBytes("AC1015", {{1, kHeaderData}, {2, kBitmap}}), P::None, F::Bitmap},
        FixtureCase{"png", drawingBytes("AC1032", {{1, kHeaderData}, {6, pngOf(twoColours())}}), P::None, F::Png},
        FixtureCase{"png_before_bitmap", drawingBytes("AC1027", {{2, kBitmap}, {6, pngOf(twoColours())}}), P::None,
                    F::Png},
        FixtureCase{"damaged_png_falls_back_to_bitmap",
                    drawingBytes("AC1027", {{6, QByteArray("\x89PNG\r\n\x1a\nrubbish", 15)}, {2, kBitmap}}), P::None,
                    F::Bitmap},
        FixtureCase{"lower_case_version", drawingBytes("ac1015", {{2, kBitmap}}), P::None, F::Bitmap},
        FixtureCase{"newer_unknown_version", drawingBytes("AC1033", {{6, pngOf(twoColours())}}), P::None, F::Png},
        FixtureCase{"metafile_only", drawingBytes("AC1014", {{1, kHeaderData}, {3, QByteArray(200, '\x03')}}),
                    P::MetafileOnly},
        FixtureCase{"header_entry_only", drawingBytes("AC1032", {{1, kHeaderData}}), P::NoPicture},
        FixtureCase{"no_entries", drawingBytes("AC1018", {}), P::NoPicture},
        FixtureCase{"unknown_codes_only", drawingBytes("AC1018", {{9, QByteArray(8, 'x')}}), P::NoPicture},
        FixtureCase{"release_12", drawingBytes("AC1009", {{2, kBitmap}}), P::NoPreviewFormat},
        FixtureCase{"release_2", drawingBytes("AC1.50", {{2, kBitmap}}), P::NoPreviewFormat},
        FixtureCase{"not_a_drawing", drawingBytes("%PDF-1", {{2, kBitmap}}), P::NotDwg},
        FixtureCase{"empty_file", QByteArray(), P::TooShort},
        FixtureCase{"five_bytes", QByteArray("AC101"), P::TooShort},
        FixtureCase{"ends_in_the_address", QByteArray("AC1015\0\0\0\0\0\0\0\x40\0", 15), P::TooShort},
        FixtureCase{"address_past_end", withU32(drawingBytes("AC1015", {{2, kBitmap}}), 0x0D, 0xfffffff0),
                    P::BadAddress},
        FixtureCase{"section_head_past_end",
                    [] {
                        // The section head is 21 bytes (see the byte count above). An address 20
                        // bytes before the end leaves one byte too few.
                        QByteArray b = drawingBytes("AC1015", {{2, kBitmap}});
                        return withU32(b, 0x0D, quint32(b.size() - 20));
                    }(),
                    P::BadAddress},
        FixtureCase{"address_misses_the_sentinel",
                    withU32(drawingBytes("AC1015", {{2, kBitmap}}), 0x0D, kFixtureSection + 1), P::NoSentinel},
        FixtureCase{"entry_count_past_end",
                    [] {
                        QByteArray b = drawingBytes("AC1015", {{2, kBitmap}});
                        // Byte 20 of the section head, the one after the 16-byte sentinel and the
                        // 4-byte size as the count test implies, is the entry count. 255 entries
                        // of 9 bytes each run far past the file's end.
                        b[kFixtureSection + 20] = char(255);
                        return b;
                    }(),
                    P::BadEntries},
        FixtureCase{"entry_past_end", drawingBytes("AC1015", {{2, kBitmap, -1, 0x7fffffff}}), P::BadEntries},
        FixtureCase{"entry_start_past_end", drawingBytes("AC1015", {{2, kBitmap, 0xfffffff0, -1}}), P::BadEntries},
        FixtureCase{"entry_empty", drawingBytes("AC1015", {{2, kBitmap, -1, 0}}), P::BadEntries},
        FixtureCase{"bitmap_damaged", drawingBytes("AC1015", {{2, kBitmap.left(41)}}), P::DamagedPicture},
        FixtureCase{"png_side_too_long", drawingBytes("AC1032", {{6, hugeSidePng()}}), P::DamagedPicture},
        FixtureCase{"png_cut", drawingBytes("AC1032", {{6, pngOf(twoColours()).left(40)}}), P::DamagedPicture},
        FixtureCase{"picture_larger_than_any_preview",
                    drawingBytes("AC1015", {{2, QByteArray(DwgReader::kMaxPictureBytes + 1, '\0')}}), P::TooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

// Both a missing file and a directory must come back as CannotOpen with a reason, not as an empty
// preview.
TEST(DwgReader, AFileThatCannotBeOpenedGivesAReason) {
    QTemporaryDir dir;
    for (const QString& path : {dir.path() + QStringLiteral("/missing.dwg"), dir.path()}) {
        const DwgPreview p = DwgReader::read(path);
        EXPECT_FALSE(p.hasPicture());
        EXPECT_EQ(p.problem, DwgPictureProblem::CannotOpen) << path.toStdString();
        EXPECT_FALSE(p.reason.isEmpty());
    }
}

// Quotes and a newline in the name must reach the file system unchanged; the drawing inside is an
// ordinary valid one.
TEST(DwgReader, ReadsAPathWithQuotesAndALineBreak) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/a \"b\"\nc.dwg");
    writeBytes(path, drawingBytes("AC1015", {{2, kBitmap}}));
    const DwgPreview p = DwgReader::read(path);
    EXPECT_TRUE(p.hasPicture()) << p.reason.toStdString();
}

} // namespace

namespace {

// The preview window and `kestrune-cli preview` read a drawing named by the user: a FIFO or a
// device under a drawing's name must be refused, not waited on for a writer that never comes.
TEST(DwgReader, AFifoOrADeviceIsRefusedWithoutWaiting) {
    QTemporaryDir dir;
    const QString fifo = dir.path() + QStringLiteral("/pipe.dwg");
    // The FIFO is named like a drawing. Opening it for reading would block until a writer appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        // Runs the read on its own thread, so a blocking open can be timed out instead of hanging
        // the test.
        auto reading = std::async(std::launch::async, [path] { return DwgReader::read(path); });
        if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the reader waits on " << path.toStdString();
            // A writer that comes and goes ends the wait, so that the test can end.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
            ::close(fd);
        }
        // get() waits for the reader. This is reached only after the read finished or after the
        // writer opened and closed the FIFO to release it.
        const DwgPreview p = reading.get();
        EXPECT_EQ(p.problem, DwgPictureProblem::CannotOpen);
        EXPECT_TRUE(p.reason.contains(QStringLiteral("not a regular file"))) << p.reason.toStdString();
    }
}

} // namespace
