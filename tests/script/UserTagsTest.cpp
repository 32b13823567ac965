/*
 * Tests the user tag settings: IsOneDigitCount accepts only a single digit from 1 to 9, and the
 * two count checks carry fixed titles, messages and reset values. StoreUserTags writes every field
 * to the store in a fixed order as one change. It also updates the in-memory Settings, except for
 * counter values that do not parse.
 */
#include "script/UserTags.h"

#include "support/MemorySettingsStore.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace kestrune;

namespace {

TEST(IsOneDigitCount, OnlyOneToNine) {
    for (const char* good : {"1", "4", "9"})
        EXPECT_TRUE(IsOneDigitCount(QString::fromLatin1(good))) << good;
    // Zero, two digits, letters, empty text, padding, a minus sign and a two-byte UTF-8 input are
    // all refused.
    for (const char* bad : {"0", "10", "A", "", " 4", "4 ", "-1", "\xd9\xa3"})
        EXPECT_FALSE(IsOneDigitCount(QString::fromUtf8(bad))) << bad;
}

TEST(CountChecks, TitlesTextsAndResetValues) {
    EXPECT_EQ(FirstFileCharsCheck().title, QStringLiteral("Filename Value"));
    EXPECT_EQ(FirstFileCharsCheck().text,
              QStringLiteral("Value must be greater than \"0\".\r\nResetting to \"4\"."));
    EXPECT_EQ(FirstFileCharsCheck().resetValue, QStringLiteral("4"));
    EXPECT_EQ(SheetCharsCheck().title, QStringLiteral("Sheet Value"));
    EXPECT_EQ(SheetCharsCheck().text,
              QStringLiteral("Value must be greater than \"0\".\r\nResetting to \"1\"."));
    EXPECT_EQ(SheetCharsCheck().resetValue, QStringLiteral("1"));
}

// Writes 45 keys in order: the five count and trim keys, then TAG1 to TAG40.
TEST(StoreUserTags, WritesEveryValueInOrderAndUpdatesTheSettings) {
    Settings settings = Settings::defaults(HostDefaults{});
    UserTagsForm form = UserTagsFormFrom(settings);
    EXPECT_EQ(form.tags[0], QStringLiteral("GADGETS && CO."));
    EXPECT_EQ(form.counterStart, QStringLiteral("1"));
    form.firstFileChars = QStringLiteral("6");
    form.trimZeros = false;
    form.counterStart = QStringLiteral("100");
    form.counterStep = QStringLiteral("-5");
    form.tags[39] = QStringLiteral("  $TAG1$ & $DATE$ ");

    test::MemorySettingsStore store;
    StoreUserTags(form, settings, store);

    QStringList expectedLog{"UserTags/FirstFileChars", "UserTags/SheetChars", "UserTags/TrimZeros",
                            "UserTags/CounterStart", "UserTags/CounterStep"};
    for (int n = 1; n <= 40; ++n)
        expectedLog << QStringLiteral("UserTags/TAG%1").arg(n);
    EXPECT_EQ(store.writeLog(), expectedLog);
    // A single change covers all 45 writes.
    EXPECT_EQ(store.changeCount(), 1); // one change: a crash keeps the old tags or the new ones
    EXPECT_EQ(store.read("UserTags", "TrimZeros", {}), QStringLiteral("0"));
    EXPECT_EQ(store.read("UserTags", "TAG40", {}), QStringLiteral("  $TAG1$ & $DATE$ "));
    EXPECT_EQ(settings.text(Key::FirstFileChars), QStringLiteral("6"));
    EXPECT_FALSE(settings.flag(Key::TrimZeros));
    EXPECT_EQ(settings.number(Key::CounterStart), 100);
    EXPECT_EQ(settings.number(Key::CounterStep), -5);
    EXPECT_EQ(settings.tag(40), QStringLiteral("  $TAG1$ & $DATE$ "));
}

// The raw text reaches the store, while Settings keeps its previous numbers: "abc" does not parse,
// and 40000 does not fit the 16-bit counter fields.
TEST(StoreUserTags, CounterThatIsNoNumberIsStoredButLeavesTheValueInMemory) {
    Settings settings = Settings::defaults(HostDefaults{});
    settings.setNumber(Key::CounterStart, 7);
    UserTagsForm form = UserTagsFormFrom(settings);
    form.counterStart = QStringLiteral("abc");
    form.counterStep = QStringLiteral("40000");
    test::MemorySettingsStore store;
    StoreUserTags(form, settings, store);
    EXPECT_EQ(store.read("UserTags", "CounterStart", {}), QStringLiteral("abc"));
    EXPECT_EQ(store.read("UserTags", "CounterStep", {}), QStringLiteral("40000"));
    EXPECT_EQ(settings.number(Key::CounterStart), 7);
    EXPECT_EQ(settings.number(Key::CounterStep), 1);
}

} // namespace
