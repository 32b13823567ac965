/*
 * Holds the table of known DWG version texts and answers three questions about a file's first
 * bytes or a user's word: which release it is, which release a name or text means, and what number
 * an AC1nnn text carries. Each lookup walks the table oldest first and returns a copy of the first
 * entry that matches. A second table lists the scan window's check boxes, whose version texts are
 * the ones the scan compares with file heads.
 */
#include "dwg/DwgRelease.h"

namespace kestrune {

const QList<DwgRelease>& dwgReleases() {
    // Built once, on the first call, and kept for the program's run, so the returned reference
    // stays valid.
    static const QList<DwgRelease> table = {
        {QStringLiteral("MC0.0"), QStringLiteral("R1.1"), QStringLiteral("Version 1.1")},
        {QStringLiteral("AC1.2"), QStringLiteral("R1.2"), QStringLiteral("Version 1.2")},
        {QStringLiteral("AC1.3"), QStringLiteral("R1.3"), QStringLiteral("Version 1.3")},
        {QStringLiteral("AC1.40"), QStringLiteral("R1.4"), QStringLiteral("Version 1.4")},
        {QStringLiteral("AC1.50"), QStringLiteral("R2.0"), QStringLiteral("Version 2.0")},
        {QStringLiteral("AC2.10"), QStringLiteral("R2.1"), QStringLiteral("Version 2.1")},
        {QStringLiteral("AC2.21"), QStringLiteral("R2.21"), QStringLiteral("Version 2.21")},
        {QStringLiteral("AC2.22"), QStringLiteral("R2.22"), QStringLiteral("Version 2.22")},
        {QStringLiteral("AC1001"), QStringLiteral("R2.4"), QStringLiteral("Version 2.4")},
        {QStringLiteral("AC1002"), QStringLiteral("R2.5"), QStringLiteral("Version 2.5")},
        {QStringLiteral("AC1003"), QStringLiteral("R2.6"), QStringLiteral("Version 2.6")},
        {QStringLiteral("AC1004"), QStringLiteral("R9"), QStringLiteral("Release 9")},
        {QStringLiteral("AC1006"), QStringLiteral("R10"), QStringLiteral("Release 10")},
        {QStringLiteral("AC1009"), QStringLiteral("R12"), QStringLiteral("Release 11 and 12, LT 2")},
        {QStringLiteral("AC1012"), QStringLiteral("R13"), QStringLiteral("Release 13, LT 95")},
        {QStringLiteral("AC1014"), QStringLiteral("R14"), QStringLiteral("Release 14, LT 97 and LT 98")},
        {QStringLiteral("AC1015"), QStringLiteral("2000"), QStringLiteral("2000, 2000i and 2002")},
        {QStringLiteral("AC1018"), QStringLiteral("2004"), QStringLiteral("2004, 2005 and 2006")},
        {QStringLiteral("AC1021"), QStringLiteral("2007"), QStringLiteral("2007, 2008 and 2009")},
        {QStringLiteral("AC1024"), QStringLiteral("2010"), QStringLiteral("2010, 2011 and 2012")},
        {QStringLiteral("AC1027"), QStringLiteral("2013"), QStringLiteral("2013 to 2017")},
        {QStringLiteral("AC1032"), QStringLiteral("2018"), QStringLiteral("2018 and later")},
    };
    return table;
}

namespace {

bool printable(char c) {
    // Bytes 0x21 to 0x7e count as printable; space and control bytes do not.
    return c > 0x20 && c < 0x7f;
}

} // namespace

std::optional<DwgRelease> dwgReleaseOf(const QByteArray& firstBytes) {
    if (firstBytes.size() < 6)
        return std::nullopt;
    // Latin-1 turns each byte into one character, so a NUL or other byte in the sixth place stays
    // in the text and makes the six-character compare fail for the five-character entries.
    const QString six = QString::fromLatin1(firstBytes.left(6));
    for (const DwgRelease& r : dwgReleases()) {
        if (r.versionText.size() == 6 && six.compare(r.versionText, Qt::CaseInsensitive) == 0)
            return r;
        // For five-character texts, the bytes "AC1.2" followed by a NUL match AC1.2, but "AC1.20"
        // does not, because '0' is printable; this keeps a five-character text from matching the
        // start of a longer unknown one.
        if (r.versionText.size() == 5 && six.left(5).compare(r.versionText, Qt::CaseInsensitive) == 0 &&
            !printable(firstBytes.at(5)))
            return r;
    }
    return std::nullopt;
}

std::optional<DwgRelease> dwgReleaseNamed(const QString& nameOrVersion) {
    for (const DwgRelease& r : dwgReleases()) {
        // A word may match either column: "2000" and "ac1015" both give the AC1015 entry.
        if (nameOrVersion.compare(r.name, Qt::CaseInsensitive) == 0 ||
            nameOrVersion.compare(r.versionText, Qt::CaseInsensitive) == 0)
            return r;
    }
    return std::nullopt;
}

int dwgVersionNumber(const QByteArray& firstBytes) {
    // OR with 0x20 turns only 'A' into 'a' and only 'C' into 'c', so the prefix compare ignores
    // case; MC0.0 and heads shorter than six bytes give 0.
    if (firstBytes.size() < 6 || (firstBytes.at(0) | 0x20) != 'a' || (firstBytes.at(1) | 0x20) != 'c')
        return 0;
    int number = 0;
    for (int i = 2; i < 6; ++i) {
        const char c = firstBytes.at(i);
        // Any non-digit among the four gives 0, so AC1.2 and AC2.10 carry no number.
        if (c < '0' || c > '9')
            return 0;
        // Builds the number digit by digit: for AC1015 the digits 1, 0, 1, 5 give 1, 10, 101,
        // 1015.
        number = number * 10 + (c - '0');
    }
    return number;
}

const QList<DwgScanChoice>& dwgScanChoices() {
    // Only the AC1009 box starts checked; objectName must name a check box the scan window's
    // layout makes, and versionText is what the scan compares with file heads.
    static const QList<DwgScanChoice> table = {
        {QStringLiteral("chkR12"), QStringLiteral("R12/LT2"), QStringLiteral("AC1009"), true},
        {QStringLiteral("chkR13"), QStringLiteral("R13/LT95"), QStringLiteral("AC1012"), false},
        {QStringLiteral("chkR14"), QStringLiteral("R14/LT97/LT98"), QStringLiteral("AC1014"), false},
        {QStringLiteral("chkR2000"), QStringLiteral("R2000(i)/2002"), QStringLiteral("AC1015"), false},
        {QStringLiteral("chkR2004"), QStringLiteral("2004/2005/2006"), QStringLiteral("AC1018"), false},
        {QStringLiteral("chkR2007"), QStringLiteral("2007/2008/2009"), QStringLiteral("AC1021"), false},
        {QStringLiteral("chkR2010"), QStringLiteral("2010/2011/2012"), QStringLiteral("AC1024"), false},
        {QStringLiteral("chkR2013"), QStringLiteral("2013-2017"), QStringLiteral("AC1027"), false},
        {QStringLiteral("chkR2018"), QStringLiteral("2018 and later"), QStringLiteral("AC1032"), false},
    };
    return table;
}

} // namespace kestrune
