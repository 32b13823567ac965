/*
 * Checks that lispFolderForCad translates the program's LISP folder through a CadPathMap into the
 * path the CAD program sees. It also checks that LispLoadLine and a Replace Text wizard script
 * both carry that mapped path. The cases cover an empty map, a single mapping, a choice between
 * overlapping prefixes, and a folder the map does not reach.
 */
#include "support/QtPrinters.h"
#include "wizards/LispLoadLine.h"
#include "wizards/ReplaceTextWizard.h"

#include <gtest/gtest.h>

using namespace kestrune;

namespace {

// Assumes the map text parses; each case supplies well-formed text.
CadPathMap mapOf(const char* text) {
    return CadPathMap::parse(QString::fromUtf8(text)).map.value();
}

struct LoadCase {
    const char* name;
    const char* map;
    QString programDir;
    std::optional<QString> line; // nullopt: the folder has no place in the map
};
// Lets gtest show a failing case by its name instead of raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}
class CadLispFolderTest : public testing::TestWithParam<LoadCase> {};

TEST_P(CadLispFolderTest, TheLoadLineNamesTheFolderTheCadProgramSees) {
    const LoadCase& c = GetParam();
    QString error;
    // The error text matters only when no folder is found; it is streamed on a mismatch to show
    // why.
    const auto folder = lispFolderForCad(c.programDir, PathStyle::Posix, mapOf(c.map), &error);
    ASSERT_EQ(folder.has_value(), c.line.has_value()) << error.toStdString();
    if (!folder) {
        // An unmapped folder must be named in the error.
        EXPECT_TRUE(error.contains(c.programDir));
        return;
    }
    // The load line is built from the mapped directory and style, not from the local ones.
    EXPECT_EQ(LispLoadLine(folder->programDir, QStringLiteral("REPTEXT.LSP"), folder->style), *c.line);
}

// In LongerPrefix, "/opt/" is preferred over "/", so /opt/Kestrune becomes \\cad\tools\Kestrune,
// written with forward slashes as //cad/tools/Kestrune.
INSTANTIATE_TEST_SUITE_P(
    Cases, CadLispFolderTest,
    testing::Values(LoadCase{"EmptyMapKeepsTheLocalLine", "", "/opt/Kestrune",
                             QStringLiteral("(LOAD \"/opt/Kestrune/LISP/REPTEXT.LSP\")\r\n")},
                    // Slashes as the Windows line writes them, the case as it is on the disk.
                    LoadCase{"MappedWithCaseKept", "/=Z:\\", "/opt/Kestrune",
                             QStringLiteral("(LOAD \"Z:/opt/Kestrune/LISP/REPTEXT.LSP\")\r\n")},
                    LoadCase{"LongerPrefix", "/=Z:\\;/opt/=\\\\cad\\tools\\", "/opt/Kestrune",
                             QStringLiteral("(LOAD \"//cad/tools/Kestrune/LISP/REPTEXT.LSP\")\r\n")},
                    LoadCase{"OutsideTheMap", "/home/=H:\\", "/opt/Kestrune", std::nullopt}));

TEST(CadLispFolder, AWizardScriptCarriesTheMappedLoadLine) {
    const auto folder = lispFolderForCad(QStringLiteral("/opt/Kestrune"), PathStyle::Posix, mapOf("/=Z:\\"));
    ASSERT_TRUE(folder);
    ReplaceTextFields fields;
    fields.searchFor = QStringLiteral("OLD");
    fields.replaceWith = QStringLiteral("NEW");
    // The wizard receives the mapped folder and style, so its script must open with the mapped
    // load line.
    const WizardOutput out = ReplaceTextScript(fields, folder->programDir, folder->style);
    ASSERT_TRUE(out.ok());
    EXPECT_TRUE(out.script.startsWith(QStringLiteral("(LOAD \"Z:/opt/Kestrune/LISP/REPTEXT.LSP\")\r\n")))
        << out.script.toStdString();
}

} // namespace
