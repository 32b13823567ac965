#pragma once

#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>

namespace kestrune {

/// One DWG file format, told by the version text at the start of every drawing file.
struct DwgRelease {
    QString versionText; ///< as the file holds it, e.g. "AC1015"
    QString name;        ///< short name, e.g. "2000"; what `kestrune-cli scan --versions` takes
    QString releases;    ///< the program releases that write it, for people
};

/// Every version text from the first releases (MC0.0, AC1.2) to AC1032, oldest first.
const QList<DwgRelease>& dwgReleases();

/// The release a file's first bytes name, compared without regard to case; nullopt for an
/// unknown text. Takes the first six bytes (fewer give nullopt); the five-character texts of
/// the oldest releases (MC0.0, AC1.2, AC1.3) match when the sixth byte is not a printable character.
std::optional<DwgRelease> dwgReleaseOf(const QByteArray& firstBytes);

/// The release with this short name or version text, compared without regard to case.
std::optional<DwgRelease> dwgReleaseNamed(const QString& nameOrVersion);

/// The version number of an "AC1nnn" text (1015 for AC1015), or 0 for any other text.
/// Files from AC1012 on carry a preview section.
int dwgVersionNumber(const QByteArray& firstBytes);

/// One check box of the version scan window: object name, caption, version text and
/// whether it starts checked. The first four are the described ones; the newer formats
/// follow them, off at first.
struct DwgScanChoice {
    QString objectName;
    QString caption;
    QString versionText;
    bool checkedAtStart = false;
};
const QList<DwgScanChoice>& dwgScanChoices();

} // namespace kestrune
