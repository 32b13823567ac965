// Start-up of the main window with an empty and with a long restored queue: the start-up
// sequence (settings, working state, controls) up to the first shown and laid-out window.
// Each case also starts the bare window of bench/baseline/bare_main_window.cpp in the same
// process on the same queue file, and prints
//   ratio    the program's start-up / the bare window's
//   peak_MB  the process's peak resident memory so far (the cases run from short to long)

#include "settings/AppServices.h"
#include "app/frmMain.h"
#include "app/MainController.h"
#include "platform/IniSettingsStore.h"
#include "support/BenchDesktop.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QStringListModel>
#include <QTemporaryDir>
#include <sys/resource.h>

using namespace kestrune;

namespace {

class SilentBoxes final : public IMessageBoxes {
  public:
    MsgAnswer show(const MessageBoxRequest&) override { return MsgAnswer::Ok; }
};

/// The bare window's start-up as bare_main_window does it; milliseconds.
double bareStartUp(const QString& listFile) {
    QElapsedTimer clock;
    clock.start();
    QStringList lines;
    QFile file(listFile);
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd())
            lines.append(QString::fromUtf8(file.readLine()).trimmed());
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Qt main window"));
    for (const char* menu : {"&File", "&Edit", "&Queue", "&Script", "&Tools", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("&Item"));
    QStringListModel model(lines);
    auto* list = new QListView(&window);
    list->setUniformItemSizes(true);
    list->setModel(&model);
    window.setCentralWidget(list);
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    return double(clock.nsecsElapsed()) / 1e6;
}

double peakMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void StartUp(benchmark::State& state) {
    const int entries = int(state.range(0));
    QTemporaryDir root;
    const QString programDir = root.path() + QStringLiteral("/Kestrune");
    QDir(root.path()).mkpath(QStringLiteral("Kestrune/DATA"));
    QDir(root.path()).mkpath(QStringLiteral("Kestrune/SCRIPTS"));
    {
        QFile list(programDir + QStringLiteral("/DATA/bench-list.tmp"));
        list.open(QIODevice::WriteOnly);
        for (int i = 0; i < entries; ++i)
            list.write(QStringLiteral("/srv/drawings/project-%1/A-%2.dwg\r\n").arg(i / 500).arg(i).toUtf8());
    }
    SilentBoxes boxes;
    IniSettingsStore store(root.path() + QStringLiteral("/config"), IniSettingsStore::kApplication);
    SystemClock clock;
    AppEnvironment env{programDir, QStringLiteral("bench"), hostPathStyle(), HostDefaults::detect()};
    env.host.source = root.path();
    // No tip of the day and no preview window: only the main window's own start-up is timed.
    store.write(QStringLiteral("Startup"), QStringLiteral("TipsShow"), QStringLiteral("0"));
    bench::BenchDesktop desktop;
    AppServices services{store, boxes, clock, env, desktop.user, desktop.starter, desktop.clipboard};

    double ours = 0;
    double bare = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto owner = std::make_unique<MainController>(services);
        owner->start();
        QApplication::processEvents();
        benchmark::DoNotOptimize(owner->mainWindow());
        ours += double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        owner.reset(); // destroyed without closing: nothing is saved
        QApplication::processEvents();
        bare += bareStartUp(programDir + QStringLiteral("/DATA/bench-list.tmp"));
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["queue"] = entries;
    state.counters["ratio"] = ours / bare;
    state.counters["peak_MB"] = peakMB();
}
BENCHMARK(StartUp)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
