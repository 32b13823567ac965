/*
 * Finds and decodes the preview picture a drawing file carries. read checks the version text,
 * follows the preview address to the section and compares its sentinel. It then reads the entry
 * list and keeps the first PNG entry and the first bitmap entry. decodeEntry reads one entry into
 * memory and decodes it, trying the PNG first and the bitmap only if the PNG is absent or fails.
 * Each refusal goes through fail, which clears any picture and sets the problem code and a reason
 * for people.
 */
#include "dwg/DwgReader.h"

#include "dwg/DibDecoder.h"
#include "platform/FileFacts.h"

#include <array>
#include <cstring>
#include <QFile>
#include <QIODevice>
#include <QtEndian>

namespace kestrune {

namespace {

// Offset of the little-endian 4-byte preview address.
constexpr qint64 kAddressOffset = 0x0D;
constexpr std::array<uchar, 16> kSentinel = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                             0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
// The sentinel, a 4-byte section size and a 1-byte entry count; the count is the last byte, at
// offset 20.
constexpr qint64 kSectionHead = 16 + 4 + 1;
// One code byte, then two little-endian 4-byte values: start and size.
constexpr qint64 kEntrySize = 9;
/// Files from this version on (release 13) carry a preview section.
constexpr int kFirstPreviewVersion = 1012;

enum EntryCode : uchar { kHeaderData = 1, kBitmap = 2, kMetafile = 3, kPng = 6 };

struct Entry {
    uchar code = 0;
    quint32 start = 0;
    quint32 size = 0;
};

/// Reads exactly `length` bytes at `at`, which the caller has checked against the length.
std::optional<QByteArray> readAt(QIODevice& device, qint64 at, qint64 length) {
    // Seeks on every call, so reads can come in any order.
    if (!device.seek(at))
        return std::nullopt;
    QByteArray bytes = device.read(length);
    if (bytes.size() != length)
        return std::nullopt; // the file shrank meanwhile, or the device failed
    return bytes;
}

// Written as a subtraction so at + length cannot wrap: with a 100-byte file, at 90 and length 20
// give 20 > 10, which is false.
bool fits(qint64 fileSize, quint64 at, quint64 length) {
    return at <= quint64(fileSize) && length <= quint64(fileSize) - at;
}

// Clears any picture an earlier entry left, so a result that has a problem holds no picture.
DwgPreview& fail(DwgPreview& p, DwgPictureProblem problem, const QString& reason) {
    p.picture = QImage();
    p.format = DwgPreview::Format::None;
    p.problem = problem;
    p.reason = reason;
    return p;
}

/// The PNG's own width and height from its IHDR chunk, so that a damaged size is caught
/// before the decoder allocates for it.
bool pngSizeIsSane(const QByteArray& png) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // IHDR must be the first chunk: the 8 signature bytes and a 4-byte chunk length put its type
    // at 12 and its big-endian width and height at 16 and 20.
    if (png.size() < 24 || !png.startsWith(signature) || png.mid(12, 4) != "IHDR")
        return false;
    const quint32 w = qFromBigEndian<quint32>(png.constData() + 16);
    const quint32 h = qFromBigEndian<quint32>(png.constData() + 20);
    return w > 0 && h > 0 && w <= quint32(DibDecoder::kMaxSide) && h <= quint32(DibDecoder::kMaxSide);
}

/// Decodes one entry; false with the problem set when it does not give a picture.
bool decodeEntry(QIODevice& device, const Entry& e, DwgPreview& p) {
    // Checked before reading, so no more than kMaxPictureBytes is allocated for one entry.
    if (e.size > DwgReader::kMaxPictureBytes) {
        fail(p, DwgPictureProblem::TooLarge,
             QStringLiteral("the preview picture claims %1 bytes, more than any preview").arg(e.size));
        return false;
    }
    const auto bytes = readAt(device, e.start, e.size);
    if (!bytes) {
        fail(p, DwgPictureProblem::CannotOpen, QStringLiteral("the preview picture could not be read"));
        return false;
    }
    if (e.code == kPng) {
        QImage image;
        // A PNG whose IHDR fails the check is not handed to QImage, and it counts as damaged.
        if (pngSizeIsSane(*bytes))
            image = QImage::fromData(*bytes, "PNG");
        if (image.isNull()) {
            fail(p, DwgPictureProblem::DamagedPicture, QStringLiteral("the PNG preview picture is damaged"));
            return false;
        }
        p.picture = image;
        p.format = DwgPreview::Format::Png;
        return true;
    }
    // Only bitmap entries reach this point, since read passes only its PNG and bitmap candidates.
    const DibDecoder::Result dib = DibDecoder::decode(*bytes);
    if (dib.image.isNull()) {
        fail(p, DwgPictureProblem::DamagedPicture,
             QStringLiteral("the preview bitmap is damaged: ") + dib.problem);
        return false;
    }
    p.picture = dib.image;
    p.format = DwgPreview::Format::Bitmap;
    return true;
}

} // namespace

QString DwgPreview::versionText() const {
    QString text;
    // Stops at the first byte that is not printable ASCII; space and bytes above 0x7E stop it too.
    // The bytes "AB12" followed by two zero bytes give "AB12".
    for (const char c : versionBytes) {
        if (c > 0x20 && c < 0x7f)
            text += QLatin1Char(c);
        else
            break;
    }
    return text;
}

DwgPreview DwgReader::read(const QString& path) {
    QFile file;
    // A FIFO under a drawing's name would hold the reader until a writer came.
    if (const QString why = openRegularFile(path, file); !why.isEmpty()) {
        DwgPreview p;
        return fail(p, DwgPictureProblem::CannotOpen, QStringLiteral("cannot open the file: ") + why);
    }
    return read(file);
}

DwgPreview DwgReader::read(QIODevice& device) {
    DwgPreview p;
    // The reader seeks back and forth between the address, the section and the entries, which a
    // sequential device cannot do.
    if (device.isSequential())
        return fail(p, DwgPictureProblem::CannotOpen,
                    QStringLiteral("the file cannot be read at random places"));
    const qint64 fileSize = device.size();
    if (!device.seek(0))
        return fail(p, DwgPictureProblem::CannotOpen, QStringLiteral("the file cannot be read"));
    p.versionBytes = device.read(6);
    if (p.versionBytes.size() < 6)
        return fail(p, DwgPictureProblem::TooShort,
                    QStringLiteral("the file is shorter than a version text"));
    p.release = dwgReleaseOf(p.versionBytes);

    const int version = dwgVersionNumber(p.versionBytes);
    // A known release with a version number of 0 passes this test, then fails the next one as
    // older than 1012.
    if (version == 0 && !p.release)
        return fail(p, DwgPictureProblem::NotDwg,
                    QStringLiteral("the file does not start with a drawing's version text"));
    if (version < kFirstPreviewVersion)
        return fail(p, DwgPictureProblem::NoPreviewFormat,
                    QStringLiteral("drawings of release 12 and older hold no preview picture"));

    if (!fits(fileSize, kAddressOffset, 4))
        return fail(p, DwgPictureProblem::TooShort,
                    QStringLiteral("the file ends before the preview address"));
    const auto addressBytes = readAt(device, kAddressOffset, 4);
    if (!addressBytes)
        return fail(p, DwgPictureProblem::CannotOpen,
                    QStringLiteral("the preview address could not be read"));
    const quint32 address = qFromLittleEndian<quint32>(addressBytes->constData());
    if (!fits(fileSize, address, kSectionHead))
        return fail(p, DwgPictureProblem::BadAddress,
                    QStringLiteral("the preview address %1 lies outside the file").arg(address));
    const auto head = readAt(device, address, kSectionHead);
    if (!head)
        return fail(p, DwgPictureProblem::CannotOpen,
                    QStringLiteral("the preview section could not be read"));
    if (std::memcmp(head->constData(), kSentinel.data(), kSentinel.size()) != 0)
        return fail(p, DwgPictureProblem::NoSentinel,
                    QStringLiteral("no preview section at address %1").arg(address));
    // The count is a single byte, so the list holds at most 255 entries, or 2295 bytes.
    const int count = uchar(head->at(20));
    const quint64 listStart = quint64(address) + kSectionHead;
    if (!fits(fileSize, listStart, quint64(count) * kEntrySize))
        return fail(p, DwgPictureProblem::BadEntries,
                    QStringLiteral("the preview entry list runs past the end of the file"));
    const auto list = readAt(device, qint64(listStart), qint64(count) * kEntrySize);
    if (!list)
        return fail(p, DwgPictureProblem::CannotOpen,
                    QStringLiteral("the preview entry list could not be read"));

    std::optional<Entry> png, bitmap;
    bool metafile = false;
    for (int i = 0; i < count; ++i) {
        const char* raw = list->constData() + i * kEntrySize;
        const Entry e{uchar(raw[0]), qFromLittleEndian<quint32>(raw + 1),
                      qFromLittleEndian<quint32>(raw + 5)};
        // Header data and unknown codes are skipped before the bounds check, so only picture
        // entries can fail the read.
        if (e.code != kPng && e.code != kBitmap && e.code != kMetafile)
            continue;
        // One out-of-range or empty picture entry ends the read, even when another entry would
        // have given a picture.
        if (!fits(fileSize, e.start, e.size) || e.size == 0)
            return fail(p, DwgPictureProblem::BadEntries,
                        QStringLiteral("preview entry %1 (%2 bytes at %3) lies outside the file")
                            .arg(i + 1)
                            .arg(e.size)
                            .arg(e.start));
        // Only the first PNG and the first bitmap are kept; later entries with the same code are
        // ignored.
        if (e.code == kPng && !png)
            png = e;
        else if (e.code == kBitmap && !bitmap)
            bitmap = e;
        else if (e.code == kMetafile)
            metafile = true;
    }
    // The PNG is the newer and sharper picture where a file carries both.
    for (const auto& candidate : {png, bitmap}) {
        // Success clears any problem a failed PNG left behind.
        if (candidate && decodeEntry(device, *candidate, p)) {
            p.problem = DwgPictureProblem::None;
            p.reason.clear();
            return p;
        }
    }
    // When every candidate fails, p holds the problem of the last one tried: the bitmap's if there
    // was one, otherwise the PNG's.
    if (png || bitmap)
        return p; // the problem of the last failed entry stands
    if (metafile)
        return fail(p, DwgPictureProblem::MetafileOnly,
                    QStringLiteral("the preview is a Windows metafile only, which is not drawn"));
    return fail(p, DwgPictureProblem::NoPicture, QStringLiteral("the preview section holds no picture"));
}

} // namespace kestrune
