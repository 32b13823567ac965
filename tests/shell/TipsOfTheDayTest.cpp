/*
 * Checks the tip-of-the-day model against tips files written into a temporary program folder. load
 * picks the tip after a stored number, next and previous wrap around, and indexToStore gives the
 * number to save for the next start. The fixture writes numbered CR LF lines, so each expected
 * text follows from its index. Other tests cover line ends, blank-pair paragraph breaks, the
 * messages for a missing or empty file, and the format of the shipped file.
 */
#include "shell/TipsOfTheDay.h"

#include "support/QtPrinters.h"
#include "support/TestEnv.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace kestrune;
using kestrune::test::sourceDir;
using kestrune::test::TempProgramDir;
using kestrune::test::writeBytes;

namespace {

class TipsTest : public ::testing::Test {
  protected:
    QString path() const { return TipsOfTheDay::filePath(dir.env()); }
    // Writes tips "Tip number 1" to "Tip number N", each ending in CR LF, so the tip at zero-based
    // index i reads "Tip number i+1". A count of 0 writes an empty file.
    void writeTips(int lines) {
        QByteArray bytes;
        for (int i = 1; i <= lines; ++i)
            bytes += "Tip number " + QByteArray::number(i) + "\r\n";
        writeBytes(path(), bytes);
    }

    TempProgramDir dir;
    TipsOfTheDay tips;
};

TEST_F(TipsTest, FileSitsInTheDataFolder) {
    EXPECT_EQ(path(), dir.path() + "/DATA/tips.txt");
}

// One start case: tipNumber is the stored number given to load, index is the zero-based tip then
// shown, and label is its one-based "Tip n/count" text. For example, 5 lines and stored 2 show
// index 3, "Tip 4/5".
struct StartCase {
    const char* what;
    int lines;
    int tipNumber;
    int index;
    QString label;
};

class TipsStart : public TipsTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(TipsStart, ShowsTheTipAfterTheStoredOneAndStaysInsideTheTable) {
    const StartCase& c = GetParam();
    writeTips(c.lines);
    ASSERT_EQ(tips.load(path(), c.tipNumber), TipsOfTheDay::LoadResult::Loaded);
    EXPECT_EQ(tips.index(), c.index);
    EXPECT_EQ(tips.label(), c.label);
    EXPECT_EQ(tips.text(), "Tip number " + QString::number(c.index + 1));
    EXPECT_TRUE(tips.navigationVisible());
}

// Any stored number that is negative or not below the table size starts at index 0. 150 lines are
// cut to 101, so stored 99 shows index 100, while stored 120 falls outside the table and starts at
// the first tip.
INSTANTIATE_TEST_SUITE_P(
    Cases, TipsStart,
    ::testing::Values(StartCase{"after_the_third_of_five", 5, 2, 3, "Tip 4/5"},
                      StartCase{"after_the_last_wraps_to_first", 5, 4, 0, "Tip 1/5"},
                      StartCase{"minus_one_starts_at_first", 5, -1, 0, "Tip 1/5"},
                      StartCase{"below_minus_one_starts_at_first", 5, -7, 0, "Tip 1/5"},
                      StartCase{"lowest_stored_number", 5, std::numeric_limits<int>::min(), 0, "Tip 1/5"},
                      StartCase{"far_above_the_count", 5, 500, 0, "Tip 1/5"},
                      StartCase{"highest_stored_number", 5, std::numeric_limits<int>::max(), 0, "Tip 1/5"},
                      StartCase{"more_than_101_lines_hold_101", 150, 99, 100, "Tip 101/101"},
                      StartCase{"number_past_the_101_table", 150, 120, 0, "Tip 1/101"},
                      StartCase{"single_tip", 1, 0, 0, "Tip 1/1"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(TipsTest, StepsWrapAroundBothEnds) {
    writeTips(5);
    tips.load(path(), 3); // shows the fifth
    // From index 4, next wraps to 0, one previous wraps back to 4 and a second gives 3.
    // indexToStore then equals the index shown.
    tips.next();
    EXPECT_EQ(tips.label(), "Tip 1/5");
    EXPECT_EQ(tips.text(), "Tip number 1");
    tips.previous();
    EXPECT_EQ(tips.label(), "Tip 5/5");
    tips.previous();
    EXPECT_EQ(tips.index(), 3);
    EXPECT_EQ(tips.indexToStore(), 3);
}

TEST_F(TipsTest, TableOfMoreThan101LinesKeepsTheFirst101) {
    writeTips(130);
    tips.load(path(), 0);
    ASSERT_EQ(tips.count(), 101);
    EXPECT_EQ(tips.tips().last(), "Tip number 101");
    tips.load(path(), 99);
    tips.next();
    EXPECT_EQ(tips.index(), 0) << "stepping on from tip 101 wraps to the first";
}

TEST_F(TipsTest, ClosingOnTipThreeShowsTipFourAtTheNextStart) {
    writeTips(5);
    tips.load(path(), 0); // tip 2
    tips.next();          // tip 3
    // The number saved on close is the index shown, 2 here, so a fresh load shows index 3.
    const int stored = tips.indexToStore();
    TipsOfTheDay nextRun;
    nextRun.load(path(), stored);
    EXPECT_EQ(nextRun.label(), "Tip 4/5");
}

struct PairCase {
    const char* what;
    QString line;
    QString shown;
};

class BlankPairs : public ::testing::TestWithParam<PairCase> {};

// Each pair of blanks becomes one CR LF CR LF, and an odd blank left over stays a space. So three
// blanks give one break and a blank, and four give two breaks.
TEST_P(BlankPairs, BecomeParagraphBreaks) {
    EXPECT_EQ(TipsOfTheDay::applyBlankPairs(GetParam().line), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlankPairs,
                         ::testing::Values(PairCase{"two_sentences", "First.  Second.",
                                                    "First.\r\n\r\nSecond."},
                                           PairCase{"three_blanks", "A   B", "A\r\n\r\n B"},
                                           PairCase{"four_blanks", "A    B", "A\r\n\r\n\r\n\r\nB"},
                                           PairCase{"single_blanks_stay", "A B C", "A B C"},
                                           PairCase{"tabs_stay", "A\t\tB", "A\t\tB"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(TipsTest, ParagraphsInTheFileAreShown) {
    writeBytes(path(), "Save often.  Use QSAVE.\r\nSecond tip\r\n");
    tips.load(path(), -1);
    EXPECT_EQ(tips.text(), "Save often.\r\n\r\nUse QSAVE.");
}

// LF, CR and CR LF each end a line, and the line ends are not kept in the stored tips.
TEST_F(TipsTest, LinesEndAtLoneLfAndLoneCrToo) {
    writeBytes(path(), "one\ntwo\rthree\r\n");
    tips.load(path(), -1);
    EXPECT_EQ(tips.tips(), (QStringList{"one", "two", "three"}));
}

TEST_F(TipsTest, EmptyFileShowsItsMessageWithoutNavigation) {
    writeBytes(path(), "");
    EXPECT_EQ(tips.load(path(), 3), TipsOfTheDay::LoadResult::Empty);
    EXPECT_EQ(tips.text(), "TIPS.TXT file is empty");
    EXPECT_FALSE(tips.navigationVisible());
    // With no tips, stepping must not move the stored number off 0.
    tips.next();
    tips.previous();
    EXPECT_EQ(tips.indexToStore(), 0);
}

TEST_F(TipsTest, MissingFileShowsItsMessageAndStoresZero) {
    EXPECT_EQ(tips.load(path(), 3), TipsOfTheDay::LoadResult::NotFound);
    EXPECT_EQ(tips.text(), "TIPS.TXT file not found in Kestrune directory");
    EXPECT_FALSE(tips.navigationVisible());
    EXPECT_EQ(tips.indexToStore(), 0);
}

TEST_F(TipsTest, ShippedTipsFileHasAtLeastThirtyCrLfTips) {
    const QString shipped = sourceDir() + QStringLiteral("/dist/DATA/tips.txt");
    QFile file(shipped);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Equal counts of CR, LF and CR LF mean the shipped file has no lone CR and no lone LF.
    EXPECT_EQ(bytes.count("\r"), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    ASSERT_EQ(tips.load(shipped, -1), TipsOfTheDay::LoadResult::Loaded);
    EXPECT_GE(tips.count(), 30);
    EXPECT_LE(tips.count(), TipsOfTheDay::kMaxTips);
    for (const QString& tip : tips.tips())
        EXPECT_FALSE(tip.trimmed().isEmpty()) << "no empty tip lines";
}

} // namespace
