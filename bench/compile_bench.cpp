// The batch script compile on long queues, next to a plain buffered write of the same bytes.
//
// Run a Release build: build-*/bin/compile_bench --benchmark_min_time=1
// "per_drawing" is the time per queued drawing; compare Compile with PlainWrite of the same
// mode and length for the cost of building the text, and 10000 with 100000 for linearity.
// ReadQueue and ExpandTags are the parts of a compile before and inside Build. The whole
// process against `cat` is bench/compile_vs_cat.sh.

#include "settings/WorkingState.h"
#include "platform/TextFile.h"
#include "platform/TextLines.h"
#include "script/BatchCompile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kestrune;

namespace {

// Ten lines holding six tags, as a title-block update might.
const QString kUserScript = QStringLiteral("_AUDIT\r\n"
                                           "_Y\r\n"
                                           "(load \"$KES_PATH$LISP/TB_WIZ1.LSP\")\r\n"
                                           "TB_WIZ1\r\n"
                                           "$FILENAME$\r\n"
                                           "SHEET $SHEET$ OF 999\r\n"
                                           "$COUNTER$\r\n"
                                           "$DATE$\r\n"
                                           "$TAG1$\r\n"
                                           "ZOOM E");

class Clock final : public IClock {
  public:
    QDateTime now() const override { return m_at; }

  private:
    QDateTime m_at{QDate(2002, 3, 15), QTime(22, 22, 33)};
};

struct Setup {
    QTemporaryDir dir;
    Clock clock;
    CompileInputs inputs;
    QString scriptPath;
};

void prepare(Setup& s, SaveMode mode, int drawings) {
    s.scriptPath = s.dir.filePath(QStringLiteral("kestrune.scr"));
    CompileInputs& in = s.inputs;
    in.Drawings.reserve(drawings);
    for (int i = 0; i < drawings; ++i)
        in.Drawings.append(QStringLiteral("/srv/projects/P-%1/DWG/A-%2.dwg")
                               .arg(i / 500, 4, 10, QLatin1Char('0'))
                               .arg(i, 6, 10, QLatin1Char('0')));
    in.UserScript = kUserScript;
    in.PreBatch = QStringLiteral("SDI 1");
    in.PreUserScript = QStringLiteral("ZOOM E\r\nBLIPMODE OFF");
    in.PostUserScript = QStringLiteral("_CLOSE");
    in.PostBatch = QStringLiteral("SDI 0");
    in.Mode = mode;
    in.DebugComments = true;
    in.SaveAsType = QStringLiteral("2000");
    in.NamePrefix = QStringLiteral("NEW-");
    in.SaveAsOriginalLocation = false;
    in.DWGOutFolder = s.dir.path() + u'/';
    in.OverWriteFiles = true;
    in.FileExists = [](const QString& p) {
        return normalFileExists(p);
    }; // one stat per drawing, as in the program
    in.VersionText = QStringLiteral("6.0 Build 101");
    in.Created = s.clock.now();
    in.Style = PathStyle::Posix;
    in.Locale = QLocale(QLocale::English, QLocale::UnitedStates);
    in.Tags.Clock = &s.clock;
    in.Tags.Style = PathStyle::Posix;
    in.Tags.Locale = in.Locale;
    in.Tags.ProgramFolder = QStringLiteral("/opt/kestrune");
    in.Tags.TAG[0] = QStringLiteral("GADGETS && CO.");
    // Counters beyond 16 bits would stop a 100,000-drawing compile that uses $COUNTER$.
    in.Tags.CounterStart = -32768;
    in.Tags.CounterStep = drawings > 65536 ? 0 : 1;
}

void perDrawing(benchmark::State& state, qint64 drawings, qint64 bytes) {
    state.counters["per_drawing"] = benchmark::Counter(
        double(drawings), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["script_MB"] = double(bytes) / 1e6;
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The whole compile: build, encode, write to a temporary file, replace the script.
void BM_Compile(benchmark::State& state, SaveMode mode) {
    Setup s;
    prepare(s, mode, int(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        const CompileOutcome outcome = writeBatchScript(s.scriptPath, s.inputs);
        if (!outcome.written()) {
            state.SkipWithError("compile failed");
            return;
        }
        benchmark::DoNotOptimize(outcome.drawingsWritten);
    }
    bytes = QFileInfo(s.scriptPath).size();
    perDrawing(state, state.range(0), bytes);
}

// Building the text only, without the file.
void BM_Build(benchmark::State& state, SaveMode mode) {
    Setup s;
    prepare(s, mode, int(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray b = BuildBatchScript(s.inputs).bytes;
        bytes = b.size();
        benchmark::DoNotOptimize(b.constData());
    }
    perDrawing(state, state.range(0), bytes);
}

// The same number of bytes written with stdio's buffered writes, nothing built.
void BM_PlainWrite(benchmark::State& state, SaveMode mode) {
    Setup s;
    prepare(s, mode, int(state.range(0)));
    const QByteArray bytes = BuildBatchScript(s.inputs).bytes;
    const QByteArray path = QFile::encodeName(s.dir.filePath(QStringLiteral("plain.scr")));
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.constData(), "wb");
        constexpr qsizetype kChunk = 4096; // one script line at a time would be smaller still
        for (qsizetype at = 0; at < bytes.size(); at += kChunk)
            std::fwrite(bytes.constData() + at, 1, size_t(std::min(kChunk, bytes.size() - at)), f);
        std::fclose(f);
    }
    perDrawing(state, state.range(0), bytes.size());
}

// Stages of `kestrune-cli compile` apart from building and writing: the queue file read back
// into lines, and the tags of every drawing expanded without building the script.
void BM_ReadQueue(benchmark::State& state) {
    Setup s;
    prepare(s, SaveMode::QSave, int(state.range(0)));
    const QByteArray file = queueFileBytes(s.inputs.Drawings);
    for (auto _ : state) {
        const QStringList lines = decodeLines(file);
        benchmark::DoNotOptimize(lines.size());
    }
    perDrawing(state, state.range(0), file.size());
}

void BM_ExpandTags(benchmark::State& state) {
    Setup s;
    prepare(s, SaveMode::QSave, int(state.range(0)));
    TagContext tags = s.inputs.Tags;
    tags.Now = s.inputs.Created;
    qint64 chars = 0;
    for (auto _ : state) {
        chars = 0;
        for (qsizetype i = 0; i < s.inputs.Drawings.size(); ++i)
            chars +=
                ExpandTags(s.inputs.UserScript, s.inputs.Drawings.at(i), counterValueFor(tags, i + 1), tags)
                    .text.size();
        benchmark::DoNotOptimize(chars);
    }
    perDrawing(state, state.range(0), chars);
}

BENCHMARK(BM_ReadQueue)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandTags)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compile, QSave, SaveMode::QSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compile, SaveAs, SaveMode::SaveAs)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Build, QSave, SaveMode::QSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Build, SaveAs, SaveMode::SaveAs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainWrite, QSave, SaveMode::QSave)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainWrite, SaveAs, SaveMode::SaveAs)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
