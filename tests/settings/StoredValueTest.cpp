/*
 * Checks the helpers that read and write single keys of the store. Each key is written under the
 * section and name the settings table gives it; flags and numbers are written as their text. A
 * number read back falls back to the table default whenever the stored text is no whole number
 * that fits. A batch of writes is one store change applied in its given order, and a store that
 * refuses writes keeps nothing of a refused batch or flag. deleteStored removes whole sections in
 * one change.
 */
#include "settings/StoredValue.h"

#include "support/MemorySettingsStore.h"

#include <gtest/gtest.h>

using namespace kestrune;
using kestrune::test::MemorySettingsStore;

namespace {

// Where each kind of key lands: the section and the name exactly as the store file spells
// them, a name with a blank and a key outside Startup included.
TEST(StoredKeyAccess, WritesUnderTheTablesSectionAndName) {
    MemorySettingsStore store;
    ASSERT_TRUE(writeStored(store, Key::R14, QStringLiteral("1")));
    ASSERT_TRUE(writeStored(store, OtherKey::ApplicationPath, QStringLiteral("/opt/k/")));
    ASSERT_TRUE(writeStored(store, Key::ConsoleArgs, QStringLiteral(" a \r\n")));
    ASSERT_TRUE(writeStored(store, tagKey(40), QStringLiteral("LAST")));
    // writeLog lists each write as section/name in order; ApplicationPath lands in Paths under a
    // name with a blank, and tag 40 in UserTags.
    EXPECT_EQ(store.writeLog(), (QStringList{"Compatible/R14", "Paths/Application Path",
                                             "Console/ConsoleArgs", "UserTags/TAG40"}));
    // Leading and trailing blanks and the CR LF are stored exactly as given.
    EXPECT_EQ(store.read("Console", "ConsoleArgs", {}), QStringLiteral(" a \r\n"));
    EXPECT_EQ(readStored(store, OtherKey::ApplicationPath, {}), QStringLiteral("/opt/k/"));
    // An absent key gives back the fallback passed in.
    EXPECT_EQ(readStored(store, Key::TextEditor, QStringLiteral("absent")), QStringLiteral("absent"));
}

TEST(StoredKeyAccess, FlagsAndNumbersAreStoredAsTheirText) {
    MemorySettingsStore store;
    writeStoredFlag(store, Key::TipsShow, true);
    writeStoredFlag(store, Key::ShowSCRComplete, false);
    // True is stored as "1", false as "0", and -3 as "-3".
    writeStoredNumber(store, OtherKey::TipNumber, -3);
    EXPECT_EQ(store.read("Startup", "TipsShow", {}), QStringLiteral("1"));
    EXPECT_EQ(store.read("Startup", "ShowSCRComplete", {}), QStringLiteral("0"));
    EXPECT_EQ(store.read("Startup", "TipNumber", {}), QStringLiteral("-3"));
}

struct NumberCase {
    const char* name;
    const char* stored; // nullptr: the key is absent
    int expected;
};

class StoredNumber : public ::testing::TestWithParam<NumberCase> {};

// A place that is no whole number counts as absent: the table's default (1000 for
// DWGPreviewLeft), never 0.
TEST_P(StoredNumber, ReadsAWholeNumberOrTheTablesDefault) {
    const NumberCase& c = GetParam();
    MemorySettingsStore store;
    if (c.stored)
        store.write("Startup", "DWGPreviewLeft", QString::fromUtf8(c.stored));
    EXPECT_EQ(readStoredNumber(store, OtherKey::DWGPreviewLeft), c.expected);
}

// Unlike the full settings read, a fraction is not rounded here: "1.5" gives the default 1000, as
// does a value too large for an int. Blanks around the digits are allowed.
INSTANTIATE_TEST_SUITE_P(Cases, StoredNumber,
                         ::testing::Values(NumberCase{"Absent", nullptr, 1000},
                                           NumberCase{"Plain", "2400", 2400},
                                           NumberCase{"Blanks", " 15 \t", 15},
                                           NumberCase{"Negative", "-60", -60}, NumberCase{"Zero", "0", 0},
                                           NumberCase{"Empty", "", 1000}, NumberCase{"Word", "left", 1000},
                                           NumberCase{"Fraction", "1.5", 1000},
                                           NumberCase{"TooBig", "99999999999", 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoredKeyAccess, ABatchIsOneChangeInItsOrderAndARefusedOneKeepsNothing) {
    MemorySettingsStore store;
    ASSERT_TRUE(writeStored(store, {{OtherKey::QPTop, QStringLiteral("1")},
                                    {Key::CounterStep, QStringLiteral("2")},
                                    {OtherKey::QPTop, QStringLiteral("3")}}));
    EXPECT_EQ(store.changeCount(), 1);
    // QPTop is written twice and both writes are logged; the later "3" wins, and the whole batch
    // still counts as one change.
    EXPECT_EQ(store.writeLog(), (QStringList{"Startup/QPTop", "UserTags/CounterStep", "Startup/QPTop"}));
    EXPECT_EQ(store.read("Startup", "QPTop", {}), QStringLiteral("3"));

    // With writes refused both calls return false, the earlier "2" remains and TipsShow never
    // appears.
    store.failWrites(true);
    EXPECT_FALSE(writeStored(store, {{Key::CounterStep, QStringLiteral("9")}}));
    EXPECT_FALSE(writeStoredFlag(store, Key::TipsShow, false));
    store.failWrites(false);
    EXPECT_EQ(store.read("UserTags", "CounterStep", {}), QStringLiteral("2"));
    EXPECT_FALSE(store.contains("Startup", "TipsShow"));
}

TEST(StoredKeyAccess, DeletesOnlyTheNamedSectionsInOneChange) {
    MemorySettingsStore store;
    writeStored(store, Key::DWGPattern, QStringLiteral("*.dwg"));
    writeStored(store, Key::AutoCADEXE, QStringLiteral("/bin/cad"));
    writeStored(store, Key::ConsoleJobs, QStringLiteral("4"));
    store.clearLog();
    constexpr Section gone[] = {Section::Startup, Section::Console};
    // Paths is not named, so the path written there survives while Startup and Console go.
    ASSERT_TRUE(deleteStored(store, gone));
    EXPECT_EQ(store.changeCount(), 1);
    EXPECT_FALSE(store.contains("Startup", "DWGPattern"));
    EXPECT_FALSE(store.contains("Console", "ConsoleJobs"));
    EXPECT_EQ(store.read("Paths", "AutoCADEXE", {}), QStringLiteral("/bin/cad"));
}

} // namespace
