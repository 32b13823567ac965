// Long queue operations with progress: the same entries as without it, progress that only
// grows, and a stop at any point that leaves the queue (and the file it is saved to) as it was.
#include "queue/DrawingQueue.h"
#include "queue/QueueChecks.h"
#include "queue/QueueProgress.h"
#include "queue/QueueWalk.h"

#include "QueuePrinters.h"
#include "settings/WorkingState.h"
#include "support/FakeMessageBoxes.h"

#include <gtest/gtest.h>
#include <functional>
#include <QDir>
#include <QFile>
#include <QItemSelection>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace kestrune;
using kestrune::test::FakeMessageBoxes;

namespace {

/// Long enough for several progress calls; mixed case and duplicates, so that sort, case
/// changes and dedupe all change something.
QStringList longQueue() {
    QStringList list;
    // Because 7919 and 15000 share no factor, n runs through every value 0 to 14999 for the first
    // 15000 values of i. Each i from 15000 on then repeats the n of i - 15000; for example, i = 0
    // and i = 15000 both give n = 0.
    for (int i = 0; i < 20000; ++i) {
        const int n = (i * 7919) % 15000; // a quarter come twice
        // Every third entry is written in the upper-case form. 15000 is a multiple of 3, so both
        // copies of a repeated n get the same spelling.
        list.append(i % 3 ? QStringLiteral("/srv/P%1/a-%2.dwg").arg(n % 40).arg(n)
                          : QStringLiteral("/SRV/p%1/A-%2.DWG").arg(n % 40).arg(n));
    }
    // A non-ASCII entry is added so that case changes and sorting meet letters beyond ASCII.
    list.append(QStringLiteral("/srv/é/Ärger.dwg"));
    return list;
}

struct Operation {
    const char* name;
    /// Runs the operation; false when it was stopped.
    std::function<bool(DrawingQueue&, const QueueProgress&)> run;
};

void PrintTo(const Operation& op, std::ostream* os) {
    *os << op.name;
}

/// Every queue operation the window runs with progress. "remove selected" selects every
/// third entry first; a scattered selection goes through one rebuild.
const Operation kOperations[] = {
    {"sort ascending", [](DrawingQueue& q, const QueueProgress& p) { return q.SortAscending(p); }},
    {"sort descending", [](DrawingQueue& q, const QueueProgress& p) { return q.SortDescending(p); }},
    {"reverse", [](DrawingQueue& q, const QueueProgress& p) { return q.Reverse(p); }},
    {"upper case", [](DrawingQueue& q, const QueueProgress& p) { return q.ToUpper(p); }},
    {"lower case", [](DrawingQueue& q, const QueueProgress& p) { return q.ToLower(p); }},
    {"remove duplicates",
     [](DrawingQueue& q, const QueueProgress& p) {
         // The boxes are recorded, not shown. An empty optional counts as a stopped run.
         FakeMessageBoxes boxes;
         return RemoveDuplicateEntries(q, boxes, p).has_value();
     }},
    {"remove selected",
     [](DrawingQueue& q, const QueueProgress& p) {
         // Every third row is selected from index 0: rows 0, 3, 6 and so on.
         QItemSelection every; // one step: a row at a time would take long
         for (int i = 0; i < q.Count(); i += 3)
             every.select(q.index(i), q.index(i));
         q.selectionModel()->select(every, QItemSelectionModel::Select);
         return q.RemoveSelected(p);
     }},
    {"remove all matching",
     [](DrawingQueue& q, const QueueProgress& p) {
         FakeMessageBoxes boxes;
         // Two queued paths and one that is not queued. Only the queued ones can cause removals.
         const QStringList report{q.Entry(5), q.Entry(17), QStringLiteral("/not/queued.dwg")};
         return removeReportedFiles(q, report, boxes, p).has_value();
     }},
};

class QueueOperationProgress : public ::testing::TestWithParam<Operation> {};

TEST_P(QueueOperationProgress, GivesTheSameEntriesWithAndWithoutProgress) {
    const QStringList entries = longQueue();
    DrawingQueue plain;
    plain.SetEntries(entries);
    // An empty QueueProgress runs the operation without any progress calls.
    ASSERT_TRUE(GetParam().run(plain, {}));

    DrawingQueue reported;
    reported.SetEntries(entries);
    int calls = 0;
    qint64 last = -1;
    qint64 lastTotal = 0;
    // done must never be negative, and must not exceed a positive total. While total stays the
    // same, done must not go back; a new total starts a new phase, where done may fall again.
    const QueueProgress progress = [&](qint64 done, qint64 total) {
        ++calls;
        EXPECT_GE(done, 0);
        if (total > 0)
            EXPECT_LE(done, total);
        if (total == lastTotal)
            EXPECT_GE(done, last) << "progress went back";
        last = done;
        lastTotal = total;
        return true;
    };
    ASSERT_TRUE(GetParam().run(reported, progress));
    EXPECT_GT(calls, 1);
    EXPECT_EQ(reported.Entries(), plain.Entries());
    // Guards the fixture: an operation that changed nothing would make the equality above say
    // nothing.
    EXPECT_NE(plain.Entries(), entries) << "the fixture should make every operation change the queue";
}

TEST_P(QueueOperationProgress, StoppedAtAnyPointLeavesTheQueueAndItsFileAsTheyWere) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.tmp"));
    const QStringList entries = longQueue();

    int calls = 0;
    {
        DrawingQueue q;
        q.SetEntries(entries);
        // A full run first counts how many progress calls the operation makes, so the stop points
        // below stay within range.
        ASSERT_TRUE(GetParam().run(q, [&calls](qint64, qint64) { return ++calls, true; }));
    }
    ASSERT_GT(calls, 1);

    // The unchanged entries are written once, and the file's bytes become the baseline to compare
    // against.
    ASSERT_TRUE(writeQueueFile(file, entries).ok());
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytesBefore = before.readAll();

    // The first call, the last, and random ones between.
    QList<int> stops{1, calls};
    for (int i = 0; i < 6; ++i)
        stops.append(1 + int(QRandomGenerator::global()->bounded(calls)));
    for (int stopAt : stops) {
        SCOPED_TRACE(stopAt);
        DrawingQueue q;
        q.SetEntries(entries);
        // The selection and focus are set before the run so the test can check that a stop
        // restores them.
        q.Select(2);
        q.SetFocus(7);
        int seen = 0;
        // The callback returns false on call number stopAt. With stopAt = 1, the very first call
        // stops the run.
        EXPECT_FALSE(GetParam().run(q, [&](qint64, qint64) { return ++seen < stopAt; }));
        // seen equals stopAt only if the operation makes no further progress calls after being
        // told to stop.
        EXPECT_EQ(seen, stopAt) << "asked again after it was told to stop";
        EXPECT_EQ(q.Entries(), entries);
        EXPECT_EQ(q.Focus(), 7);
        EXPECT_TRUE(q.IsSelected(2));
        // Writing the entries again must give the baseline bytes exactly.
        ASSERT_TRUE(writeQueueFile(file, q.Entries()).ok());
        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytesBefore);
    }
}

// Spaces in the operation names are replaced with underscores to form the test suffix, because
// gtest parameter names must be made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Operations, QueueOperationProgress, ::testing::ValuesIn(kOperations),
                         [](const auto& info) {
                             QString name = QString::fromUtf8(info.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

TEST(QueueOperationProgress, AShortOperationNeverAsks) {
    DrawingQueue q;
    q.SetEntries({QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a")});
    int calls = 0;
    const QueueProgress progress = [&calls](qint64, qint64) { return ++calls, true; };
    // Each asks once at its start, then only every ProgressSteps::kStride steps.
    ASSERT_TRUE(q.SortAscending(progress));
    // "b", "A", "a" sorts to "a", "A", "b" with a single progress call.
    EXPECT_EQ(q.Entries(), (QStringList{"a", "A", "b"}));
    EXPECT_EQ(calls, 1);
}

/// A tree of `folders` folders of `files` drawings each.
QString makeTree(const QTemporaryDir& dir, int folders, int files) {
    // Folders f0, f1 and so on each get files d0.dwg, d1.dwg and so on. Each file is created empty
    // by opening it for writing.
    const QString root = dir.filePath(QStringLiteral("tree"));
    for (int f = 0; f < folders; ++f) {
        const QString folder = QStringLiteral("%1/f%2").arg(root).arg(f);
        QDir().mkpath(folder);
        for (int i = 0; i < files; ++i)
            QFile(QStringLiteral("%1/d%2.dwg").arg(folder).arg(i)).open(QIODevice::WriteOnly);
    }
    return root;
}

TEST(AddTreeProgress, StoppedAtAnyPointTakesBackEveryEntryItAdded) {
    QTemporaryDir dir;
    // 6 folders of 2000 files gives 12000 drawings. Together with the 2 queued entries that makes
    // 12002 rows.
    const QString root = makeTree(dir, 6, 2000);
    const QStringList queued{QStringLiteral("/already/one.dwg"), QStringLiteral("/already/two.dwg")};

    DrawingQueue full;
    full.SetEntries(queued);
    int calls = 0;
    // The {} is an empty set of walk callbacks. Progress is reported with a total of 0 because a
    // walk knows no total.
    const qint64 added = AddFilesRecursive(root, QStringLiteral("*.dwg"), full, {},
                                           [&calls](qint64 done, qint64 total) {
                                               EXPECT_EQ(total, 0) << "a walk knows no total";
                                               EXPECT_GE(done, 0);
                                               return ++calls, true;
                                           });
    EXPECT_EQ(added, 12000);
    EXPECT_EQ(full.Count(), 12002);
    ASSERT_GT(calls, 1);

    DrawingQueue plain;
    plain.SetEntries(queued);
    EXPECT_EQ(AddFilesRecursive(root, QStringLiteral("*.dwg"), plain), 12000);
    // The run with progress adds the same entries, in the same order, as a run without it.
    EXPECT_EQ(plain.Entries(), full.Entries());

    // Every progress call in turn becomes the stop point, not a random sample.
    for (int stopAt = 1; stopAt <= calls; ++stopAt) {
        SCOPED_TRACE(stopAt);
        DrawingQueue q;
        q.SetEntries(queued);
        int seen = 0;
        int rowsAtStop = -1;
        const qint64 result = AddFilesRecursive(root, QStringLiteral("*.dwg"), q, {}, [&](qint64, qint64) {
            if (++seen < stopAt)
                return true;
            // rowsAtStop records how many rows the queue had at the moment of the stop. Comparing
            // it with the final entries shows that rows were added during the walk and then taken
            // back.
            rowsAtStop = q.Count();
            return false;
        });
        // A stopped walk returns kWalkStopped instead of a count, and the queue ends with only the
        // two entries it started with.
        EXPECT_EQ(result, kWalkStopped);
        EXPECT_EQ(q.Entries(), queued);
        if (stopAt > 1)
            EXPECT_GT(rowsAtStop, queued.size()) << "entries should arrive while the walk goes on";
    }
}

} // namespace
