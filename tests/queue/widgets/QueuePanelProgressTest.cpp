// Queue operations in the window on a long queue: the progress dialog past the threshold and
// not before it, Cancel that leaves the queue whole, and the same entries either way.
#include "queue/widgets/QueuePanel.h"

#include "queue/DrawingQueue.h"
#include "queue/QueueChecks.h"
#include "queue/widgets/SelectorPanel.h"
#include "queue/widgets/SelectorQueueLink.h"
#include "settings/WorkingState.h"
#include "support/DesktopDoubles.h"
#include "support/FakeClipboard.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/MemorySettingsStore.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QItemSelection>
#include <QPointer>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTimer>

using namespace kestrune;
using namespace kestrune::test;
using namespace std::chrono_literals;

namespace {

/// Each look at the clock is `step` later than the one before: a long operation looks often
/// and so passes any threshold, a short one does not.
class SteppingClock final : public IClock {
  public:
    // stepMs is added on every call to now(), so the time it reports grows with the number of
    // calls, not with real time.
    explicit SteppingClock(qint64 stepMs) : m_step(stepMs) {}
    // m_at is mutable so that the const now() can advance it; each call returns the already
    // advanced value.
    QDateTime now() const override { return m_at = m_at.addMSecs(m_step); }

  private:
    qint64 m_step;
    mutable QDateTime m_at{QDate(2026, 1, 2), QTime(3, 4, 5)};
};

// Builds paths with repeats for sorting, case changes and duplicate removal to work on. k = (i *
// 7919) mod (3n/4); for n = 20000 that modulus is 15000, so entries i and i + 15000 share a k.
// Because 15000 is a multiple of 3, they also share a case, which gives 5000 exact duplicates.
// Rows where i % 3 is 0 use the upper-case form and the rest the lower-case form.
QStringList longQueue(int n = 20000) {
    QStringList list;
    for (int i = 0; i < n; ++i) {
        const int k = (i * 7919) % (n * 3 / 4);
        list.append(i % 3 ? QStringLiteral("/srv/P%1/a-%2.dwg").arg(k % 40).arg(k)
                          : QStringLiteral("/SRV/p%1/A-%2.DWG").arg(k % 40).arg(k));
    }
    return list;
}

// Pairs the panel's version of an operation with the bare-queue version, so a test can compare the
// two results.
struct WindowOperation {
    const char* name;
    std::function<void(QueuePanel&)> run;
    /// The same operation on a plain queue, with no progress at all.
    std::function<void(DrawingQueue&)> plain;
};

void PrintTo(const WindowOperation& op, std::ostream* os) {
    *os << op.name;
}

/// A scattered selection, made in one step.
void selectEveryThird(DrawingQueue& q) {
    // Rows 0, 3, 6 and so on, each added as a one-row range before the single select call.
    QItemSelection every;
    for (int i = 0; i < q.Count(); i += 3)
        every.select(q.index(i), q.index(i));
    q.selectionModel()->select(every, QItemSelectionModel::Select);
}

// Every QueuePanelProgress test runs once per row. The plain remove-duplicates side uses its own
// FakeMessageBoxes, so its report never reaches the fixture's boxes.
const WindowOperation kOperations[] = {
    {"sort ascending", [](QueuePanel& p) { p.sortAscending(); }, [](DrawingQueue& q) { q.SortAscending(); }},
    {"sort descending", [](QueuePanel& p) { p.sortDescending(); }, [](DrawingQueue& q) { q.SortDescending(); }},
    {"reverse", [](QueuePanel& p) { p.reverse(); }, [](DrawingQueue& q) { q.Reverse(); }},
    {"upper case", [](QueuePanel& p) { p.toUpper(); }, [](DrawingQueue& q) { q.ToUpper(); }},
    {"lower case", [](QueuePanel& p) { p.toLower(); }, [](DrawingQueue& q) { q.ToLower(); }},
    {"remove duplicates", [](QueuePanel& p) { p.removeDuplicates(); },
     [](DrawingQueue& q) {
         FakeMessageBoxes boxes;
         RemoveDuplicateEntries(q, boxes);
     }},
    {"remove selected",
     [](QueuePanel& p) {
         selectEveryThird(p.model());
         p.removeSelected();
     },
     [](DrawingQueue& q) {
         selectEveryThird(q);
         q.RemoveSelected();
     }},
};

class QueuePanelProgress : public ::testing::TestWithParam<WindowOperation> {
  protected:
    // services is built from members declared above it, and C++ initializes members in declaration
    // order, so they already exist when it is built.
    QueuePanelProgress() : services{store, boxes, clock, prog.env(), user, starter, clipboard} {}

    // The panel works on the fixture's queue; it is declared after queue and so is destroyed
    // before it.
    void SetUp() override {
        host.resize(800, 580);
        selector = std::make_unique<SelectorPanel>(services, &host);
        panel = std::make_unique<QueuePanel>(services, queue, &host);
        linkSelectorToQueue(*selector, *panel);
        host.show();
    }

    // Writes the entries with writeQueueFile and reads the file back, so a cancelled run can be
    // compared by the bytes it would save, not only by its entries.
    QByteArray savedBytes(const QStringList& entries) {
        const QString file = prog.path() + QStringLiteral("/DATA/saved-list.tmp");
        EXPECT_TRUE(writeQueueFile(file, entries).ok());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    TempProgramDir prog;
    MemorySettingsStore store;
    FakeMessageBoxes boxes;
    // Each call to now() is 100 ms after the last.
    SteppingClock clock{100};
    FakeProgramStarter starter;
    FakeClipboard clipboard;
    FakeUserInfo user{QStringLiteral("drafter"), QStringLiteral("CADPC")};
    AppServices services;
    DrawingQueue queue;
    QWidget host;
    std::unique_ptr<SelectorPanel> selector;
    std::unique_ptr<QueuePanel> panel;
};

// Three entries finish before the clock passes the threshold, so no dialog appears. The long queue
// reads the clock often enough to pass it, so exactly one dialog appears.
TEST_P(QueuePanelProgress, ShowsProgressForALongQueueAndNotForAShortOne) {
    QSignalSpy shown(panel.get(), &QueuePanel::progressShown);
    queue.SetEntries({QStringLiteral("/b.dwg"), QStringLiteral("/A.dwg"), QStringLiteral("/a.dwg")});
    GetParam().run(*panel);
    EXPECT_TRUE(shown.isEmpty());

    queue.SetEntries(longQueue());
    GetParam().run(*panel);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_FALSE(panel->working());
    EXPECT_TRUE(host.findChildren<QProgressDialog*>().isEmpty()) << "the dialog stays after the operation";
}

// The plain queue supplies the expected result. A zero threshold forces the dialog, and the panel
// must still emit exactly one queueChanged and end with the same entries.
TEST_P(QueuePanelProgress, GivesTheSameEntriesAsWithoutProgress) {
    const QStringList entries = longQueue();
    DrawingQueue plain;
    plain.SetEntries(entries);
    GetParam().plain(plain);

    panel->setProgressThreshold(0ms);
    QSignalSpy shown(panel.get(), &QueuePanel::progressShown);
    QSignalSpy changed(panel.get(), &QueuePanel::queueChanged);
    queue.SetEntries(entries);
    GetParam().run(*panel);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(queue.Entries(), plain.Entries());
}

TEST_P(QueuePanelProgress, CancelAtAnyPointLeavesTheQueueWhole) {
    const QStringList entries = longQueue();
    DrawingQueue plain;
    plain.SetEntries(entries);
    GetParam().plain(plain);
    const QByteArray bytesBefore = savedBytes(entries);

    panel->setProgressThreshold(0ms);
    int cancelled = 0;
    // Cancel after a random number of the dialog's turns of the event loop (0: at once).
    for (int round = 0; round < 5; ++round) {
        // Round 0 cancels on the first tick; the other rounds wait 1 to 39 ticks, because bounded
        // excludes its upper limit.
        const int turns = round == 0 ? 0 : int(QRandomGenerator::global()->bounded(1, 40));
        SCOPED_TRACE(turns);
        queue.SetEntries(entries);
        boxes.clear();
        QTimer ticker;
        int ticks = 0;
        // Each dialog the panel shows gets a zero-interval timer that cancels it on tick number
        // turns. The timeout connection's context is the dialog, so the connection ends when the
        // dialog is destroyed.
        QMetaObject::Connection connection =
            QObject::connect(panel.get(), &QueuePanel::progressShown, [&](QProgressDialog* dialog) {
                QObject::connect(&ticker, &QTimer::timeout, dialog, [&ticks, turns, dialog] {
                    if (ticks++ == turns)
                        dialog->cancel();
                });
                ticker.start(0);
            });
        QSignalSpy changed(panel.get(), &QueuePanel::queueChanged);
        GetParam().run(*panel);
        // Without this, the next round would also run this round's handler.
        QObject::disconnect(connection);
        // No queueChanged means the Cancel took effect. Otherwise it came too late, and the result
        // must equal the plain run.
        if (changed.isEmpty()) {
            ++cancelled;
            EXPECT_EQ(queue.Entries(), entries);
            EXPECT_EQ(savedBytes(queue.Entries()), bytesBefore);
            EXPECT_TRUE(boxes.shown().isEmpty()) << "a cancelled operation reports nothing";
        } else {
            EXPECT_EQ(queue.Entries(), plain.Entries()) << "ran to the end after a late Cancel";
        }
        EXPECT_FALSE(panel->working());
    }
    // The test relies on round 0, which cancels on the first tick, to produce at least one
    // cancelled run.
    EXPECT_GE(cancelled, 1);
}

// Turns "sort ascending" into sort_ascending, because gtest names may not contain spaces.
INSTANTIATE_TEST_SUITE_P(Operations, QueuePanelProgress, ::testing::ValuesIn(kOperations),
                         [](const auto& info) {
                             QString name = QString::fromUtf8(info.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

class AddTreeProgress : public QueuePanelProgress {};

TEST_F(AddTreeProgress, CancelTakesBackTheWalksEntriesAndReportsNothing) {
    QTemporaryDir tree;
    // Four folders of 2500 files give 10000 drawings, so the walk passes the default threshold
    // without lowering it.
    for (int f = 0; f < 4; ++f) {
        QDir(tree.path()).mkpath(QStringLiteral("f%1").arg(f));
        for (int i = 0; i < 2500; ++i)
            QFile(QStringLiteral("%1/f%2/d%3.dwg").arg(tree.path()).arg(f).arg(i)).open(QIODevice::WriteOnly);
    }
    selector->setPattern("*.dwg");
    ASSERT_TRUE(selector->setCurrentDirectory(tree.path()));
    const QStringList queued{QStringLiteral("/already/there.dwg")};
    queue.SetEntries(queued);
    QSignalSpy shown(panel.get(), &QueuePanel::progressShown);
    QObject::connect(panel.get(), &QueuePanel::progressShown, [](QProgressDialog* dialog) {
        // The first folder's entries arrive before the Cancel is seen.
        QTimer::singleShot(0, dialog, [dialog] { dialog->cancel(); });
    });
    panel->addAllRecursive();
    EXPECT_EQ(shown.size(), 1);
    // Only the entry queued before the walk remains; drawings added before the Cancel took effect
    // are taken back.
    EXPECT_EQ(queue.Entries(), queued);
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Past the threshold without Cancel: every drawing, and the count.
    QObject::disconnect(panel.get(), &QueuePanel::progressShown, nullptr, nullptr);
    panel->addAllRecursive();
    // 10000 drawings from the walk plus the one queued before it.
    EXPECT_EQ(queue.Count(), 10001);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "10000 Files Added to Queue.");
}

} // namespace

namespace {

class DoneBoxAfterProgress : public QueuePanelProgress {};

// The "Done" box of a long dedupe comes once its progress dialog has gone, not beside it.
TEST_F(DoneBoxAfterProgress, TheDoneBoxOfRemoveDuplicatesComesAfterTheProgressDialog) {
    queue.SetEntries(longQueue());
    panel->setProgressThreshold(0ms);
    QPointer<QProgressDialog> progress;
    bool sawDialog = false;
    QObject::connect(panel.get(), &QueuePanel::progressShown, [&](QProgressDialog* d) {
        progress = d;
        sawDialog = true;
    });
    bool dialogUpWhenShown = true;
    // Records, at the moment the box appears, whether the progress dialog is still visible; the
    // QPointer is null if the dialog has been deleted by then.
    boxes.onShow = [&](const MessageBoxRequest&) { dialogUpWhenShown = progress && progress->isVisible(); };
    panel->removeDuplicates();
    ASSERT_TRUE(sawDialog);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_FALSE(dialogUpWhenShown);
}

} // namespace
