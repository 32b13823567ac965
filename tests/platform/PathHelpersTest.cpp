/*
 * Checks helpers that split a path at the last separator of a chosen style, join two parts and
 * make a relative path absolute. One parameterised test runs each split case through DirectoryOf,
 * FileNameOf and BaseNameOf; plain tests cover JoinPath and CleanAbsolutePath.
 */
#include "platform/PathHelpers.h"

#include <gtest/gtest.h>

using namespace kestrune;

namespace {

// baseName is nullptr when BaseNameOf must give no value at all, which differs from an empty base
// name.
struct PathCase {
    const char* path;
    PathStyle style;
    const char* directory;
    const char* fileName;
    const char* baseName; // nullptr: no base name
};

// Lets gtest name a failing parameter by its path instead of printing the struct's raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << '"' << c.path << '"';
}

class PathHelpersTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathHelpersTest, SplitsAtTheLastSeparatorOfItsStyle) {
    const PathCase& c = GetParam();
    const QString path = QString::fromUtf8(c.path);
    EXPECT_EQ(DirectoryOf(path, c.style), QString::fromUtf8(c.directory));
    EXPECT_EQ(FileNameOf(path, c.style), QString::fromUtf8(c.fileName));
    const auto base = BaseNameOf(path, c.style);
    if (c.baseName)
        EXPECT_EQ(base.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.baseName));
    else
        EXPECT_FALSE(base.has_value());
}

// The directory keeps its trailing separator; with no separator it is empty and the file name is
// the whole path. The base name is the file name less its last four characters, whatever they are:
// A1.DWGX gives A1., abcd gives an empty name, and abc gives none.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathHelpersTest,
    ::testing::Values(PathCase{"C:\\DWG\\A-101.dwg", PathStyle::Windows, "C:\\DWG\\", "A-101.dwg", "A-101"},
                      PathCase{"/home/cad/A-101.dwg", PathStyle::Posix, "/home/cad/", "A-101.dwg", "A-101"},
                      // Each style looks only for its own separator.
                      PathCase{"C:/DWG/A.dwg", PathStyle::Windows, "", "C:/DWG/A.dwg", "C:/DWG/A"},
                      PathCase{"dir\\sub\\A.dwg", PathStyle::Posix, "", "dir\\sub\\A.dwg", "dir\\sub\\A"},
                      PathCase{"C:\\", PathStyle::Windows, "C:\\", "", nullptr},
                      PathCase{"A1.DWGX", PathStyle::Windows, "", "A1.DWGX", "A1."},
                      PathCase{"/x/abc", PathStyle::Posix, "/x/", "abc", nullptr},
                      PathCase{"/x/abcd", PathStyle::Posix, "/x/", "abcd", ""},
                      PathCase{"", PathStyle::Posix, "", "", nullptr}));

// A separator is added only when the first part does not already end with one; an empty first part
// gives the second part alone.
TEST(JoinPath, PutsExactlyOneSeparatorBetween) {
    EXPECT_EQ(JoinPath(QStringLiteral("/a"), QStringLiteral("b"), PathStyle::Posix), QStringLiteral("/a/b"));
    EXPECT_EQ(JoinPath(QStringLiteral("/a/"), QStringLiteral("b"), PathStyle::Posix), QStringLiteral("/a/b"));
    EXPECT_EQ(JoinPath(QStringLiteral("C:\\"), QStringLiteral("b"), PathStyle::Windows),
              QStringLiteral("C:\\b"));
    EXPECT_EQ(JoinPath(QString(), QStringLiteral("b"), PathStyle::Posix), QStringLiteral("b"));
}

// Relative paths resolve against here. Doubled separators and . segments go, and .. removes one
// folder but never climbs above /. A trailing separator is dropped, while ... and ..a stay
// ordinary names.
TEST(CleanAbsolutePath, GivesOneNameForEveryWayOfWritingAPath) {
    const QString here = QStringLiteral("/home/op/dw");
    const std::pair<const char*, const char*> cases[] = {
        {"a.dwg", "/home/op/dw/a.dwg"},
        {"./a.dwg", "/home/op/dw/a.dwg"},
        {"../dw/a.dwg", "/home/op/dw/a.dwg"},
        {"sub//x/./../a.dwg", "/home/op/dw/sub/a.dwg"},
        {"/srv//plans/./A 1.dwg", "/srv/plans/A 1.dwg"},
        {"/srv/plans/", "/srv/plans"},
        {".", "/home/op/dw"},
        {"../../../../..", "/"},
        {"/..", "/"},
        {"//srv/x", "/srv/x"},
        {"a\\b.dwg", "/home/op/dw/a\\b.dwg"}, // a backslash is part of a Linux name
        {"...", "/home/op/dw/..."},
        {"..a/b", "/home/op/dw/..a/b"},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(CleanAbsolutePath(QString::fromUtf8(given), here), QString::fromUtf8(expected)) << given;
}

} // namespace
