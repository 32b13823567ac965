// The scan reads a folder's drawings ahead, on two threads, before it hands them over. What
// it reports must not show that: the same drawings, failures and left-out names, in the order
// of the walk, as one check of each path the plain walk finds (checkDwgVersion) reports.

#include "dwg/DwgVersionScan.h"
#include "platform/FileWalk.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

/// The scan's reports, one line each, in the order they came.
QStringList scanEvents(const QString& root, const QStringList& versions) {
    QStringList events;
    QStringList list;
    DwgScanCallbacks callbacks;
    qsizetype listed = 0;
    auto flushFound = [&] {
        for (; listed < list.size(); ++listed)
            events << QStringLiteral("found ") + list[listed];
    };
    callbacks.fileFailed = [&](const DwgScanFailure& f) {
        flushFound();
        events << QStringLiteral("failed %1 %2").arg(f.number).arg(f.path);
    };
    callbacks.nameSkipped = [&](const QString& path) {
        flushFound();
        events << QStringLiteral("skipped ") + path;
    };
    const qint64 kept =
        searchForFileREV(root, dwgscantexts::kPattern, versions, list, PathStyle::Posix, callbacks);
    flushFound();
    EXPECT_EQ(kept, list.size());
    return events;
}

/// The same reports from the walk without read-ahead and one check of each path.
QStringList expectedEvents(const QString& root, const QStringList& versions) {
    QStringList events;
    WalkCallbacks walk;
    walk.skipped = [&](const QString& path) { events << QStringLiteral("skipped ") + path; };
    AddFilesRecursive(
        root, dwgscantexts::kPattern,
        [&](const QString& path) {
            DwgScanFailure failure;
            switch (checkDwgVersion(path, versions, failure)) {
            case DwgVersionCheck::Match:
                events << QStringLiteral("found ") + path;
                break;
            case DwgVersionCheck::Failed:
                events << QStringLiteral("failed %1 %2").arg(failure.number).arg(failure.path);
                break;
            case DwgVersionCheck::NoMatch:
                break;
            }
        },
        walk);
    return events;
}

QByteArray headOf(int i) {
    static const char* const kVersions[] = {"AC1015", "ac1015", "AC1012", "AC1032", "AC10", ""};
    const QByteArray version(kVersions[i % 6]);
    return version.size() < 6 ? version : version + QByteArray(40, '\0');
}

/// One folder with far more drawings than the scan reads alone, mixed with what fails in
/// each way, a subfolder in the middle, a link to a drawing and a name no script line carries.
void makeBigFolder(const QString& root) {
    QDir(root).mkpath(QStringLiteral("P/sub"));
    for (int i = 0; i < 150; ++i) {
        writeBytes(QStringLiteral("%1/P/d%2.dwg").arg(root).arg(i, 3, 10, QLatin1Char('0')), headOf(i));
        if (i % 10 == 0)
            writeBytes(QStringLiteral("%1/P/note%2.txt").arg(root).arg(i), "AC1015 but no drawing");
    }
    for (int i = 0; i < 40; ++i)
        writeBytes(QStringLiteral("%1/P/sub/s%2.DWG").arg(root).arg(i), headOf(i + 1));
    writeBytes(root + QStringLiteral("/P/say \"hi\".dwg"), headOf(0));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/P/d000.dwg"), root + QStringLiteral("/P/link.dwg")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/P/gone.dwg"), root + QStringLiteral("/P/dangling.dwg")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + QStringLiteral("/P/pipe.dwg")).constData(), 0600), 0);
    QDir(root).mkpath(QStringLiteral("P/folder.dwg"));
}

struct VersionsCase {
    const char* name;
    QStringList versions;
};

void PrintTo(const VersionsCase& c, std::ostream* os) {
    *os << c.name;
}

class ScanReadAhead : public ::testing::TestWithParam<VersionsCase> {};

TEST_P(ScanReadAhead, ReportsWhatOneCheckOfEachPathReportsInTheWalksOrder) {
    QTemporaryDir dir;
    makeBigFolder(dir.path());
    const QStringList expected = expectedEvents(dir.path() + QStringLiteral("/P"), GetParam().versions);
    ASSERT_GT(expected.size(), 10);
    EXPECT_EQ(scanEvents(dir.path() + QStringLiteral("/P"), GetParam().versions), expected);
}

TEST_P(ScanReadAhead, FoldersTooDeepToKeepOpenAreReadByWholePath) {
    QTemporaryDir dir;
    QString rel = QStringLiteral("D");
    for (int depth = 0; depth < 80; ++depth) {
        QDir(dir.path()).mkpath(rel);
        if (depth % 9 == 0 || depth > 60) {
            writeBytes(dir.path() + u'/' + rel + QStringLiteral("/a.dwg"), headOf(depth));
            writeBytes(dir.path() + u'/' + rel + QStringLiteral("/b.dwg"), headOf(depth + 2));
        }
        rel += QStringLiteral("/d");
    }
    const QStringList expected = expectedEvents(dir.path() + QStringLiteral("/D"), GetParam().versions);
    ASSERT_GT(expected.size(), 10);
    EXPECT_EQ(scanEvents(dir.path() + QStringLiteral("/D"), GetParam().versions), expected);
}

// Texts of six ASCII characters are compared as bytes; any other text keeps the compare of
// texts, and a list holding one of them must give the same answers.
INSTANTIATE_TEST_SUITE_P(
    Versions, ScanReadAhead,
    ::testing::Values(
        VersionsCase{"OneVersion", {QStringLiteral("AC1015")}},
        VersionsCase{"LowerCaseAndTwo", {QStringLiteral("ac1015"), QStringLiteral("AC1032")}},
        VersionsCase{"WithATextOfOtherLength", {QStringLiteral("AC1012"), QStringLiteral("AC10")}},
        VersionsCase{"WithANonAsciiText", {QStringLiteral("AC1015"), QStringLiteral("AC101\u00e9")}},
        VersionsCase{"NoVersion", {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
