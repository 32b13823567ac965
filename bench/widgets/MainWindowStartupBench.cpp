// Start-up of the main window with an empty and with a long restored queue: the start-up
// sequence (settings, working state, controls) up to the first shown and laid-out window.

#include "settings/AppServices.h"
#include "app/frmMain.h"
#include "app/MainController.h"
#include "platform/IniSettingsStore.h"
#include "support/BenchDesktop.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;

namespace {

class SilentBoxes final : public IMessageBoxes {
  public:
    MsgAnswer show(const MessageBoxRequest&) override { return MsgAnswer::Ok; }
};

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

    for (auto _ : state) {
        auto owner = std::make_unique<MainController>(services);
        owner->start();
        QApplication::processEvents();
        benchmark::DoNotOptimize(owner->mainWindow());
        state.PauseTiming();
        owner.reset(); // destroyed without closing: nothing is saved
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["queue"] = entries;
}
BENCHMARK(StartUp)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
