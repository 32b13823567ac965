/*
 * Tests the release table. dwgReleaseOf names a release from a file's first bytes, ignores case
 * and looks at only six of them. Every release can be found again by dwgReleaseNamed, from its
 * lower-cased name or from its version text, and no name or text appears twice. The scan choices
 * start with four fixed boxes, and only the first is checked at start. dwgVersionNumber reads only
 * "AC" or "ac" followed by four digits.
 */
#include "dwg/DwgRelease.h"

#include <gtest/gtest.h>

using namespace kestrune;

namespace {

struct ReleaseCase {
    QByteArray firstBytes;
    const char* name; ///< nullptr: no release
};

// Printed as hex because the first bytes may hold NUL and 0x1a, which would not print usefully as
// text.
void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.firstBytes.toHex().constData();
}

class DwgReleaseOf : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(DwgReleaseOf, NamesTheReleaseOfTheFirstSixBytes) {
    const ReleaseCase& c = GetParam();
    const auto release = dwgReleaseOf(c.firstBytes);
    // A null name means no release is expected for these bytes.
    if (!c.name) {
        EXPECT_FALSE(release.has_value());
        return;
    }
    ASSERT_TRUE(release.has_value());
    EXPECT_EQ(release->name, QString::fromLatin1(c.name));
}

// Texts ending in NUL or 0x1a are built with an explicit length of 6. QByteArray(const char*)
// stops at the first NUL, so without the length the sixth byte would be lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, DwgReleaseOf,
    ::testing::Values(
        ReleaseCase{QByteArray("MC0.0\0", 6), "R1.1"}, ReleaseCase{QByteArray("AC1.2\0", 6), "R1.2"},
        ReleaseCase{QByteArray("AC1.3\x1a", 6), "R1.3"}, ReleaseCase{"AC1.40", "R1.4"},
        ReleaseCase{"AC1.50", "R2.0"}, ReleaseCase{"AC2.10", "R2.1"}, ReleaseCase{"AC2.21", "R2.21"},
        ReleaseCase{"AC2.22", "R2.22"}, ReleaseCase{"AC1001", "R2.4"}, ReleaseCase{"AC1002", "R2.5"},
        ReleaseCase{"AC1003", "R2.6"}, ReleaseCase{"AC1004", "R9"}, ReleaseCase{"AC1006", "R10"},
        ReleaseCase{"AC1009", "R12"}, ReleaseCase{"AC1012", "R13"}, ReleaseCase{"AC1014", "R14"},
        ReleaseCase{"AC1015", "2000"}, ReleaseCase{"ac1015", "2000"}, ReleaseCase{"AC1018", "2004"},
        ReleaseCase{"AC1021", "2007"}, ReleaseCase{"AC1024", "2010"}, ReleaseCase{"AC1027", "2013"},
        ReleaseCase{"AC1032", "2018"},
        // The whole drawing's first bytes: only six count.
        ReleaseCase{QByteArray("AC1018\0\0\0\0\0", 11), "2004"},
        // A five-character text followed by a sixth printable one is another text.
        ReleaseCase{"AC1.25", nullptr}, ReleaseCase{"AC1033", nullptr}, ReleaseCase{"AC101", nullptr},
        ReleaseCase{"", nullptr}, ReleaseCase{"%PDF-1", nullptr}));

// Looks each release up by its lower-cased name and by its version text, and expects the other
// field back. This shows lookups by name ignore case, and that neither key collides. "R15" is not
// a name in the table.
TEST(DwgRelease, EveryVersionTextAndNameIsFoundAgainAndUnique) {
    QStringList names, texts;
    for (const DwgRelease& r : dwgReleases()) {
        const auto byName = dwgReleaseNamed(r.name.toLower());
        ASSERT_TRUE(byName.has_value()) << r.name.toStdString();
        EXPECT_EQ(byName->versionText, r.versionText);
        const auto byText = dwgReleaseNamed(r.versionText);
        ASSERT_TRUE(byText.has_value());
        EXPECT_EQ(byText->name, r.name);
        EXPECT_FALSE(names.contains(r.name));
        EXPECT_FALSE(texts.contains(r.versionText));
        names << r.name;
        texts << r.versionText;
    }
    EXPECT_FALSE(dwgReleaseNamed(QStringLiteral("R15")).has_value());
}

// Only the first four choices are fixed by object name, caption and version text. Any further
// choice must still be unchecked and must have a version text the table knows.
TEST(DwgRelease, ScanChoicesStartWithTheFourDescribedBoxesAndOnlyR12Checked) {
    const auto& choices = dwgScanChoices();
    ASSERT_GE(choices.size(), 4);
    const QStringList described{QStringLiteral("chkR12"), QStringLiteral("chkR13"), QStringLiteral("chkR14"),
                                QStringLiteral("chkR2000")};
    const QStringList captions{QStringLiteral("R12/LT2"), QStringLiteral("R13/LT95"),
                               QStringLiteral("R14/LT97/LT98"), QStringLiteral("R2000(i)/2002")};
    const QStringList texts{QStringLiteral("AC1009"), QStringLiteral("AC1012"), QStringLiteral("AC1014"),
                            QStringLiteral("AC1015")};
    for (int i = 0; i < choices.size(); ++i) {
        if (i < 4) {
            EXPECT_EQ(choices[i].objectName, described[i]);
            EXPECT_EQ(choices[i].caption, captions[i]);
            EXPECT_EQ(choices[i].versionText, texts[i]);
        }
        // Only index 0, R12, starts checked.
        EXPECT_EQ(choices[i].checkedAtStart, i == 0);
        EXPECT_TRUE(dwgReleaseNamed(choices[i].versionText).has_value());
    }
}

struct NumberCase {
    QByteArray bytes;
    int number;
};

// The version number is parsed only from "AC"/"ac" plus four digits. A dot, a missing character,
// another letter in front or a letter among the digits all give 0; e.g. "AC10a5" gives 0 and
// "ac1032" gives 1032.
TEST(DwgRelease, VersionNumberOfAnAcText) {
    for (const NumberCase& c :
         {NumberCase{"AC1015", 1015}, NumberCase{"ac1032", 1032}, NumberCase{"AC1.50", 0},
          NumberCase{"AC101", 0}, NumberCase{"XC1015", 0}, NumberCase{"AC10a5", 0}})
        EXPECT_EQ(dwgVersionNumber(c.bytes), c.number) << c.bytes.constData();
}

} // namespace
