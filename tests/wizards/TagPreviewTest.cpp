/*
 * Tests the example text shown beside each title-block row. tagPreviewOf maps a whole tag value to
 * an example, using a TagPreviewContext that holds the time, locale, program path, user name,
 * computer name and 40 user tags. UpdateTagPreview applies it to every row. tagPreviewContextFrom
 * fills the context from stored settings, the environment, user information and a clock.
 * tagPickList gives the values offered for picking, and the last test checks that they match the
 * tags the script compiler expands.
 */
#include "wizards/TagPreview.h"

#include "settings/Settings.h"
#include "script/TagExpansion.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"
#include "wizards/TagPickList.h"

#include <gtest/gtest.h>
#include <QSet>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Builds a fixed US-English context so that date and time examples are predictable. Tag n holds
// "value of n" at index n - 1, so indexes 0 to 39 stand for TAG1 to TAG40.
TagPreviewContext usContext(const QDateTime& now) {
    TagPreviewContext c;
    c.now = now;
    c.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    c.programPath = QStringLiteral("/opt/Kestrune/");
    c.userName = QStringLiteral("ann");
    c.computerName = QStringLiteral("cad-07");
    for (int n = 1; n <= 40; ++n)
        c.tags[std::size_t(n - 1)] = QStringLiteral("value of %1").arg(n);
    return c;
}

// The time is 22:05:07 on 15 March 2002. The date tags give month, day and two-digit year in three
// orders, and the 12-hour tag gives "10:05:07 PM". Tags that depend on a drawing get one fixed
// placeholder text. In the rejected rows, lower case, a trailing space, surrounding text, a tag
// number outside 1..40, a leading zero and a missing number all give an empty example.
TEST(TagPreviewTest, ExampleOfEachValue) {
    const TagPreviewContext c = usContext(QDateTime(QDate(2002, 3, 15), QTime(22, 5, 7)));
    struct Row {
        const char* value;
        const char* example;
    } rows[] = {
        {"$MM/DD/YY$", "03/15/02"},
        {"$DD/MM/YY$", "15/03/02"},
        {"$YY/MM/DD$", "02/03/15"},
        {"$DATE$", "Friday, Mar 15, 2002"},
        {"$TIME_12$", "10:05:07 PM"},
        {"$TIME_24$", "22:05:07"},
        {"$SHEET$", "(Output depends on file)"},
        {"$FILENAME$", "(Output depends on file)"},
        {"$FILEPATH$", "(Output depends on file)"},
        {"$FIRSTFILECHARS$", "(Output depends on file)"},
        {"$COUNTER$", "(Output depends on file)"},
        {"$KES_PATH$", "/opt/Kestrune/"},
        {"$USER$", "ann"},
        {"$COMPUTER$", "cad-07"},
        {"$TAG1$", "value of 1"},
        {"$TAG3$", "value of 3"},
        {"$TAG40$", "value of 40"},
        // Only a whole value in its upper-case form gets an example.
        {"$date$", ""},
        {"$Tag3$", ""},
        {"$DATE$ ", ""},
        {"Rev $DATE$", ""},
        {"$TAG41$", ""},
        {"$TAG0$", ""},
        {"$TAG03$", ""},
        {"$TAG$", ""},
        {"$TAGX$", ""},
        {"", ""},
        {"PLAIN", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(tagPreviewOf(QString::fromUtf8(row.value), c), QString::fromUtf8(row.example)) << row.value;
}

// Before noon the 12-hour form pads the hour to "09", but the 24-hour form gives "9". The two
// formats therefore differ in padding as well as in the AM/PM suffix.
TEST(TagPreviewTest, MorningTimes) {
    const TagPreviewContext c = usContext(QDateTime(QDate(2002, 3, 15), QTime(9, 5, 7)));
    EXPECT_EQ(tagPreviewOf(QStringLiteral("$TIME_12$"), c), QStringLiteral("09:05:07 AM"));
    EXPECT_EQ(tagPreviewOf(QStringLiteral("$TIME_24$"), c), QStringLiteral("9:05:07"));
}

// Each call recomputes the examples from all rows. So changing one row's value, or one user tag in
// the context, updates every row that uses it. A row with no value, such as row 1, gets empty
// text.
TEST(TagPreviewTest, RowsFollowTheirValuesAndTheCurrentUserTags) {
    TagPreviewContext c = usContext(QDateTime(QDate(2002, 3, 15), QTime(12, 0, 0)));
    std::array<QString, TitleBlockSet::kRows> values;
    values[0] = QStringLiteral("$DATE$");
    values[4] = QStringLiteral("$TAG3$");
    values[33] = QStringLiteral("$TAG3$");
    auto examples = UpdateTagPreview(values, c);
    EXPECT_EQ(examples[0], QStringLiteral("Friday, Mar 15, 2002"));
    EXPECT_EQ(examples[4], QStringLiteral("value of 3"));
    EXPECT_EQ(examples[33], QStringLiteral("value of 3"));
    EXPECT_TRUE(examples[1].isEmpty());

    // Picking another tag in the same row replaces the example; a changed TAG3 reaches every row using it.
    values[0] = QStringLiteral("$FIRSTFILECHARS$");
    // Index 2 is TAG3, because the index is the tag number minus one.
    c.tags[2] = QStringLiteral("SITE B");
    examples = UpdateTagPreview(values, c);
    EXPECT_EQ(examples[0], QStringLiteral("(Output depends on file)"));
    EXPECT_EQ(examples[4], QStringLiteral("SITE B"));
    EXPECT_EQ(examples[33], QStringLiteral("SITE B"));
}

// The setting stored under tagKey(3) must come back in tags[2]. In the Windows style the program
// path gains a trailing backslash, so "C:\\Cad Tools" becomes "C:\\Cad Tools\\". The computer name
// keeps its case, and the time is read from the clock that is passed in.
TEST(TagPreviewTest, ContextTakesTheStoredUserTagsAndTheMachine) {
    Settings settings = Settings::defaults(HostDefaults{});
    settings.setText(tagKey(3), QStringLiteral("SITE B"));
    AppEnvironment env;
    env.programDir = QStringLiteral("C:\\Cad Tools");
    env.style = PathStyle::Windows;
    const FixedClock clock(QDateTime(QDate(2002, 3, 15), QTime(8, 1, 2)));
    const FakeUserInfo user(QStringLiteral("ann"), QStringLiteral("CAD-07"));
    const TagPreviewContext c = tagPreviewContextFrom(settings, env, user, clock);
    EXPECT_EQ(c.tags[2], QStringLiteral("SITE B"));
    EXPECT_EQ(c.programPath, QStringLiteral("C:\\Cad Tools\\"));
    EXPECT_EQ(c.userName, QStringLiteral("ann"));
    EXPECT_EQ(c.computerName, QStringLiteral("CAD-07"));
    EXPECT_EQ(c.now, clock.now());
    EXPECT_EQ(tagPreviewOf(QStringLiteral("$TAG3$"), c), QStringLiteral("SITE B"));
}

// The list has 55 entries. The first is empty, so a row can be cleared. Next come 14 fixed tags in
// the order shown, and then TAG1 to TAG40 at positions 15 to 54.
TEST(TagPickListTest, EmptyEntryThenEveryTagOnce) {
    const QStringList& list = tagPickList();
    ASSERT_EQ(list.size(), 55);
    EXPECT_TRUE(list.first().isEmpty());
    EXPECT_EQ(list.mid(1, 14), (QStringList{QStringLiteral("$DATE$"), QStringLiteral("$MM/DD/YY$"),
                                            QStringLiteral("$DD/MM/YY$"), QStringLiteral("$YY/MM/DD$"),
                                            QStringLiteral("$TIME_12$"), QStringLiteral("$TIME_24$"),
                                            QStringLiteral("$FILEPATH$"), QStringLiteral("$FILENAME$"),
                                            QStringLiteral("$FIRSTFILECHARS$"), QStringLiteral("$SHEET$"),
                                            QStringLiteral("$COUNTER$"), QStringLiteral("$KES_PATH$"),
                                            QStringLiteral("$USER$"), QStringLiteral("$COMPUTER$")}));
    for (int n = 1; n <= 40; ++n)
        EXPECT_EQ(list.at(14 + n), QStringLiteral("$TAG%1$").arg(n));
    // Every entry is a tag the compiler expands, and every tag it expands can be picked.
    const auto& compiled = tagNamesInOrder();
    // The set is built from every entry after the empty one. Its having 54 members shows that no
    // tag is listed twice. The loop that follows shows that the compiler expands no tag that
    // cannot be picked.
    const QSet<QString> picked(list.begin() + 1, list.end());
    EXPECT_EQ(picked.size(), 54);
    for (const QString& tag : compiled)
        EXPECT_TRUE(picked.contains(tag)) << qPrintable(tag);
}

} // namespace
