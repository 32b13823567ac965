/*
 * Checks that CadPathMap::parse turns a semicolon-separated list of local=Windows prefix pairs
 * into a map. The map's toCad rewrites a Linux path by the longest prefix that ends at a folder
 * boundary and turns its slashes into backslashes. It gives nullopt for a path outside every
 * prefix, a relative path, or one holding a backslash or a colon. A second table checks that bad
 * entries are refused with an error naming the entry. describe() is checked to list the pairs as
 * typed.
 */
#include "platform/CadPathMap.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace kestrune;

namespace {

struct MapCase {
    const char* name;
    const char* map;
    QString local;
    std::optional<QString> expected; // nullopt: no place in the map
};
// Lets gtest print a failing case by its name instead of by the bytes of its fields.
void PrintTo(const MapCase& c, std::ostream* os) {
    *os << c.name;
}

class CadPathMapTest : public testing::TestWithParam<MapCase> {};

TEST_P(CadPathMapTest, MapsByTheLongestPrefixAtAFolderBoundary) {
    const MapCase& c = GetParam();
    const CadPathMap::Parsed parsed = CadPathMap::parse(QString::fromUtf8(c.map));
    // A case whose map fails to parse stops here with parse's error, rather than showing up as a
    // wrong toCad result.
    ASSERT_TRUE(parsed.map.has_value()) << parsed.error.toStdString();
    EXPECT_EQ(parsed.map->toCad(c.local), c.expected);
}

// Traced: "/srv/projects/x/B.dwg" matches both "/" and "/srv/projects/", and the longer prefix
// wins. Its remainder "x/B.dwg" goes after "P:\" with slashes turned into backslashes, giving
// "P:\x\B.dwg". A prefix without a trailing slash matches only up to a slash, so
// "/srv/projects-old" finds no place, while "/srv/projects/B.dwg" gives "P:\B.dwg" with one
// separator. "/data/a=b/=Q:\" shows that a pair is not split at its first '='.
INSTANTIATE_TEST_SUITE_P(
    Cases, CadPathMapTest,
    testing::Values(
        MapCase{"EmptyMapKeepsThePath", "", "/home/ann/DWG/A-101.dwg",
                QStringLiteral("/home/ann/DWG/A-101.dwg")},
        MapCase{"RootToZ", "/=Z:\\", "/home/ann/DWG/A-101.dwg",
                QStringLiteral("Z:\\home\\ann\\DWG\\A-101.dwg")},
        MapCase{"CaseIsKept", "/=Z:\\", "/Home/Ann/dwg/a-101.DWG",
                QStringLiteral("Z:\\Home\\Ann\\dwg\\a-101.DWG")},
        MapCase{"LongestPrefixWins", "/=Z:\\;/srv/projects/=P:\\", "/srv/projects/x/B.dwg",
                QStringLiteral("P:\\x\\B.dwg")},
        MapCase{"LongestPrefixWinsWhateverTheOrder", "/srv/projects/=P:\\;/=Z:\\", "/srv/projects/B.dwg",
                QStringLiteral("P:\\B.dwg")},
        MapCase{"OtherPathsTakeTheShorterPrefix", "/=Z:\\;/srv/projects/=P:\\", "/srv/other/B.dwg",
                QStringLiteral("Z:\\srv\\other\\B.dwg")},
        MapCase{"PrefixWithoutSlashMatchesOnlyWholeFolders", "/srv/projects=P:", "/srv/projects-old/B.dwg",
                std::nullopt},
        MapCase{"PrefixWithoutSlashGetsOneSeparator", "/srv/projects=P:", "/srv/projects/B.dwg",
                QStringLiteral("P:\\B.dwg")},
        MapCase{"ShareRoot", "/mnt/cad/=\\\\server\\cad\\", "/mnt/cad/lib/t.lsp",
                QStringLiteral("\\\\server\\cad\\lib\\t.lsp")},
        MapCase{"LocalFolderHoldingAnEquals", "/data/a=b/=Q:\\", "/data/a=b/c.dwg",
                QStringLiteral("Q:\\c.dwg")},
        MapCase{"TheFolderItself", "/srv/projects/=P:\\", "/srv/projects/", QStringLiteral("P:\\")},
        MapCase{"OutsideEveryPrefix", "/srv/projects/=P:\\", "/home/ann/A.dwg", std::nullopt},
        MapCase{"RelativePathIsOutside", "/=Z:\\", "DWG/A.dwg", std::nullopt},
        MapCase{"BackslashInALinuxNameIsRefused", "/=Z:\\", "/home/ann/a\\b.dwg", std::nullopt},
        MapCase{"ColonInALinuxNameIsRefused", "/=Z:\\", "/home/ann/10:30.dwg", std::nullopt},
        MapCase{"BlanksAroundPairsAreIgnored", " /=Z:\\ ; ", "/a.dwg", QStringLiteral("Z:\\a.dwg")}));

struct BadMapCase {
    const char* name;
    const char* map;
};
void PrintTo(const BadMapCase& c, std::ostream* os) {
    *os << c.name;
}
class BadCadPathMapTest : public testing::TestWithParam<BadMapCase> {};

TEST_P(BadCadPathMapTest, IsRefusedNamingTheEntry) {
    const BadMapCase& c = GetParam();
    const CadPathMap::Parsed parsed = CadPathMap::parse(QString::fromUtf8(c.map));
    EXPECT_FALSE(parsed.map.has_value());
    // The error starts with a fixed phrase and an opening quote, so it names the entry that
    // failed.
    EXPECT_TRUE(parsed.error.startsWith(QStringLiteral("The CAD path map entry \"")))
        << parsed.error.toStdString();
}

// Refused: an entry without '=', a Windows side of a bare letter, and a local side not starting
// with '/'. Also refused: a Windows side holding '/', '"' or '*', one local folder mapped twice,
// and a line break in a local side.
INSTANTIATE_TEST_SUITE_P(Cases, BadCadPathMapTest,
                         testing::Values(BadMapCase{"NoEquals", "/srv"},
                                         BadMapCase{"NoDriveAfterEquals", "/=Z"},
                                         BadMapCase{"RelativeLocal", "srv/=P:\\"},
                                         BadMapCase{"SlashInWindowsSide", "/=Z:/"},
                                         BadMapCase{"QuoteInWindowsSide", "/=Z:\\a\"b"},
                                         BadMapCase{"WildcardInWindowsSide", "/=Z:\\a*"},
                                         BadMapCase{"SameFolderTwice", "/=Z:\\;/=Y:\\"},
                                         BadMapCase{"LineBreakInLocal", "/a\nb/=Z:\\"}));

// describe() gives "local -> Windows" for each pair in the typed order.
TEST(CadPathMapDescribe, ListsEveryPairAsTyped) {
    const auto parsed = CadPathMap::parse(QStringLiteral("/=Z:\\;/srv/projects/=P:\\"));
    ASSERT_TRUE(parsed.map);
    EXPECT_EQ(parsed.map->describe(),
              (QStringList{QStringLiteral("/ -> Z:\\"), QStringLiteral("/srv/projects/ -> P:\\")}));
    // An empty map text parses to an empty map, not a failure; the unchecked -> here relies on
    // that.
    EXPECT_TRUE(CadPathMap::parse(QString()).map->isEmpty());
}

} // namespace
