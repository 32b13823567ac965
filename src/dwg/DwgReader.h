#pragma once

#include "dwg/DwgRelease.h"

#include <optional>
#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;

namespace kestrune {

/// Why a drawing gave no picture.
enum class DwgPictureProblem {
    None,            ///< there is a picture
    CannotOpen,      ///< the file could not be opened or read
    TooShort,        ///< fewer bytes than the version text and the preview address
    NotDwg,          ///< the first bytes are no version text of a drawing
    NoPreviewFormat, ///< release 12 and older files have no preview section
    BadAddress,      ///< the preview address points outside the file
    NoSentinel,      ///< no preview section starts at that address
    BadEntries,      ///< the section's entry list or an entry runs past the end of the file
    NoPicture,       ///< the section holds no picture entry (a header entry only)
    MetafileOnly,    ///< the only picture is a Windows metafile, which is not drawn
    TooLarge,        ///< the picture entry is larger than any preview
    DamagedPicture,  ///< the bitmap or PNG bytes could not be decoded
};

/// What the reader found in a drawing file.
struct DwgPreview {
    QByteArray versionBytes;           ///< the first six bytes (fewer for a short file)
    std::optional<DwgRelease> release; ///< nullopt for an unknown version text
    QImage picture;                    ///< null when there is none
    enum class Format { None, Bitmap, Png } format = Format::None;
    DwgPictureProblem problem = DwgPictureProblem::None;
    QString reason; ///< for people, when there is no picture

    bool hasPicture() const { return !picture.isNull(); }
    /// The version text as the file holds it (printable characters only).
    QString versionText() const;
};

/// Reads a drawing's version text and the picture of its preview section; nothing else of
/// the drawing is read. Layout: at offset 0x0D a 4-byte address of the preview section; there
/// a 16-byte sentinel, a 4-byte size, a 1-byte count of entries and per entry a 1-byte code,
/// a 4-byte start and a 4-byte size (code 1 header data, 2 a bitmap without file header,
/// 3 a Windows metafile, 6 a PNG file). Every address and size is checked against the file's
/// length before it is used, and no more than one picture entry is ever held in memory.
class DwgReader {
  public:
    /// A picture entry larger than this is taken for damage rather than read into memory.
    static constexpr qint64 kMaxPictureBytes = 32 * 1024 * 1024;

    static DwgPreview read(const QString& path);
    /// The device must be open for reading and allow seeking.
    static DwgPreview read(QIODevice& device);
};

} // namespace kestrune
