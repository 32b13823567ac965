// The window's queue operations on 1,000,000 entries (and "+" over 100,000 drawings), each
// through the queue panel as the menu runs it (progress dialog past 200 ms) against the same
// core operation with no progress, as kestrune-cli runs it:
//   ratio       window time / core time
//   max_gap_ms  the longest the window went without handling its events
//   peak_MB     the process's peak resident memory so far (the cases run in this order)
#include "queue/DrawingQueue.h"
#include "queue/QueueChecks.h"
#include "queue/QueueWalk.h"
#include "queue/widgets/QueuePanel.h"
#include "queue/widgets/SelectorPanel.h"
#include "queue/widgets/SelectorQueueLink.h"
#include "support/BenchDesktop.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelection>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/resource.h>

using namespace kestrune;

namespace {

// Every read returns the caller's default and every write reports success, so each case starts
// from default settings and nothing saved carries over.
class NullStore final : public ISettingsStore {
  public:
    QString read(const QString&, const QString&, const QString& d) const override { return d; }
    bool contains(const QString&, const QString&) const override { return false; }
    bool write(const QString&, const QString&, const QString&) override { return true; }
    bool writeMany(const QList<SettingValue>&) override { return true; }
    bool deleteSection(const QString&) override { return true; }
    bool deleteSections(const QStringList&) override { return true; }
    QString lastError() const override { return {}; }
};

// Also answers Ok to anything the panel operations ask while they run.
class OkBoxes final : public IMessageBoxes {
  public:
    MsgAnswer show(const MessageBoxRequest&) override { return MsgAnswer::Ok; }
};

double peakMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, so 512,000 becomes 500 MB.
    return double(usage.ru_maxrss) / 1024.0;
}

QStringList million() {
    QStringList list;
    list.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) {
        // 7,919 shares no factor with 800,000, so i maps one to one onto k within each block of
        // 800,000, and i from 800,000 up repeats the k of i - 800,000: 200,000 repeats; the 64-bit
        // product avoids overflow, since 999,999 × 7,919 exceeds int. i = 1 gives k = 7,919 in
        // project-15.
        const int k = int((qint64(i) * 7919) % 800000); // a fifth come twice
        list.append(i % 4 ? QStringLiteral("/srv/drawings/project-%1/A-%2.dwg").arg(k / 500).arg(k)
                          : QStringLiteral("/SRV/Drawings/Project-%1/a-%2.DWG").arg(k / 500).arg(k));
    }
    return list;
}

struct World {
    NullStore store;
    OkBoxes boxes;
    SystemClock clock;
    bench::BenchDesktop desktop;
    AppServices services{
        store, boxes, clock, AppEnvironment{}, desktop.user, desktop.starter, desktop.clipboard};
    QTemporaryDir tree; // 100 folders of 1,000 drawings
    // Built once with the World and copied into the queue by fill before each timed call.
    QStringList entries = million();
    DrawingQueue queue;
    QWidget host;
    std::unique_ptr<SelectorPanel> selector;
    std::unique_ptr<QueuePanel> panel;

    World() {
        host.resize(800, 600);
        selector = std::make_unique<SelectorPanel>(services, &host);
        panel = std::make_unique<QueuePanel>(services, queue, &host);
        linkSelectorToQueue(*selector, *panel);
        selector->setPattern(QStringLiteral("*.dwg"));
        host.show();
        QCoreApplication::processEvents();
    }

    // The first call creates 100,000 empty files; later calls return as soon as P0 exists, and
    // each temporary QFile closes on destruction.
    void makeTree() {
        if (QDir(tree.path() + QStringLiteral("/P0")).exists())
            return;
        for (int d = 0; d < 100; ++d) {
            const QString sub = tree.path() + QStringLiteral("/P%1").arg(d);
            QDir().mkpath(sub);
            for (int i = 0; i < 1000; ++i)
                QFile(sub + QStringLiteral("/A%1.dwg").arg(i)).open(QIODevice::WriteOnly);
        }
    }
};

World& world() {
    static World* w = new World; // kept: the panels' timers must not outlive the application
    return *w;
}

/// Milliseconds `run` takes, and the longest stretch without events while it ran.
std::pair<double, double> timed(const std::function<void()>& run) {
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 gap = 0;
    // Ticks fire only while run spins the event loop, itself or in a dialog: a run of 900 ms that
    // yields at 300 and 350 ms has gaps 300, 50 and 550, so 550.
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        gap = std::max(gap, now - last);
        last = now;
    });
    tick.start();
    clock.start();
    run();
    const qint64 total = clock.nsecsElapsed();
    gap = std::max(gap, total - last);
    return {double(total) / 1e6, double(gap) / 1e6};
}

// window goes through the panel and core through the queue directly; prepare runs untimed before
// each, so both start from the same state.
struct Case {
    std::function<void(World&)> prepare; // untimed: the entries (and a selection) in place
    std::function<void(World&)> window;
    std::function<void(World&)> core;
};

// Only the window half is inside the framework's timed region; ratio uses timed's own clock on
// both sides, so the framework's pauses do not enter it.
void runCase(benchmark::State& state, const Case& c) {
    World& w = world();
    double windowMs = 0, coreMs = 0, worstGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.prepare(w);
        // Drains the layout and paint work that prepare causes, so it is not charged to the timed
        // call.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        const auto [ms, gap] = timed([&] {
            c.window(w);
            QCoreApplication::processEvents();
        });
        state.PauseTiming();
        windowMs += ms;
        worstGap = std::max(worstGap, gap);
        // Run again because the window call changed the queue, so the core call gets the same
        // input.
        c.prepare(w);
        QCoreApplication::processEvents();
        coreMs += timed([&] { c.core(w); }).first;
        state.ResumeTiming();
    }
    state.counters["ratio"] = windowMs / coreMs;
    state.counters["max_gap_ms"] = worstGap;
    state.counters["peak_MB"] = peakMB();
}

void fill(World& w) {
    w.queue.SetEntries(w.entries);
}

void BM_Million(benchmark::State& state, Case c) {
    runCase(state, c);
}

// Iterations(1) runs each case once; windowMs and coreMs are then single runs.
BENCHMARK_CAPTURE(BM_Million, sort, Case{fill, [](World& w) { w.panel->sortAscending(); },
                                         [](World& w) { w.queue.SortAscending(); }})
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Million, reverse, Case{fill, [](World& w) { w.panel->reverse(); },
                                            [](World& w) { w.queue.Reverse(); }})
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Million, upper, Case{fill, [](World& w) { w.panel->toUpper(); },
                                          [](World& w) { w.queue.ToUpper(); }})
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Million, dedupe, Case{fill, [](World& w) { w.panel->removeDuplicates(); },
                                           [](World& w) {
                                               // The core path takes its own boxes, answering Ok as
                                               // the panel's do.
                                               OkBoxes boxes;
                                               RemoveDuplicateEntries(w.queue, boxes);
                                           }})
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Million, remove_every_third,
                  Case{[](World& w) {
                           fill(w);
                           QItemSelection every;
                           // Rows 0, 3, 6 and on: 333,334 of 1,000,000, put into one selection and
                           // applied in a single select call.
                           for (int i = 0; i < w.queue.Count(); i += 3)
                               every.select(w.queue.index(i), w.queue.index(i));
                           w.queue.selectionModel()->select(every, QItemSelectionModel::Select);
                       },
                       [](World& w) { w.panel->removeSelected(); }, [](World& w) { w.queue.RemoveSelected(); }})
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Million, add_tree_100k,
                  Case{[](World& w) {
                           w.makeTree();
                           w.selector->setCurrentDirectory(w.tree.path());
                           w.queue.Clear();
                       },
                       [](World& w) { w.panel->addAllRecursive(); },
                       [](World& w) {
                           // The core walk gathers every path first and appends them in one
                           // AppendMany call.
                           QStringList found;
                           AddFilesRecursive(w.tree.path(), QStringLiteral("*.dwg"), found);
                           w.queue.AppendMany(found);
                       }})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
