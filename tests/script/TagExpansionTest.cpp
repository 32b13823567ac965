/*
 * Table-driven tests of ExpandTags on a Windows-style context built by windowsContext. TagTest
 * expands each TagCase after an optional change to the context and compares the text. The TagOrder
 * tests check the tag order and that values feed only later steps, and the Counter test checks
 * counterValueFor. TagFailureTest checks each failure kind and that the same context still expands
 * scripts without the bad tag. The remaining tests cover the failure message for line breaks and
 * control characters, the exact-length sheet path, and how often the clock is read.
 */
#include "script/TagExpansion.h"

#include "ScriptTestSupport.h"
#include "platform/NameCheck.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The name is "PRJ-0012.dwg", so FILENAME gives "PRJ-0012", four first characters give "PRJ-", and
// a three-character sheet "012" trims to "12".
const QString kPath = QStringLiteral("C:\\DWG\\PRJ-0012.dwg");

// Trims zeros and sets TAGn to "valueN". The default cases expect the clock to read Friday, 15
// March 2002, 22:22:33.
TagContext windowsContext(const IClock& clock) {
    TagContext c;
    c.CounterStart = 1;
    c.CounterStep = 1;
    c.FirstFileChars = QStringLiteral("4");
    c.SheetChars = QStringLiteral("3");
    c.TrimZeros = true;
    for (int n = 1; n <= 40; ++n)
        c.TAG[std::size_t(n - 1)] = QStringLiteral("value%1").arg(n);
    c.ProgramFolder = QStringLiteral("C:\\Program Files\\Kestrune");
    c.Clock = &clock;
    c.UserName = QStringLiteral("pdrafter");
    c.ComputerName = QStringLiteral("CADSTATION7");
    c.Style = PathStyle::Windows;
    c.Locale = usEnglish();
    return c;
}

// Defaults are no change to the context, kPath, a counter of 7 and exampleTime(). A case overrides
// them positionally, which is why several cases spell out kPath and 7 to reach the time.
struct TagCase {
    const char* name;
    QString script;
    QString expected;
    std::function<void(TagContext&)> change = {};
    QString path = kPath;
    qint64 counter = 7;
    QDateTime at = exampleTime();
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const TagCase& c, std::ostream* os) {
    *os << c.name;
}

class TagTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagTest, Expands) {
    const TagCase& c = GetParam();
    FixedClock clock(c.at);
    TagContext context = windowsContext(clock);
    if (c.change)
        c.change(context);
    const TagExpansion r = ExpandTags(c.script, c.path, c.counter, context);
    // On failure, prints the describe() text instead of comparing an undefined result.
    ASSERT_TRUE(r.ok()) << qPrintable(r.failure->describe());
    EXPECT_EQ(r.text, c.expected);
}

// A morning on the 5th, used to check that the long date drops the leading zero of the day, that
// TIME_24 drops it from the hour and that TIME_12 keeps it.
const QDateTime kMorning(QDate(2002, 3, 5), QTime(9, 5, 7));

INSTANTIATE_TEST_SUITE_P(
    Values, TagTest,
    ::testing::Values(
        TagCase{"MonthDayYear", QStringLiteral("$MM/DD/YY$"), QStringLiteral("03/15/02")},
        TagCase{"DayMonthYear", QStringLiteral("$DD/MM/YY$"), QStringLiteral("15/03/02")},
        TagCase{"YearMonthDay", QStringLiteral("$YY/MM/DD$"), QStringLiteral("02/03/15")},
        TagCase{"LongDate", QStringLiteral("$DATE$"), QStringLiteral("Friday, Mar 15, 2002")},
        TagCase{"LongDateDayWithoutZero",
                QStringLiteral("$DATE$"),
                QStringLiteral("Tuesday, Mar 5, 2002"),
                {},
                kPath,
                7,
                kMorning},
        TagCase{"Time12Evening", QStringLiteral("$TIME_12$"), QStringLiteral("10:22:33 PM")},
        TagCase{"Time12MorningTwoDigitHour",
                QStringLiteral("$TIME_12$"),
                QStringLiteral("09:05:07 AM"),
                {},
                kPath,
                7,
                kMorning},
        TagCase{"Time12Midnight",
                QStringLiteral("$TIME_12$"),
                QStringLiteral("12:00:00 AM"),
                {},
                kPath,
                7,
                QDateTime(QDate(2002, 3, 5), QTime(0, 0))},
        TagCase{"Time24", QStringLiteral("$TIME_24$"), QStringLiteral("22:22:33")},
        TagCase{"Time24HourWithoutZero",
                QStringLiteral("$TIME_24$"),
                QStringLiteral("9:05:07"),
                {},
                kPath,
                7,
                kMorning},
        TagCase{"GermanSeparators", QStringLiteral("$MM/DD/YY$ $TIME_24$"),
                QStringLiteral("03.15.02 22:22:33"),
                [](TagContext& c) { c.Locale = QLocale(QLocale::German, QLocale::Germany); }},
        TagCase{"Counter", QStringLiteral("$COUNTER$"), QStringLiteral("7")},
        TagCase{"NegativeCounter", QStringLiteral("$COUNTER$"), QStringLiteral("-32768"), {}, kPath, -32768},
        TagCase{"KesPathWindows", QStringLiteral("(load \"$KES_PATH$LISP/x.lsp\")"),
                QStringLiteral("(load \"C:/Program Files/Kestrune/LISP/x.lsp\")")},
        TagCase{"KesPathPosix", QStringLiteral("$KES_PATH$"), QStringLiteral("/opt/kestrune/"),
                [](TagContext& c) {
                    // Posix style leaves the folder as it is and adds only the slash.
                    c.Style = PathStyle::Posix;
                    c.ProgramFolder = QStringLiteral("/opt/kestrune");
                }},
        TagCase{"User", QStringLiteral("$USER$"), QStringLiteral("pdrafter")},
        TagCase{"Computer", QStringLiteral("$COMPUTER$"), QStringLiteral("CADSTATION7")},
        TagCase{"FileName", QStringLiteral("$FILENAME$"), QStringLiteral("PRJ-0012")},
        TagCase{"FilePath", QStringLiteral("$FILEPATH$"), QStringLiteral("C:\\DWG\\")},
        TagCase{"FirstFileChars", QStringLiteral("$FIRSTFILECHARS$"), QStringLiteral("PRJ-")},
        TagCase{"FirstFileCharsLongerThanName", QStringLiteral("$FIRSTFILECHARS$"),
                QStringLiteral("PRJ-0012"), [](TagContext& c) { c.FirstFileChars = QStringLiteral("9"); }},
        TagCase{"Sheet", QStringLiteral("$SHEET$"), QStringLiteral("12")},
        TagCase{"SheetUntrimmed", QStringLiteral("$SHEET$"), QStringLiteral("012"),
                [](TagContext& c) { c.TrimZeros = false; }},
        TagCase{"SheetOfZerosTrimsToNothing",
                QStringLiteral("[$SHEET$]"),
                QStringLiteral("[]"),
                {},
                QStringLiteral("C:\\DWG\\A-000.dwg")},
        TagCase{"SheetTrimsLeadingZerosOnly",
                QStringLiteral("$SHEET$"),
                QStringLiteral("10"),
                {},
                QStringLiteral("C:\\DWG\\A-010.dwg")},
        TagCase{"SheetReachesIntoTheFolder", QStringLiteral("$SHEET$"), QStringLiteral("\\7"),
                [](TagContext& c) { c.SheetChars = QStringLiteral("2"); }, QStringLiteral("C:\\DWG\\7.dwg")},
        TagCase{"SheetOfPosixPath", QStringLiteral("$SHEET$"), QStringLiteral("/7"),
                [](TagContext& c) {
                    // On "/dwg/7.dwg" (10 points), two sheet characters start at 10 - 2 - 4 = 4
                    // and give "/7", reaching into the folder.
                    c.SheetChars = QStringLiteral("2");
                    c.Style = PathStyle::Posix;
                },
                QStringLiteral("/dwg/7.dwg")},
        TagCase{"FileNameAndPathPosix", QStringLiteral("$FILEPATH$|$FILENAME$"),
                QStringLiteral("/DWG/|PRJ-0012"), [](TagContext& c) { c.Style = PathStyle::Posix; },
                QStringLiteral("/DWG/PRJ-0012.dwg")},
        TagCase{"Tag1", QStringLiteral("$TAG1$"), QStringLiteral("value1")},
        TagCase{"Tag40", QStringLiteral("$TAG40$"), QStringLiteral("value40")},
        TagCase{"AnyLetterCaseValueInItsOwnCase", QStringLiteral("$filename$ $FileName$ $tag2$"),
                QStringLiteral("PRJ-0012 PRJ-0012 value2")},
        TagCase{"WordsThatAreNoTagsStay", QStringLiteral("$TAG41$ $NAME$ $TAG0$ $ $$"),
                QStringLiteral("$TAG41$ $NAME$ $TAG0$ $ $$")},
        TagCase{"Tag1DoesNotMatchInsideTag10", QStringLiteral("$TAG10$/$TAG1$"),
                QStringLiteral("value10/value1")},
        TagCase{"EveryOccurrence", QStringLiteral("$USER$\r\n$USER$ $user$"),
                QStringLiteral("pdrafter\r\npdrafter pdrafter")},
        TagCase{"DollarBeforeATag", QStringLiteral("$$USER$$"), QStringLiteral("$pdrafter$")},
        TagCase{"LineBreaksAndBlanksPass", QStringLiteral(" _ZOOM  E \r\n\r\n_Y "),
                QStringLiteral(" _ZOOM  E \r\n\r\n_Y ")},
        // Cascade: values feed later steps only.
        TagCase{"EarlierValueFeedsLaterTag", QStringLiteral("$TAG3$"), QStringLiteral("value7"),
                [](TagContext& c) { c.TAG[2] = QStringLiteral("$TAG7$"); }},
        TagCase{"LaterValueNeverFeedsEarlierTag", QStringLiteral("$TAG7$"), QStringLiteral("$TAG3$"),
                [](TagContext& c) { c.TAG[6] = QStringLiteral("$TAG3$"); }},
        TagCase{"FileNameFeedsTag1",
                QStringLiteral("$FILENAME$"),
                QStringLiteral("SHEETvalue1"),
                {},
                QStringLiteral("C:\\DWG\\SHEET$TAG1$.dwg")},
        TagCase{"ValueNotSearchedByItsOwnStep", QStringLiteral("$USER$"), QStringLiteral("$USER$"),
                [](TagContext& c) { c.UserName = QStringLiteral("$USER$"); }},
        TagCase{"TagJoinedAcrossAValue", QStringLiteral("$TA$USER$1$"), QStringLiteral("value1"),
                [](TagContext& c) { c.UserName = QStringLiteral("G"); }},
        TagCase{"TagJoinedAcrossAnEmptyValue", QStringLiteral("x$TAG$USER$1$"), QStringLiteral("xvalue1"),
                [](TagContext& c) { c.UserName.clear(); }},
        TagCase{"ReplacedTagTakesItsDollarAlong", QStringLiteral("$USER$TAG1$"),
                QStringLiteral("pdrafterTAG1$")},
        TagCase{"UserValueFeedsFileName", QStringLiteral("$USER$"), QStringLiteral("PRJ-0012"),
                [](TagContext& c) { c.UserName = QStringLiteral("$FILENAME$"); }}),
    [](const ::testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

// Index 13 + n puts TAG1 at 14, right after the fourteen named tags.
TEST(TagOrder, FiftyFourTagsInTableOrder) {
    const auto& names = tagNamesInOrder();
    const QStringList first = {
        QStringLiteral("$MM/DD/YY$"),       QStringLiteral("$DD/MM/YY$"), QStringLiteral("$YY/MM/DD$"),
        QStringLiteral("$DATE$"),           QStringLiteral("$TIME_12$"),  QStringLiteral("$TIME_24$"),
        QStringLiteral("$COUNTER$"),        QStringLiteral("$KES_PATH$"), QStringLiteral("$USER$"),
        QStringLiteral("$COMPUTER$"),       QStringLiteral("$FILENAME$"), QStringLiteral("$FILEPATH$"),
        QStringLiteral("$FIRSTFILECHARS$"), QStringLiteral("$SHEET$")};
    for (int i = 0; i < first.size(); ++i)
        EXPECT_EQ(names[std::size_t(i)], first[i]);
    for (int n = 1; n <= 40; ++n)
        EXPECT_EQ(names[std::size_t(13 + n)], QStringLiteral("$TAG%1$").arg(n));
}

// Each tag's value holds the next tag, so the chain resolves only if the steps run in order.
TEST(TagOrder, ChainThroughEveryTagFollowsTheOrder) {
    // The chain starts at USER, whose value is "$COMPUTER$", then moves to "$FILENAME$". The
    // path's name without ".dwg" is "$TAG20$", and each TAGn holds "$TAG(n+1)$" up to TAG40's
    // "end". Both halves of the script reach "end" only because every link is replaced at a later
    // step than the one that inserted it.
    FixedClock clock(exampleTime());
    TagContext c = windowsContext(clock);
    for (int n = 1; n < 40; ++n)
        c.TAG[std::size_t(n - 1)] = QStringLiteral("$TAG%1$").arg(n + 1);
    c.TAG[39] = QStringLiteral("end");
    c.UserName = QStringLiteral("$COMPUTER$");
    c.ComputerName = QStringLiteral("$FILENAME$");
    const TagExpansion r =
        ExpandTags(QStringLiteral("$USER$ $TAG1$"), QStringLiteral("C:\\D\\$TAG20$.dwg"), 1, c);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.text, QStringLiteral("end end"));
}

// The value is start + step * (number - 1): 10 + 5 * 2 = 20, 100 - 3 * 3 = 91. The sums are not
// wrapped to 16 bits: 32767 + 1 gives 32768, and range checking is left to the COUNTER step.
TEST(Counter, ValuePerDrawing) {
    TagContext c;
    struct Row {
        qint16 start, step;
        qint64 number, value;
    } rows[] = {
        {10, 5, 3, 20}, {1, 0, 500, 1}, {100, -3, 4, 91}, {32767, 1, 2, 32768}, {-32768, -1, 2, -32769}};
    for (const Row& row : rows) {
        c.CounterStart = row.start;
        c.CounterStep = row.step;
        EXPECT_EQ(counterValueFor(c, row.number), row.value);
    }
}

struct FailureCase {
    const char* name;
    QString script;
    std::function<void(TagContext&)> change;
    QString path;
    qint64 counter;
    TagFailureKind kind;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class TagFailureTest : public ::testing::TestWithParam<FailureCase> {};

// The second expansion uses the same bad context but only TAG1 and DATE, so it must succeed: a
// setting fails only where its tag is used.
TEST_P(TagFailureTest, FailsOnlyWhereTheTagIsUsed) {
    const FailureCase& c = GetParam();
    FixedClock clock(exampleTime());
    TagContext context = windowsContext(clock);
    c.change(context);
    const TagExpansion used = ExpandTags(c.script, c.path, c.counter, context);
    ASSERT_FALSE(used.ok());
    EXPECT_EQ(used.failure->kind, c.kind);
    EXPECT_FALSE(used.failure->describe().isEmpty());
    EXPECT_TRUE(ExpandTags(QStringLiteral("$TAG1$ $DATE$"), c.path, c.counter, context).ok());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, TagFailureTest,
    ::testing::Values(FailureCase{"FirstFileCharsText", QStringLiteral("$FIRSTFILECHARS$"),
                                  [](TagContext& c) { c.FirstFileChars = QStringLiteral("A"); }, kPath, 1,
                                  TagFailureKind::FirstFileCharsNotNumber},
                      FailureCase{"FirstFileCharsEmpty", QStringLiteral("$FIRSTFILECHARS$"),
                                  [](TagContext& c) { c.FirstFileChars.clear(); }, kPath, 1,
                                  TagFailureKind::FirstFileCharsNotNumber},
                      FailureCase{"FirstFileCharsNegative", QStringLiteral("$FIRSTFILECHARS$"),
                                  [](TagContext& c) { c.FirstFileChars = QStringLiteral("-1"); }, kPath, 1,
                                  TagFailureKind::FirstFileCharsNotNumber},
                      FailureCase{"SheetCharsText", QStringLiteral("$SHEET$"),
                                  [](TagContext& c) { c.SheetChars = QStringLiteral("x3"); }, kPath, 1,
                                  TagFailureKind::SheetCharsNotNumber},
                      FailureCase{"PathTooShortForSheet", QStringLiteral("$SHEET$"),
                                  [](TagContext& c) { c.SheetChars = QStringLiteral("9"); },
                                  QStringLiteral("C:\\A.dwg"), 1, TagFailureKind::PathTooShortForSheet},
                      FailureCase{"FileNameTooShort", QStringLiteral("$FILENAME$"), [](TagContext&) {},
                                  QStringLiteral("C:\\D\\a.b"), 1, TagFailureKind::FileNameTooShort},
                      FailureCase{"CounterAbove16Bits", QStringLiteral("$counter$"), [](TagContext&) {},
                                  kPath, 32768, TagFailureKind::CounterOutOfRange},
                      FailureCase{"CounterBelow16Bits", QStringLiteral("$COUNTER$"), [](TagContext&) {},
                                  kPath, -32769, TagFailureKind::CounterOutOfRange},
                      // A value goes into the middle of a script line; a line break in it
                      // would make the rest of it a command of its own.
                      FailureCase{"TagValueWithCrLf", QStringLiteral("_TEXT $TAG2$"),
                                  [](TagContext& c) { c.TAG[1] = QStringLiteral("A\r\n_ERASE ALL"); }, kPath,
                                  1, TagFailureKind::ValueNotCarried},
                      FailureCase{"TagValueWithLoneLf", QStringLiteral("$tag40$"),
                                  [](TagContext& c) { c.TAG[39] = QStringLiteral("A\nB"); }, kPath, 1,
                                  TagFailureKind::ValueNotCarried},
                      FailureCase{"TagValueWithLoneCr", QStringLiteral("$TAG3$"),
                                  [](TagContext& c) { c.TAG[2] = QStringLiteral("\r"); }, kPath, 1,
                                  TagFailureKind::ValueNotCarried},
                      FailureCase{
                          "ProgramFolderWithLf", QStringLiteral("(load \"$KES_PATH$x.lsp\")"),
                          [](TagContext& c) { c.ProgramFolder = QStringLiteral("/opt/kes\n(command)"); },
                          kPath, 1, TagFailureKind::ValueNotCarried},
                      FailureCase{"UserNameWithCr", QStringLiteral("$USER$"),
                                  [](TagContext& c) { c.UserName = QStringLiteral("me\r"); }, kPath, 1,
                                  TagFailureKind::ValueNotCarried},
                      FailureCase{"BreakReachedThroughAnEarlierValue", QStringLiteral("$TAG3$ $DATE$"),
                                  [](TagContext& c) {
                                      c.TAG[2] = QStringLiteral("$TAG7$");
                                      c.TAG[6] = QStringLiteral("x\ny");
                                  },
                                  kPath, 1, TagFailureKind::ValueNotCarried}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The script writes "$Tag7$", yet detail names the tag in its upper-case form. "$TAG70$" does not
// contain "$TAG7$", because a 0 follows the 7, so the last expansion never reaches the broken
// value.
TEST(TagFailure, LineBreakNamesTheTagAndOnlyFailsWhereUsed) {
    FixedClock clock(exampleTime());
    TagContext c = windowsContext(clock);
    c.TAG[6] = QStringLiteral("x\r\ny");
    const TagExpansion r = ExpandTags(QStringLiteral("$TAG2$ $Tag7$"), kPath, 1, c);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.failure->detail, QStringLiteral("$TAG7$"));
    EXPECT_EQ(r.failure->describe(), QStringLiteral("The $TAG7$ tag cannot be filled: its value holds a line "
                                                    "break, which a batch script line cannot carry."));
    EXPECT_TRUE(ExpandTags(QStringLiteral("$TAG2$ $TAG70$"), kPath, 1, c).ok());
}

// A value follows the rules of a drawing name on a script line: no tab, escape, DEL or other
// control character, which the CAD program would read as keys of their own. A double quote is
// text in a value (1/4" = 1'-0"); only a path is written between quotes.
TEST(TagFailure, ControlCharactersInAValueAreRefusedAsInNames) {
    FixedClock clock(exampleTime());
    // The values hold a tab, an escape, DEL, U+0085 and a lone high surrogate. Each must fail with
    // a message naming TAG2.
    for (const QString& value : {QStringLiteral("REV\tB"), QStringLiteral("\x1b[31mA"), QStringLiteral("A\x7f"),
                                 QString(QChar(0x85)), QStringLiteral("A") + QChar(0xD800)}) {
        SCOPED_TRACE(printableName(value).toStdString());
        TagContext c = windowsContext(clock);
        c.TAG[1] = value;
        const TagExpansion r = ExpandTags(QStringLiteral("_TEXT $TAG2$"), kPath, 1, c);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.failure->detail, QStringLiteral("$TAG2$"));
        EXPECT_TRUE(r.failure->describe().startsWith(QStringLiteral("The $TAG2$ tag cannot be filled: its value holds ")))
            << r.failure->describe().toStdString();
        EXPECT_TRUE(r.failure->describe().endsWith(QStringLiteral(", which a batch script line cannot carry.")));
    }
    TagContext c = windowsContext(clock);
    // A value with double quotes is accepted and copied unchanged.
    c.TAG[1] = QStringLiteral("1/4\" = 1'-0\"");
    const TagExpansion quoted = ExpandTags(QStringLiteral("_TEXT $TAG2$"), kPath, 1, c);
    ASSERT_TRUE(quoted.ok());
    EXPECT_EQ(quoted.text, QStringLiteral("_TEXT 1/4\" = 1'-0\""));
}

// "123.dwg" is 7 points, so three sheet characters start at 7 - 3 - 4 = 0, the smallest start that
// does not fail.
TEST(TagFailure, PathExactlyLongEnoughForTheSheet) {
    FixedClock clock(exampleTime());
    TagContext c = windowsContext(clock);
    c.SheetChars = QStringLiteral("3");
    c.TrimZeros = false;
    const TagExpansion r = ExpandTags(QStringLiteral("$SHEET$"), QStringLiteral("123.dwg"), 1, c);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.text, QStringLiteral("123"));
}

// A clock that moves on by a given step every time it is read.
class SteppingClock final : public IClock {
  public:
    // Each call to now() returns the current instant, then advances it by stepSeconds.
    SteppingClock(QDateTime start, qint64 stepSeconds) : m_next(std::move(start)), m_step(stepSeconds) {}
    QDateTime now() const override {
        ++reads;
        const QDateTime at = m_next;
        m_next = m_next.addSecs(m_step);
        return at;
    }
    // reads and m_next are mutable because now() is const yet has to count and advance.
    mutable int reads = 0;

  private:
    mutable QDateTime m_next;
    qint64 m_step;
};

// Starting one second before midnight shows a single read per expansion. All three tags in the
// first call agree on the 15th, and the second call moves wholly to the 16th. A script without
// date or time tags leaves the count at 2.
TEST(TagClock, ReadOncePerDrawingAndOnlyForDateOrTimeTags) {
    SteppingClock clock(QDateTime(QDate(2002, 3, 15), QTime(23, 59, 59)), 1);
    TagContext c = windowsContext(clock);
    const QString script = QStringLiteral("$DATE$ $TIME_24$ $MM/DD/YY$");
    EXPECT_EQ(ExpandTags(script, kPath, 1, c).text, QStringLiteral("Friday, Mar 15, 2002 23:59:59 03/15/02"));
    EXPECT_EQ(ExpandTags(script, kPath, 2, c).text,
              QStringLiteral("Saturday, Mar 16, 2002 0:00:00 03/16/02"));
    EXPECT_EQ(clock.reads, 2);
    ExpandTags(QStringLiteral("$FILENAME$ $COUNTER$"), kPath, 1, c);
    EXPECT_EQ(clock.reads, 2);
}

} // namespace
