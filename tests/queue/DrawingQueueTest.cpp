/*
 * Tests DrawingQueue both as a list of path texts and as the Qt item model a view reads. rowCount
 * and data must always agree with Entries. Entries are kept exactly as given, and Reverse and the
 * case changes clear the selection. A queue restored through SetUndecodedEntries must act like one
 * built from decodeLines under every command. Long queues check that Reverse, the case changes and
 * sorting keep every entry. MoveListEntry, the arrow helper and persistent indexes cover focused
 * moves, bounds and the model's move notices, and the RemoveSelected cases cover scattered
 * selections.
 */
#include "queue/DrawingQueue.h"

#include "QueuePrinters.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kestrune;

namespace {

// Splits on commas, so "1,2,3" gives three one-letter entries; each case string names every entry
// in order.
QStringList split(const char* text) {
    return QString::fromUtf8(text).split(u',');
}

// Builds n distinct Windows-style paths a0.dwg up to a(n-1).dwg; once n passes ten, their text
// order differs from their numeric order (a10 sorts before a2).
QStringList numbered(int n) {
    QStringList list;
    for (int i = 0; i < n; ++i)
        list.append(QStringLiteral("C:\\DWG\\a%1.dwg").arg(i));
    return list;
}

// A fresh, empty queue for each test.
class DrawingQueueTest : public ::testing::Test {
  protected:
    DrawingQueue q;
};

// The Append calls keep case, a duplicate, an empty string and a name that is not a drawing, each
// as its own row.
TEST_F(DrawingQueueTest, AppendKeepsTextsExactlyAndAllowsDuplicates) {
    q.Append(QStringLiteral("c:\\Dwg\\A1.dwg"));
    q.Append(QStringLiteral("c:\\Dwg\\A1.dwg"));
    q.Append(QString());
    q.Append(QStringLiteral("not a drawing.txt"));
    EXPECT_EQ(q.Count(), 4);
    EXPECT_EQ(q.Entries(), (QStringList{"c:\\Dwg\\A1.dwg", "c:\\Dwg\\A1.dwg", "", "not a drawing.txt"}));
    EXPECT_EQ(q.rowCount(), 4);
    EXPECT_EQ(q.data(q.index(3)).toString(), QStringLiteral("not a drawing.txt"));
    // Row 7 of a four-entry queue is out of range, and Entry gives an empty QString instead of
    // failing.
    EXPECT_EQ(q.Entry(7), QString());
}

TEST(DrawingQueueUndecoded, EveryCommandActsAsOnTheDecodedEntries) {
    // A restored queue arrives undecoded; whatever the user does first must see every entry.
    const QByteArray file = "/p/b.dwg\r\n/p/A.dwg\r\n/p/\xC3\xA9.dwg\r\n/p/c.dwg";
    // The reference list the eager queue starts from. Row 2 holds non-ASCII bytes, so comparing
    // the lazy row with decoded.at(2) checks that the lazy queue decodes that row the same way
    // decodeLines does.
    const QStringList decoded = decodeLines(file);
    // Each row names one command; the same action runs on the lazy queue and on the eager one, and
    // their results must match.
    struct Row {
        const char* name;
        std::function<void(DrawingQueue&)> act;
    } rows[] = {
        {"nothing", [](DrawingQueue&) {}},
        {"append", [](DrawingQueue& q) { q.Append(QStringLiteral("/p/d.dwg")); }},
        {"append many", [](DrawingQueue& q) { q.AppendMany({QStringLiteral("x"), QStringLiteral("y")}); }},
        {"remove selected", [](DrawingQueue& q) { q.Select(1); q.Select(3); q.RemoveSelected(); }},
        {"keep only", [](DrawingQueue& q) { q.KeepOnly({true, false, true}); }},
        {"sort", [](DrawingQueue& q) { q.SortAscending(); }},
        {"sort descending", [](DrawingQueue& q) { q.SortDescending(); }},
        {"reverse", [](DrawingQueue& q) { q.Reverse(); }},
        {"upper case", [](DrawingQueue& q) { q.ToUpper(); }},
        {"lower case", [](DrawingQueue& q) { q.ToLower(); }},
        {"move", [](DrawingQueue& q) { q.Move(0, 3); }},
        {"clear", [](DrawingQueue& q) { q.Clear(); }},
        {"set other entries", [](DrawingQueue& q) { q.SetEntries(QStringList{QStringLiteral("z")}); }},
    };
    // A new lazy and eager pair for each row, so one command's result never feeds the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DrawingQueue lazy;
        lazy.SetUndecodedEntries(EncodedLines(file));
        // Before any command, the count, a decoded row for the view and Entry past the end (row 4
        // gives empty) must already match the decoded form.
        ASSERT_EQ(lazy.Count(), 4);
        EXPECT_EQ(lazy.data(lazy.index(2)).toString(), decoded.at(2));
        EXPECT_EQ(lazy.Entry(3), QStringLiteral("/p/c.dwg"));
        EXPECT_EQ(lazy.Entry(4), QString());
        DrawingQueue eager;
        eager.SetEntries(decoded);
        row.act(lazy);
        row.act(eager);
        // Both the whole list and each row's model data are compared, so a lazy queue that showed
        // the view an undecoded row would differ here.
        EXPECT_EQ(lazy.Entries(), eager.Entries());
        EXPECT_EQ(lazy.rowCount(), eager.rowCount());
        for (int r = 0; r < eager.rowCount(); ++r)
            EXPECT_EQ(lazy.data(lazy.index(r)), eager.data(eager.index(r))) << r;
    }
}

// Rows 0 and 2 are selected and the focus is on row 1; after Reverse the order is 3,2,1, no row is
// selected and Focus reports -1.
TEST_F(DrawingQueueTest, ReverseTurnsTheOrderAndLeavesNothingSelected) {
    q.SetEntries(split("1,2,3"));
    q.Select(0);
    q.Select(2);
    q.SetFocus(1);
    q.Reverse();
    EXPECT_EQ(q.Entries(), split("3,2,1"));
    EXPECT_EQ(q.SelectedCount(), 0);
    EXPECT_EQ(q.Focus(), -1);
}

// The case changes also convert non-ASCII letters (Ä and ä) and keep the order; the selection on
// row 1 is gone after ToUpper.
TEST_F(DrawingQueueTest, ChangeCaseKeepsOrderAndClearsSelection) {
    q.SetEntries({QStringLiteral("c:\\dwg\\a1.dwg"), QStringLiteral("D:\\Mixed\\Äb.DwG")});
    q.Select(1);
    q.ToUpper();
    EXPECT_EQ(q.Entries(), (QStringList{"C:\\DWG\\A1.DWG", "D:\\MIXED\\ÄB.DWG"}));
    EXPECT_EQ(q.SelectedCount(), 0);
    q.ToLower();
    EXPECT_EQ(q.Entries(), (QStringList{"c:\\dwg\\a1.dwg", "d:\\mixed\\äb.dwg"}));
}

// Both sorts on zero entries must run without failing and add nothing.
TEST_F(DrawingQueueTest, SortingAnEmptyQueueLeavesItEmpty) {
    q.SortAscending();
    q.SortDescending();
    EXPECT_EQ(q.Count(), 0);
}

struct SizeCase {
    const char* name;
    int entries;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class LongQueueTest : public ::testing::TestWithParam<SizeCase> {};

// The old program stopped reverse and change case at 15,001 entries (its working table);
// queues of a whole archive are longer, so none of them may stop or drop anything.
TEST_P(LongQueueTest, ReverseAndChangeCaseTakeEveryEntry) {
    // The sizes sit at 15,001, one past it, and at 250,000; each must come back complete.
    const SizeCase& c = GetParam();
    const QStringList original = numbered(c.entries);
    DrawingQueue q;
    // Pairs a command, which takes a QueueProgress and returns whether it finished, with a
    // function that builds the expected list from the original.
    struct Op {
        bool (DrawingQueue::*run)(const QueueProgress&);
        QStringList (*expected)(const QStringList&);
    };
    // Reverse's expected list is the original read backward; the case changes map each entry
    // through QString::toUpper or toLower.
    const Op ops[] = {
        {&DrawingQueue::Reverse, [](const QStringList& l) { return QStringList(l.crbegin(), l.crend()); }},
        {&DrawingQueue::ToUpper,
         [](const QStringList& l) {
             QStringList u;
             for (const QString& s : l)
                 u.append(s.toUpper());
             return u;
         }},
        {&DrawingQueue::ToLower,
         [](const QStringList& l) {
             QStringList u;
             for (const QString& s : l)
                 u.append(s.toLower());
             return u;
         }},
    };
    // Each command starts again from the original list, so one result never stacks on another.
    for (const Op& op : ops) {
        q.SetEntries(original);
        // An empty QueueProgress is passed in; the command must report true and leave no entry
        // out.
        EXPECT_TRUE((q.*op.run)({}));
        EXPECT_EQ(q.Entries(), op.expected(original));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LongQueueTest,
                         ::testing::Values(SizeCase{"old_table_full", 15001}, SizeCase{"old_table_beyond", 15002},
                                           SizeCase{"archive", 250000}));

// With 15,011 entries sorted descending, each entry must compare greater than or equal to the
// next, ignoring case, and the count must not shrink.
TEST_F(DrawingQueueTest, SortingHasNoTableLimit) {
    QStringList big = numbered(15011);
    q.SetEntries(big);
    q.SortDescending();
    ASSERT_EQ(q.Count(), big.size());
    for (int i = 1; i < q.Count(); ++i)
        ASSERT_GE(QString::compare(q.Entry(i - 1), q.Entry(i), Qt::CaseInsensitive), 0) << i;
}

// queueFontSizeAfter steps by one point and clamps to 4..12: 8.25 grows to 9.25, 11.25 stops at 12
// rather than 12.25, and 12 stays 12; shrinking, 4.25 goes to 4 and 4 stays 4.
TEST(QueueFontSize, StepsOnePointWithinFourToTwelve) {
    const std::pair<double, double> larger[] = {{8.25, 9.25}, {11, 12}, {12, 12}, {11.25, 12}};
    for (const auto& [from, to] : larger)
        EXPECT_EQ(queueFontSizeAfter(from, true), to) << from;
    const std::pair<double, double> smaller[] = {{8.25, 7.25}, {5, 4}, {4, 4}, {4.25, 4}};
    for (const auto& [from, to] : smaller)
        EXPECT_EQ(queueFontSizeAfter(from, false), to) << from;
}

/// An arrow key: MoveListEntry with the neighbour as `from`, then the list's own focus step.
void arrow(DrawingQueue& q, int step) {
    const int focus = q.Focus();
    // The neighbour at focus+step is moved to the focus row. For left_in_middle (focus 2, step
    // -1), B moves from row 1 to row 2, giving A,C,B,D with the focus on B at 2.
    MoveListEntry(q, focus + step, focus);
    // The clamp keeps the focus inside 0..Count-1. In left_in_middle, 2-1 gives row 1, which holds
    // C, the entry that was focused before the key.
    q.SetFocus(std::clamp(q.Focus() + step, 0, q.Count() - 1));
}

// step is -1 for Left and +1 for Right. after is the comma list expected afterwards, and
// focusAfter is the focus expected afterwards.
struct ArrowCase {
    const char* name;
    int focus;
    int step; // -1 Left, +1 Right
    const char* after;
    int focusAfter;
};

void PrintTo(const ArrowCase& c, std::ostream* os) {
    *os << c.name;
}

class ArrowMoveTest : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(ArrowMoveTest, MovesTheFocusedEntryAndKeepsItFocused) {
    const ArrowCase& c = GetParam();
    DrawingQueue q;
    q.SetEntries(split("A,B,C,D"));
    q.SetFocus(c.focus);
    arrow(q, c.step);
    EXPECT_EQ(q.Entries(), split(c.after));
    EXPECT_EQ(q.Focus(), c.focusAfter);
}

// right_on_last uses from 4, which is past the end, so nothing moves and the clamp keeps the focus
// at 3. left_on_first uses from -1, which takes the focus row 0, so row 0 moves onto itself.
INSTANTIATE_TEST_SUITE_P(Cases, ArrowMoveTest,
                         ::testing::Values(ArrowCase{"left_on_first", 0, -1, "A,B,C,D", 0},
                                           ArrowCase{"right_on_last", 3, +1, "A,B,C,D", 3},
                                           ArrowCase{"left_in_middle", 2, -1, "A,C,B,D", 1},
                                           ArrowCase{"right_in_middle", 1, +1, "A,C,B,D", 2},
                                           ArrowCase{"right_on_first", 0, +1, "B,A,C,D", 1},
                                           ArrowCase{"left_on_last", 3, -1, "A,B,D,C", 2}));

// moved is what MoveListEntry must return for the case; after is the list expected either way.
struct MoveCase {
    const char* name;
    int focus;
    int from;
    int to;
    const char* after;
    bool moved;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class MoveListEntryTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveListEntryTest, MovesOnlyWithinTheList) {
    const MoveCase& c = GetParam();
    DrawingQueue q;
    q.SetEntries(split("A,B,C"));
    q.SetFocus(c.focus);
    EXPECT_EQ(MoveListEntry(q, c.from, c.to), c.moved);
    EXPECT_EQ(q.Entries(), split(c.after));
}

// With three entries, to equal to 3 puts the entry last (A from 0 gives B,C,A), while to 4, to -1
// and from 3 are refused. With no focus (-1), a negative from has no row to take, so nothing
// moves.
INSTANTIATE_TEST_SUITE_P(Cases, MoveListEntryTest,
                         ::testing::Values(MoveCase{"negative_from_takes_focus", 2, -1, 0, "C,A,B", true},
                                           MoveCase{"to_beyond_count", 0, 0, 4, "A,B,C", false},
                                           MoveCase{"to_negative", 0, 1, -1, "A,B,C", false},
                                           MoveCase{"from_at_count", 0, 3, 1, "A,B,C", false},
                                           MoveCase{"to_at_count_goes_last", 0, 0, 3, "B,C,A", true},
                                           MoveCase{"no_focus_negative_from", -1, -1, 1, "A,B,C", false}));

TEST(DrawingQueueMove, ViewsFollowEveryMove) {
    // A view keeps its selection and scroll place through persistent indexes; they must
    // still point at the same entries after any move.
    for (int from = 0; from < 4; ++from) {
        // to runs to 4, one past the last row, which Move must accept.
        for (int to = 0; to <= 4; ++to) {
            DrawingQueue q;
            q.SetEntries(split("A,B,C,D"));
            QList<QPersistentModelIndex> kept;
            for (int r = 0; r < 4; ++r)
                kept.append(QPersistentModelIndex(q.index(r)));
            ASSERT_TRUE(q.Move(from, to));
            // Indexes taken before the move must still read A,B,C,D in their old order, so each
            // one followed its entry to its new row.
            for (int r = 0; r < 4; ++r)
                EXPECT_EQ(kept[r].data().toString(), split("A,B,C,D").at(r)) << from << "->" << to;
            // The focus ends on the entry that was moved, wherever it landed.
            EXPECT_EQ(q.Entry(q.Focus()), split("A,B,C,D").at(from));
        }
    }
}

// Selecting 0, 2, 3 and 5 of a..f mixes adjacent and separate rows, and b,e must remain.
TEST_F(DrawingQueueTest, RemoveSelectedTakesEverySelectedEntry) {
    q.SetEntries(split("a,b,c,d,e,f"));
    for (int row : {0, 2, 3, 5})
        q.Select(row);
    q.RemoveSelected();
    EXPECT_EQ(q.Entries(), split("b,e"));
    EXPECT_EQ(q.SelectedCount(), 0);
}

TEST_F(DrawingQueueTest, RemoveSelectedOnAScatteredSelectionOfALongQueue) {
    const QStringList all = numbered(1000);
    q.SetEntries(all);
    QStringList expected;
    for (int i = 0; i < all.size(); ++i) {
        if (i % 3 == 0)
            q.Select(i);
        else
            expected.append(all.at(i));
    }
    // Rows 0, 3, …, 999 are selected, which makes 334 of the 1,000 rows.
    EXPECT_EQ(q.SelectedCount(), 334);
    q.RemoveSelected();
    EXPECT_EQ(q.Entries(), expected);
}

// After Clear, both the list count and the model's rowCount read zero.
TEST_F(DrawingQueueTest, ClearEmptiesTheQueue) {
    q.SetEntries(split("a,b"));
    q.Clear();
    EXPECT_EQ(q.Count(), 0);
    EXPECT_EQ(q.rowCount(), 0);
}

} // namespace
