// Settings store benchmarks: a whole save of the settings, and reading stores of many keys.
//
//   store_bench                                   every benchmark
//   store_bench --benchmark_filter=SaveSettings   the save, one write against one write per key
//   store_bench --benchmark_filter=ReadStore      reading 4,000, 40,000 and 480,000 keys
#include "settings/SettingsIO.h"
#include "settings/StoredValue.h"
#include "platform/IniSettingsStore.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;

namespace {

class SilentBoxes final : public IMessageBoxes {
  public:
    MsgAnswer show(const MessageBoxRequest&) override { return MsgAnswer::Ok; }
};

Settings variant(int n) {
    Settings settings = Settings::defaults(HostDefaults{});
    settings.setText(Key::Initialize, QStringLiteral("SDI 1\r\nZOOM E %1").arg(n));
    settings.setText(Key::NamePrefix, QStringLiteral("P%1-").arg(n));
    return settings;
}

struct SaveFixture {
    QTemporaryDir config;
    QTemporaryDir program;
    AppEnvironment env;
    SaveFixture() {
        QDir(program.path()).mkdir(QStringLiteral("DATA"));
        env.programDir = program.path();
        env.userName = QStringLiteral("drafter");
    }
};

// What a save costs now: every key in one replace of the store, then the three working-state
// files, all under the store's lock.
void BM_SaveSettings_OneWrite(benchmark::State& state) {
    SaveFixture f;
    IniSettingsStore store(f.config.path(), IniSettingsStore::kApplication);
    SilentBoxes boxes;
    const Settings settings[] = {variant(0), variant(1)};
    WorkingState working;
    working.queue = {QStringLiteral("/d/A-101.dwg"), QStringLiteral("/d/A-102.dwg")};
    int n = 0;
    for (auto _ : state) {
        const SaveOutcome out = saveSettings(store, boxes, f.env, settings[n++ % 2], working);
        benchmark::DoNotOptimize(out.completed);
    }
    state.counters["store_writes_per_save"] = 1;
    state.counters["file_replaces_per_save"] = 1 + 3;
}

// What a save cost before: one replace of the whole store per key, then the same three files.
void BM_SaveSettings_KeyByKey(benchmark::State& state) {
    SaveFixture f;
    IniSettingsStore store(f.config.path(), IniSettingsStore::kApplication);
    const Settings settings[] = {variant(0), variant(1)};
    WorkingState working;
    working.queue = {QStringLiteral("/d/A-101.dwg"), QStringLiteral("/d/A-102.dwg")};
    int n = 0;
    for (auto _ : state) {
        const Settings& s = settings[n++ % 2];
        for (const Key key : kSaveOrder)
            writeStored(store, key, s.storeText(key));
        benchmark::DoNotOptimize(writeWorkingState(WorkingStateFiles::of(f.env), working).ok());
    }
    state.counters["store_writes_per_save"] = double(kSaveOrder.size());
    state.counters["file_replaces_per_save"] = double(kSaveOrder.size()) + 3;
}

// A store of n keys in one section, as a program that keeps many tags would leave it; read
// whole by the first lookup of a fresh store object.
void BM_ReadStore(benchmark::State& state) {
    const int keys = int(state.range(0));
    QTemporaryDir config;
    QByteArray bytes = "[UserTags]\n";
    bytes.reserve(keys * 32);
    for (int i = 0; i < keys; ++i)
        bytes += "TAG" + QByteArray::number(i) + "=C:\\drawings\\value " + QByteArray::number(i) + '\n';
    QFile file(config.filePath(QStringLiteral("KestrunePowerTool.ini")));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    const QString last = QStringLiteral("TAG%1").arg(keys - 1);
    for (auto _ : state) {
        const IniSettingsStore store(config.path(), IniSettingsStore::kApplication);
        benchmark::DoNotOptimize(store.read(QStringLiteral("UserTags"), last, QString()));
    }
    state.counters["keys"] = keys;
    state.counters["file_MB"] = double(bytes.size()) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_SaveSettings_OneWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveSettings_KeyByKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadStore)->Arg(4000)->Arg(40000)->Arg(480000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
