// Main-window panel benchmarks on the offscreen platform:
//   - "Add All" with 10,000 drawings in the selector's folder (list the folder, add them all);
//   - a queue view of 100,000 entries: restoring them into the list and painting it, and
//     scrolling to the end and painting;
//   - the "+" walk over 10,000 drawings in 100 folders, with the longest time the window
//     went without handling its events (max_gap_ms).
#include "queue/DrawingQueue.h"
#include "queue/widgets/QueuePanel.h"
#include "queue/widgets/SelectorQueueLink.h"
#include "queue/widgets/SelectorPanel.h"
#include "support/BenchDesktop.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

using namespace kestrune;

namespace {

// Every read hands back the caller's default and every write reports success without keeping
// anything, so the panels start from their default settings on each run and nothing they save
// carries over into a later benchmark.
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

// Any message box a panel raises is answered Ok at once, so no benchmark waits on a modal dialog.
class OkBoxes final : public IMessageBoxes {
  public:
    MsgAnswer show(const MessageBoxRequest&) override { return MsgAnswer::Ok; }
};

class NowClock final : public IClock {
  public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// Creates or truncates the file and writes a short fixed header; a file that cannot be opened is
// skipped without notice, which only shows as lower counts in the reported counters.
void touch(const QString& path) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("AC1015");
}

// Members are built in declaration order, so services is built after the store, boxes, clock and
// desktop it refers to; the panels are made in the constructor body, after the folders they will
// list exist.
struct World {
    NullStore store;
    OkBoxes boxes;
    NowClock clock;
    bench::BenchDesktop desktop;
    AppServices services{
        store, boxes, clock, AppEnvironment{}, desktop.user, desktop.starter, desktop.clipboard};
    QTemporaryDir flat; // 10,000 drawings and 1,000 other files in one folder
    QTemporaryDir tree; // 100 folders of 100 drawings
    DrawingQueue queue;
    QWidget host;
    std::unique_ptr<SelectorPanel> selector;
    std::unique_ptr<QueuePanel> panel;

    World() {
        for (int i = 0; i < 10000; ++i)
            touch(flat.path() + QStringLiteral("/SHEET-%1.DWG").arg(i, 5, 10, QChar(u'0')));
        for (int i = 0; i < 1000; ++i)
            touch(flat.path() + QStringLiteral("/SHEET-%1.BAK").arg(i, 5, 10, QChar(u'0')));
        for (int d = 0; d < 100; ++d) {
            const QString sub = tree.path() + QStringLiteral("/P%1").arg(d);
            QDir().mkpath(sub);
            for (int i = 0; i < 100; ++i)
                touch(sub + QStringLiteral("/A%1.dwg").arg(i));
        }
        // A fixed size before show keeps the viewport, and so the number of rows painted, the same
        // on every run.
        host.resize(800, 600);
        selector = std::make_unique<SelectorPanel>(services, &host);
        panel = std::make_unique<QueuePanel>(services, queue, &host);
        linkSelectorToQueue(*selector, *panel);
        selector->setPattern(QStringLiteral("*.dwg"));
        host.show();
        // Lets the show and first layout finish, so no benchmark times them.
        QCoreApplication::processEvents();
    }
};

// The first call builds all 21,000 files; each benchmark calls this before its loop, where the
// framework does not time, and every benchmark in this file shares the one instance.
World& world() {
    // Kept to the end of the process: the panels' timers must not outlive the application.
    static World* w = new World;
    return *w;
}

// i = 123 gives /srv/projects/P26/SHEETS/A000123-PLAN.DWG, since 123 % 97 = 26; the first arg
// fills %1 and the second %2.
QStringList entries(int n) {
    QStringList list;
    list.reserve(n);
    for (int i = 0; i < n; ++i)
        list.append(
            QStringLiteral("/srv/projects/P%1/SHEETS/A%2-PLAN.DWG").arg(i % 97).arg(i, 6, 10, QChar(u'0')));
    return list;
}

void BM_SelectorListsFolderOf10k(benchmark::State& state) {
    World& w = world();
    // The folder is set once; each iteration lists it again, and the size goes through
    // DoNotOptimize so the listing cannot be dropped.
    w.selector->setCurrentDirectory(w.flat.path());
    for (auto _ : state) {
        w.selector->refreshFileView();
        benchmark::DoNotOptimize(w.selector->filesInView().size());
    }
    state.counters["files"] = double(w.selector->filesInView().size());
}
BENCHMARK(BM_SelectorListsFolderOf10k)->Unit(benchmark::kMillisecond);

void BM_AddAll10k(benchmark::State& state) {
    World& w = world();
    w.selector->setCurrentDirectory(w.flat.path());
    for (auto _ : state) {
        // Clearing and draining events while paused makes every iteration start from an empty
        // queue, so only the add, layout and paint are timed.
        state.PauseTiming();
        w.queue.Clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        // The add goes through the connection made by linkSelectorToQueue.
        emit w.panel->addFilesRequested(false);
        QCoreApplication::processEvents(); // the view lays out and paints the new rows
        // repaint paints at once, so the paint cost lands inside the timed region instead of in a
        // later event-loop pass.
        w.panel->list()->viewport()->repaint();
    }
    state.counters["entries"] = double(w.queue.Count());
}
BENCHMARK(BM_AddAll10k)->Unit(benchmark::kMillisecond);

void BM_QueueView100kRestoreAndPaint(benchmark::State& state) {
    World& w = world();
    // Built once outside the loop so its 100,000 string formats are not timed; each SetEntries
    // replaces the whole content, so the queue does not grow across iterations.
    const QStringList list = entries(100000);
    for (auto _ : state) {
        w.queue.SetEntries(list);
        w.panel->refreshQueueControls();
        QCoreApplication::processEvents();
        w.panel->list()->viewport()->repaint();
    }
    state.counters["entries"] = double(w.queue.Count());
}
BENCHMARK(BM_QueueView100kRestoreAndPaint)->Unit(benchmark::kMillisecond);

void BM_QueueView100kScrollToEndAndPaint(benchmark::State& state) {
    World& w = world();
    w.queue.SetEntries(entries(100000));
    QCoreApplication::processEvents();
    QScrollBar* bar = w.panel->list()->verticalScrollBar();
    bool end = false;
    for (auto _ : state) {
        // Alternating between bottom and top makes every iteration move the view; setting the
        // value it already has would paint nothing new.
        end = !end;
        bar->setValue(end ? bar->maximum() : 0);
        w.panel->list()->viewport()->repaint();
    }
}
BENCHMARK(BM_QueueView100kScrollToEndAndPaint)->Unit(benchmark::kMillisecond);

// The 1 ms timer can only fire while the event loop runs, so the largest distance between ticks is
// the longest time events went unhandled; if no tick fires, the gap is the whole add.
void BM_RecursiveAdd10kMaxEventGap(benchmark::State& state) {
    World& w = world();
    w.selector->setCurrentDirectory(w.tree.path());
    double worstGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.queue.Clear();
        QElapsedTimer clock;
        // last starts at 0 to match clock.start, so the first tick measures from the start of the
        // add.
        qint64 last = 0;
        qint64 gap = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            gap = std::max(gap, now - last);
            last = now;
        });
        tick.start();
        state.ResumeTiming();
        clock.start();
        w.panel->addAllRecursive();
        // Counts the stretch from the last tick to the end of the add too.
        gap = std::max(gap, clock.nsecsElapsed() - last);
        state.PauseTiming();
        // Kept in milliseconds over all iterations: 250,000,000 ns becomes 250 ms.
        worstGap = std::max(worstGap, double(gap) / 1e6);
        state.ResumeTiming();
    }
    state.counters["entries"] = double(w.queue.Count());
    state.counters["max_gap_ms"] = worstGap;
}
BENCHMARK(BM_RecursiveAdd10kMaxEventGap)->Unit(benchmark::kMillisecond);

} // namespace
