/*
 * Damages real sample drawings and checks that DwgReader answers either with a problem and a
 * reason or with a picture no larger than DibDecoder::kMaxSide on each side. For each sample the
 * fixture reads the whole file once and, when the sample has a picture, finds where its bytes lie.
 * One test cuts the file at chosen lengths and another flips bits at chosen offsets. A third, for
 * versions after AC1009, flips each sentinel byte.
 */
#include "dwg/DibDecoder.h"
#include "dwg/DwgReader.h"
#include "DwgSamples.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QtEndian>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Reads from an in-memory device, so cut or flipped copies need no files.
DwgPreview readBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return DwgReader::read(buffer);
}

/// Whatever the bytes, the reader answers with a picture of sane size or with a reason.
void expectPictureOrReason(const DwgPreview& p, const std::string& where) {
    if (p.hasPicture()) {
        EXPECT_EQ(p.problem, DwgPictureProblem::None) << where;
        EXPECT_LE(p.picture.width(), DibDecoder::kMaxSide) << where;
        EXPECT_LE(p.picture.height(), DibDecoder::kMaxSide) << where;
    } else {
        EXPECT_NE(p.problem, DwgPictureProblem::None) << where;
        EXPECT_FALSE(p.reason.isEmpty()) << where;
    }
}

// Drops the four-character extension and turns hyphens into underscores, since gtest test names
// allow only letters, digits and underscores.
std::string sampleName(const ::testing::TestParamInfo<DwgSample>& info) {
    QString name = QString::fromLatin1(info.param.file);
    name.chop(4);
    return name.replace(u'-', u'_').toStdString();
}

class DwgReaderDamage : public ::testing::TestWithParam<DwgSample> {
  protected:
    void SetUp() override {
        file = dwgSampleBytes(GetParam().file);
        ASSERT_FALSE(file.isEmpty());
        whole = readBytes(file);
        if (GetParam().picture != DwgSample::None) {
            ASSERT_TRUE(whole.hasPicture());
            // Only samples with a picture locate it; the tests treat a negative picture.start as
            // having none.
            picture = locatePicture(file, GetParam());
            ASSERT_GE(picture.start, 0);
        }
    }
    /// Offsets worth cutting at or flipping: the header, the preview section's head and
    /// entries, the start and end of the picture.
    QList<qsizetype> interesting() const {
        QList<qsizetype> at;
        for (qsizetype i = 0; i < 0x20; ++i)
            at.append(i);
        // The preview section's address is the little-endian 32-bit value at 0x0D. When it points
        // inside the file, the offsets covered are its sentinel, size and count (16 + 4 + 1 = 21
        // bytes), two 9-byte entries and two more bytes.
        const quint32 section = qFromLittleEndian<quint32>(file.constData() + 0x0D);
        if (section < quint32(file.size()))
            for (qsizetype i = 0; i < 21 + 2 * 9 + 2 && section + i < file.size(); ++i)
                at.append(section + i);
        if (picture.start >= 0) {
            for (qsizetype i = 0; i < 64; ++i)
                at.append(picture.start + i);
            // The last nine offsets, up to and including the picture's end offset.
            for (qsizetype i = -8; i <= 0; ++i)
                at.append(picture.start + picture.size + i);
        }
        return at;
    }

    QByteArray file;
    DwgPreview whole;
    PictureBytes picture;
};

TEST_P(DwgReaderDamage, ACutFileHasAPictureOnlyWhenTheWholePictureIsLeft) {
    QList<qsizetype> lengths = interesting();
    // Adds 64 evenly spaced cut points; a 6400-byte file is cut at 0, 100, ..., 6300.
    for (int step = 0; step < 64; ++step)
        lengths.append(file.size() * step / 64);
    for (const qsizetype length : lengths) {
        if (length > file.size())
            continue;
        const DwgPreview p = readBytes(file.left(length));
        const std::string where = "cut at " + std::to_string(length);
        expectPictureOrReason(p, where);
        // A cut that keeps the whole picture must read the same picture as the uncut file; any
        // shorter cut must give none.
        if (picture.start >= 0 && length >= picture.start + picture.size)
            EXPECT_EQ(p.picture, whole.picture) << where;
        else if (picture.start >= 0)
            EXPECT_FALSE(p.hasPicture()) << where;
        else
            EXPECT_FALSE(p.hasPicture()) << where;
    }
}

TEST_P(DwgReaderDamage, FlippedBytesInTheHeaderAndThePreviewSectionNeverReadOutside) {
    for (const qsizetype at : interesting()) {
        // Three masks per offset: the lowest bit, the highest bit and all bits.
        for (const char mask : {char(0x01), char(0x80), char(0xff)}) {
            QByteArray damaged = file;
            damaged[at] = char(damaged[at] ^ mask);
            expectPictureOrReason(readBytes(damaged),
                                  "byte " + std::to_string(at) + " xor " + std::to_string(uchar(mask)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, DwgReaderDamage, ::testing::ValuesIn(dwgSamples()), sampleName);

// Release 12 and older files have no preview section, so only the later ones have a sentinel.
class DwgReaderSentinel : public DwgReaderDamage {};

TEST_P(DwgReaderSentinel, ASentinelByteFlippedMeansNoPreviewSection) {
    const quint32 section = qFromLittleEndian<quint32>(file.constData() + 0x0D);
    ASSERT_LE(section + 16, quint32(file.size()));
    for (int i = 0; i < 16; ++i) {
        QByteArray damaged = file;
        damaged[section + i] = char(damaged[section + i] ^ 0x10);
        // XOR with 0x10 changes one bit of one sentinel byte, and each such change alone must be
        // reported as NoSentinel.
        EXPECT_EQ(readBytes(damaged).problem, DwgPictureProblem::NoSentinel) << "sentinel byte " << i;
    }
}

// Version texts compare byte by byte, so only samples after AC1009 are kept.
QList<DwgSample> samplesWithAPreviewSection() {
    QList<DwgSample> later;
    for (const DwgSample& s : dwgSamples())
        if (QByteArray(s.versionText) > "AC1009")
            later.append(s);
    return later;
}

INSTANTIATE_TEST_SUITE_P(Samples, DwgReaderSentinel, ::testing::ValuesIn(samplesWithAPreviewSection()),
                         sampleName);

} // namespace
