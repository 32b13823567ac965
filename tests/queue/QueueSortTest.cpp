#include "queue/QueueSort.h"

#include "queue/DrawingQueue.h"
#include "QueuePrinters.h"

#include <gtest/gtest.h>
#include <random>

using namespace kestrune;

namespace {

/// The selection sort as the queue has always done it, kept here word for word to check
/// the fast order against.
void slowSortTextArray(QStringList& a) {
    for (qsizetype i = a.size() - 1; i >= 0; --i) {
        QString candidate = a[i];
        qsizetype p = i;
        for (qsizetype j = 0; j <= i; ++j) {
            if (compareTextNoCase(a[j], candidate) > 0) {
                candidate = a[j];
                p = j;
            }
        }
        if (p != i) {
            a[p] = a[i];
            a[i] = candidate;
        }
    }
}

QStringList split(const char* text) {
    return QString::fromUtf8(text).split(u',', Qt::SkipEmptyParts);
}

struct SortCase {
    const char* input;
    const char* ascending;
    const char* descending;
};

void PrintTo(const SortCase& c, std::ostream* os) {
    *os << '[' << c.input << ']';
}

class SortOrderTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortOrderTest, GivesTheOrderOfTheSelectionSort) {
    const SortCase& c = GetParam();
    DrawingQueue q;
    q.SetEntries(split(c.input));
    q.SortAscending();
    EXPECT_EQ(q.Entries(), split(c.ascending));
    q.SetEntries(split(c.input));
    q.SortDescending();
    EXPECT_EQ(q.Entries(), split(c.descending));
}

INSTANTIATE_TEST_SUITE_P(Cases, SortOrderTest,
                         ::testing::Values(
                             // Not stable for entries that differ only in case.
                             SortCase{"b,A,a", "a,A,b", "b,A,a"}, SortCase{"a,A", "a,A", "A,a"},
                             SortCase{"A,a", "A,a", "a,A"}, SortCase{"A,b,a", "A,a,b", "b,a,A"},
                             SortCase{"x,X,x,X", "x,X,x,X", "X,x,X,x"},
                             SortCase{"C:\\B.DWG,c:\\a.dwg,C:\\A.DWG", "C:\\A.DWG,c:\\a.dwg,C:\\B.DWG",
                                      "C:\\B.DWG,c:\\a.dwg,C:\\A.DWG"},
                             SortCase{"", "", ""}, SortCase{"only", "only", "only"}));

TEST(SortTextArray, MatchesTheSelectionSortOnRandomQueues) {
    std::mt19937 rng(20261212);
    // Few distinct words in several spellings, so that case-variant duplicates abound.
    const QStringList words =
        split("a,b,ab,Ab,aB,AB,b1,B1,c:\\x,C:\\X,z,Z,a b,Äb,äB,é,É,ß,~,_") + QStringList{QString()};
    for (int round = 0; round < 400; ++round) {
        const int n = std::uniform_int_distribution<int>(0, 60)(rng);
        QStringList input;
        for (int k = 0; k < n; ++k) {
            const QString word = words.at(std::uniform_int_distribution<int>(0, int(words.size()) - 1)(rng));
            input.append(word);
        }
        QStringList slow = input;
        slowSortTextArray(slow);
        QStringList fast = input;
        SortTextArray(fast);
        ASSERT_EQ(fast, slow) << "round " << round << ": " << input.join(u',').toStdString();
    }
}

TEST(SortTextArray, MatchesTheSelectionSortOnLongRandomPaths) {
    std::mt19937 rng(7);
    auto letter = [&] { return QChar(u'A' + std::uniform_int_distribution<int>(0, 2)(rng)); };
    for (int round = 0; round < 20; ++round) {
        QStringList input;
        for (int k = 0; k < 800; ++k) {
            QString s = QStringLiteral("C:\\P\\");
            for (int m = 0; m < 3; ++m)
                s += letter();
            // Random case on every character: many entries equal without regard to case.
            for (QChar& ch : s)
                if (rng() & 1)
                    ch = ch.toLower();
            input.append(s);
        }
        QStringList slow = input;
        slowSortTextArray(slow);
        QStringList fast = input;
        SortTextArray(fast);
        ASSERT_EQ(fast, slow) << "round " << round;
    }
}

TEST(SortTextArray, OrderIsAPermutationOfPositions) {
    const QStringList input = split("b,A,a,B");
    QList<int> order = sortTextArrayOrder(input);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (QList<int>{0, 1, 2, 3}));
}

} // namespace
