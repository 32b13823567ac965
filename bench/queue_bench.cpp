// Queue benchmarks: sorting, the recursive walk and the wildcard match.
//
//   queue_bench                      run every benchmark (the walk builds its own tree)
//   queue_bench --make-tree DIR      only lay out the walk's tree in DIR (for timing `find`)
//   KESTRUNE_BENCH_TREE=DIR          walk an existing tree made with --make-tree
#include "queue/DrawingQueue.h"
#include "queue/QueueWalk.h"
#include "queue/QueueSort.h"
#include "platform/Wildcard.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>

using namespace kestrune;

namespace {

/// Drawing paths as operators queue them: a few projects, many sheets, mixed case, and
/// one entry in five a case variant of another.
QStringList randomQueue(int n, unsigned seed) {
    // The fixed seed makes the queue reproducible: the same n and seed give the same list on every
    // run, so the ascending sort and the selection sort below (both seed 42) work on identical
    // input.
    std::mt19937 rng(seed);
    QStringList list;
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        // After the first entry, about one draw in five copies a random earlier entry and flips
        // each character's case with even odds. This gives entries that differ only in case, which
        // a case-blind order must place together.
        if (i > 0 && rng() % 5 == 0) {
            QString variant = list.at(int(rng() % list.size()));
            for (QChar& c : variant)
                if (rng() & 1)
                    c = c.isUpper() ? c.toLower() : c.toUpper();
            list.append(variant);
            continue;
        }
        // A fresh path: project 000 to 039, folder Sheets or XREF, then 100 to 999 and a
        // four-digit sheet, e.g. C:\PROJECTS\P007\XREF\A-512-0042.DWG.
        list.append(QStringLiteral("C:\\PROJECTS\\P%1\\%2\\A-%3-%4.DWG")
                        .arg(rng() % 40, 3, 10, QChar(u'0'))
                        .arg(rng() % 2 ? QStringLiteral("Sheets") : QStringLiteral("XREF"))
                        .arg(rng() % 900 + 100)
                        .arg(rng() % 10000, 4, 10, QChar(u'0')));
    }
    return list;
}

void BM_SortAscending(benchmark::State& state) {
    const QStringList input = randomQueue(int(state.range(0)), 42);
    DrawingQueue queue;
    for (auto _ : state) {
        // Resetting the entries on each iteration makes every pass sort the same unsorted order
        // rather than an already sorted queue.
        queue.SetEntries(input);
        queue.SortAscending();
        benchmark::DoNotOptimize(queue.Entry(0));
    }
    // Items per second counts queue entries, so the two sizes can be compared per entry.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortAscending)->Arg(15001)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortDescending(benchmark::State& state) {
    const QStringList input = randomQueue(int(state.range(0)), 43);
    DrawingQueue queue;
    for (auto _ : state) {
        queue.SetEntries(input);
        queue.SortDescending();
        benchmark::DoNotOptimize(queue.Entry(0));
    }
}
BENCHMARK(BM_SortDescending)->Arg(100000)->Unit(benchmark::kMillisecond);

/// The selection sort the fast order replays, for comparison at the working table's size.
void BM_SelectionSortForComparison(benchmark::State& state) {
    const QStringList input = randomQueue(int(state.range(0)), 42);
    for (auto _ : state) {
        // Copied each pass so the sort always starts from the unsorted input.
        QStringList a = input;
        // From the end down, find the greatest of a[0..i] and swap it into place. Because the test
        // is strict, an equal entry never replaces the current maximum. That is about n²/2
        // comparisons, some 112 million for 15001 entries.
        for (qsizetype i = a.size() - 1; i >= 0; --i) {
            qsizetype p = i;
            for (qsizetype j = 0; j <= i; ++j)
                if (compareTextNoCase(a[j], a[p]) > 0)
                    p = j;
            if (p != i)
                a.swapItemsAt(p, i);
        }
        benchmark::DoNotOptimize(a);
    }
}
// A single iteration, since the quadratic sort takes far longer than the others.
BENCHMARK(BM_SelectionSortForComparison)->Arg(15001)->Iterations(1)->Unit(benchmark::kMillisecond);

/// 100,000 files in 2,000 folders (40 folders of 49 sub-folders each), one in ten a drawing.
void makeTree(const QString& root) {
    // fileNo runs on across every folder, so names are unique in the tree and the one-in-ten
    // drawing pattern carries over folder boundaries.
    int fileNo = 0;
    auto fill = [&](const QString& dir) {
        QDir().mkpath(dir);
        // 50 files in each top folder and in each of its 49 sub-folders: 40 × 50 = 2,000 folders,
        // 100,000 files.
        for (int k = 0; k < 50; ++k, ++fileNo) {
            static const char* const others[] = {".bak", ".txt", ".pdf", ".dwl", ".plt"};
            // Every second drawing gets an upper-case extension. For example, fileNo 10 gives
            // A-10.dwg and fileNo 20 gives A-20.DWG.
            const QString name = fileNo % 10 == 0
                                     ? QStringLiteral("A-%1.%2").arg(fileNo).arg(fileNo % 20 ? "dwg" : "DWG")
                                     : QStringLiteral("A-%1%2").arg(fileNo).arg(others[fileNo % 5]);
            QFile f(dir + u'/' + name);
            // Opening for writing only creates the file; the files stay empty.
            f.open(QIODevice::WriteOnly);
        }
    };
    for (int top = 0; top < 40; ++top) {
        const QString t = root + QStringLiteral("/P%1").arg(top, 3, 10, QChar(u'0'));
        fill(t);
        for (int sub = 0; sub < 49; ++sub)
            fill(t + QStringLiteral("/S%1").arg(sub, 2, 10, QChar(u'0')));
    }
}

QString walkTree() {
    // These statics build or locate the tree once per process, and both walk benchmarks share it.
    // The temporary directory lives until exit.
    static std::unique_ptr<QTemporaryDir> temp;
    static QString root;
    if (root.isEmpty()) {
        const QString given = qEnvironmentVariable("KESTRUNE_BENCH_TREE");
        // A given directory is used only if it exists; otherwise a fresh tree is built.
        if (!given.isEmpty() && QDir(given).exists()) {
            root = given;
        } else {
            temp = std::make_unique<QTemporaryDir>();
            root = temp->path();
            makeTree(root);
        }
    }
    return root;
}

void BM_AddFilesRecursive(benchmark::State& state) {
    const QString root = walkTree();
    qint64 found = 0;
    for (auto _ : state) {
        QStringList list;
        found = AddFilesRecursive(root, QStringLiteral("*.dwg"), list);
        benchmark::DoNotOptimize(list);
    }
    state.counters["matched"] = double(found);
}
BENCHMARK(BM_AddFilesRecursive)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_AddFilesRecursiveIntoQueue(benchmark::State& state) {
    const QString root = walkTree();
    for (auto _ : state) {
        // A new queue on each pass, so entries never pile up across iterations.
        DrawingQueue queue;
        AddFilesRecursive(root, QStringLiteral("*.dwg"), queue);
        benchmark::DoNotOptimize(queue.Count());
    }
}
BENCHMARK(BM_AddFilesRecursiveIntoQueue)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// Match one text of `length` characters against a pattern; arg 0 picks the case.
void BM_WildcardMatch(benchmark::State& state) {
    struct Case {
        const char16_t* pattern;
        QString text;
    };
    // Argument 1 is the text length; argument 0 picks the case.
    const int length = int(state.range(1));
    const QString as(length, u'a');
    // Always exactly `length` characters, e.g. 256 x's plus ".DWG" for 260.
    const QString name = QString(length - 4, u'x') + QStringLiteral(".DWG");
    // In the second case the remainder goes to the d's: 260 splits 65/65/65/65. The third and
    // fourth texts hold no b, so their patterns cannot match.
    const Case cases[] = {
        {u"*.dwg", name},
        {u"*a*b*c*d*", QString(length / 4, u'a') + QString(length / 4, u'b') + QString(length / 4, u'c') +
                           QString(length - 3 * (length / 4), u'd')},
        // Exponential for backtracking matchers: every star can take any run of a's.
        {u"*a*a*a*a*a*a*a*a*a*a*b", as},
        {u"*aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab*", as},
        {u"*[a-c]?[!x]#*.dwg", name},
    };
    const Case& c = cases[state.range(0)];
    // Built once outside the loop, so only matching is timed.
    const WildcardPattern pattern{QStringView(c.pattern)};
    bool result = false;
    for (auto _ : state) {
        result = pattern.matches(c.text);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(QString::fromUtf16(c.pattern).toStdString() + (result ? " (match)" : " (no match)"));
    // Two bytes per UTF-16 character of the text.
    state.SetBytesProcessed(state.iterations() * length * 2);
}
// Each of the five cases runs at both lengths: ten runs.
BENCHMARK(BM_WildcardMatch)->ArgsProduct({{0, 1, 2, 3, 4}, {260, 100000}})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // --make-tree is handled before the library parses arguments, so it never sees that option.
    // This mode only lays out the tree.
    if (argc == 3 && std::strcmp(argv[1], "--make-tree") == 0) {
        makeTree(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    // Any other unrecognised argument ends the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
