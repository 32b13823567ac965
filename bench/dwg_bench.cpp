// Drawing benchmarks: the version scan of a large tree against a plain C walk doing the least
// the same job needs, and decoding the largest bitmap preview of the samples.
//
//   dwg_bench                 run every benchmark (the scan builds its own tree in /tmp)
//   KESTRUNE_BENCH_TREE=DIR   scan an existing tree instead
#include "dwg/DibDecoder.h"
#include "dwg/DwgReader.h"
#include "dwg/DwgVersionScan.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace kestrune;

namespace {

/// 20,000 files in 200 folders (20 projects of 10 sheet folders), one in ten a drawing of
/// one of four versions; the rest backups, plots and notes as drawing folders hold them.
class ScanTree {
  public:
    static constexpr int kFolders = 200;
    static constexpr int kFilesPerFolder = 100;

    ScanTree() {
        if (const QByteArray given = qgetenv("KESTRUNE_BENCH_TREE"); !given.isEmpty()) {
            m_root = QString::fromLocal8Bit(given);
            return;
        }
        m_root = m_dir.path();
        const char* versions[] = {"AC1009", "AC1014", "AC1015", "AC1032"};
        const char* others[] = {".bak", ".plt", ".txt", ".dwl", ".pdf", ".BAK", ".xls", ".ctb", ".shx"};
        QByteArray body(250, '\0');
        int drawing = 0;
        for (int f = 0; f < kFolders; ++f) {
            const QString folder =
                m_root + QStringLiteral("/Project%1/Sheets%2").arg(f / 10, 2, 10, QChar(u'0')).arg(f % 10);
            QDir().mkpath(folder);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                const bool isDrawing = i % 10 == 0;
                const QString name =
                    QStringLiteral("A-%1-%2").arg(f).arg(i) +
                    (isDrawing ? QStringLiteral(".dwg") : QString::fromLatin1(others[i % 9]));
                QFile file(folder + u'/' + name);
                file.open(QIODevice::WriteOnly);
                if (isDrawing)
                    file.write(versions[drawing++ % 4], 6);
                file.write(body);
            }
        }
    }
    const QString& root() const { return m_root; }

  private:
    QTemporaryDir m_dir{QStringLiteral("/tmp/kestrune-dwg-bench-XXXXXX")};
    QString m_root;
};

ScanTree& tree() {
    static ScanTree t;
    return t;
}

void BM_VersionScan(benchmark::State& state) {
    const QString root = tree().root();
    const QStringList versions{QStringLiteral("AC1014"), QStringLiteral("AC1015")};
    qint64 found = 0;
    for (auto _ : state) {
        QStringList list;
        found = searchForFileREV(root, dwgscantexts::kPattern, versions, list, PathStyle::Posix);
        benchmark::DoNotOptimize(list);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_VersionScan)->Unit(benchmark::kMillisecond);

/// The least the same job takes in C: list each folder, descend into folders, open every
/// *.dwg and read six bytes, keep the matching paths.
void plainWalk(const std::string& dir, std::vector<std::string>& out) {
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    while (const dirent* e = ::readdir(d)) {
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        const std::string path = dir + '/' + name;
        if (e->d_type == DT_DIR) {
            plainWalk(path, out);
            continue;
        }
        const size_t length = std::strlen(name);
        if (length < 5 || ::strcasecmp(name + length - 4, ".dwg") != 0)
            continue;
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0)
            continue;
        char version[6];
        if (::read(fd, version, 6) == 6 &&
            (::strncasecmp(version, "AC1014", 6) == 0 || ::strncasecmp(version, "AC1015", 6) == 0))
            out.push_back(path);
        ::close(fd);
    }
    ::closedir(d);
}

void BM_PlainCWalk(benchmark::State& state) {
    const std::string root = QFile::encodeName(tree().root()).toStdString();
    size_t found = 0;
    for (auto _ : state) {
        std::vector<std::string> list;
        plainWalk(root, list);
        found = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_PlainCWalk)->Unit(benchmark::kMillisecond);

const QString k2007Sample = QStringLiteral(KESTRUNE_DWG_SAMPLES "/example_2007.dwg");

/// The whole read of the 2007 sample: open, version, section, 672 x 448 palette bitmap.
void BM_Preview2007FromFile(benchmark::State& state) {
    for (auto _ : state) {
        const DwgPreview p = DwgReader::read(k2007Sample);
        if (!p.hasPicture())
            state.SkipWithError("no picture in the 2007 sample");
        benchmark::DoNotOptimize(p.picture);
    }
}
BENCHMARK(BM_Preview2007FromFile)->Unit(benchmark::kMillisecond);

/// The bitmap decoding alone, from bytes already in memory.
void BM_Preview2007DecodeOnly(benchmark::State& state) {
    QFile file(k2007Sample);
    file.open(QIODevice::ReadOnly);
    const QByteArray all = file.readAll();
    const qsizetype start = 0xd97, size = 302120; // the sample's bitmap entry
    if (all.size() < start + size) {
        state.SkipWithError("2007 sample missing");
        return;
    }
    const QByteArray dib = all.mid(start, size);
    for (auto _ : state) {
        const DibDecoder::Result r = DibDecoder::decode(dib);
        benchmark::DoNotOptimize(r.image);
    }
}
BENCHMARK(BM_Preview2007DecodeOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
