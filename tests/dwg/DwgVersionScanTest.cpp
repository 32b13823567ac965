/*
 * Tests the DWG version scan. searchForFileREV walks a folder, keeps files whose names fit the
 * pattern and whose first bytes name a checked version, and appends them to a list in the walk's
 * order. It reports each unreadable file through fileFailed with a number: 53, 62, 70 or 75.
 * Windows style upper-cases the kept paths. DwgVersionScan wraps the walk with message boxes: it
 * shows one error box per failure, then a count box, and starts each scan from an empty list. It
 * copies its list into a DrawingQueue by replacing the entries or appending to them. DrawingTree
 * builds each test's files in a temporary folder.
 */
#include "dwg/DwgVersionScan.h"

#include "platform/MessageBoxes.h"
#include "queue/DrawingQueue.h"
#include "platform/FileWalk.h"
#include "support/FakeMessageBoxes.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"
#include "support/UnprivilegedRun.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Version texts of the four described scan boxes, R12 through R2000.
const QString kR12 = QStringLiteral("AC1009");
const QString kR13 = QStringLiteral("AC1012");
const QString kR14 = QStringLiteral("AC1014");
const QString kR2000 = QStringLiteral("AC1015");

/// A folder tree of drawings: relative path and the file's bytes; folders end in "/".
class DrawingTree {
  public:
    // Every file is created when the tree is built. QTemporaryDir removes the whole tree when the
    // DrawingTree is destroyed.
    DrawingTree(std::initializer_list<std::pair<const char*, QByteArray>> files) {
        for (const auto& [relative, bytes] : files)
            add(QString::fromUtf8(relative), bytes);
    }
    // A trailing "/" creates only the folder. Otherwise the parent folders are made first and then
    // the file, which is empty unless bytes are given.
    void add(const QString& relative, const QByteArray& bytes = {}) {
        if (relative.endsWith(u'/')) {
            QDir(root()).mkpath(relative);
            return;
        }
        QDir(root()).mkpath(QFileInfo(relative).path());
        writeBytes(path(relative), bytes);
    }
    QString root() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir.path() + u'/' + relative; }
    QString path(const char* relative) const { return path(QString::fromUtf8(relative)); }

  private:
    QTemporaryDir m_dir;
};

// The version text followed by 64 NULs, long enough that the scan's read of the head does not run
// past the end. Shorter files give error 62, as a later test shows.
QByteArray drawing(const char* version) {
    return QByteArray(version) + QByteArray(64, '\0');
}

// Sorts a copy, for compares where the walk's order is not under test.
QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

struct ScanCase {
    const char* name;
    QStringList checked;
    // The expected paths are given relative to the tree's root so that the table holds no
    // temporary folder names.
    QStringList expected; ///< relative to the root
};

void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.name;
}

class SearchForFileRev : public ::testing::TestWithParam<ScanCase> {};

/// One tree for every filter: the version texts, a lower-case one, names the pattern must not
/// take, a folder named like a drawing.
TEST_P(SearchForFileRev, ListsTheDrawingsOfTheCheckedVersions) {
    const ScanCase& c = GetParam();
    // The tree mixes the scan's traps: a hidden drawing that is still taken, a lower-case version
    // text, ".bak" and ".txt" names that are never read, a bare ".dwg", and a folder called x.dwg
    // whose contents are walked.
    DrawingTree tree{{"P/r12.dwg", drawing("AC1009")},
                     {"P/r13.DWG", drawing("AC1012")},
                     {"P/Sub/r14.Dwg", drawing("AC1014")},
                     {"P/Sub/r2000.dwg", drawing("AC1015")},
                     {"P/Sub/lower2000.dwg", drawing("ac1015")},
                     {"P/r2004.dwg", drawing("AC1018")},
                     {"P/.dwg", drawing("AC1009")},
                     {"P/r12.dwg.bak", drawing("AC1009")},
                     {"P/r12.txt", drawing("AC1009")},
                     {"P/.hidden.dwg", drawing("AC1009")},
                     {"P/x.dwg/inner.dwg", drawing("AC1014")}};
    // The list starts non-empty to show that the scan appends to it rather than clearing it.
    QStringList list{QStringLiteral("kept")};
    QList<DwgScanFailure> failures;
    DwgScanCallbacks callbacks;
    callbacks.fileFailed = [&](const DwgScanFailure& f) { failures.append(f); };
    const qint64 added = searchForFileREV(tree.path("P"), dwgscantexts::kPattern, c.checked, list,
                                          PathStyle::Posix, callbacks);
    QStringList expected;
    for (const QString& rel : c.expected)
        expected.append(tree.path(rel));
    EXPECT_EQ(list.first(), QStringLiteral("kept"));
    EXPECT_EQ(sorted(list.mid(1)), sorted(expected));
    // The count is of drawings kept, not of names matched.
    EXPECT_EQ(added, expected.size());
    // Every matched file holds 70 bytes, so nothing here may fail.
    EXPECT_TRUE(failures.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchForFileRev,
    ::testing::Values(
        // A folder named x.dwg is walked, never read; ".dwg" alone is shorter than "*.DWG".
        ScanCase{"r12", {kR12}, {"P/r12.dwg", "P/.hidden.dwg"}},
        ScanCase{"only_r14", {kR14}, {"P/Sub/r14.Dwg", "P/x.dwg/inner.dwg"}},
        ScanCase{"r2000_any_case", {kR2000}, {"P/Sub/r2000.dwg", "P/Sub/lower2000.dwg"}},
        ScanCase{"four",
                 {kR12, kR13, kR14, kR2000},
                 {"P/r12.dwg", "P/.hidden.dwg", "P/r13.DWG", "P/Sub/r14.Dwg", "P/x.dwg/inner.dwg",
                  "P/Sub/r2000.dwg", "P/Sub/lower2000.dwg"}},
        ScanCase{"newer_format_box", {QStringLiteral("AC1018")}, {"P/r2004.dwg"}}, ScanCase{"none", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

/// Depth first in the order the folders list their entries, written independently.
void expectedWalk(const QString& dir, QStringList& out) {
    // Lists hidden and system entries, unsorted, so that this walk meets entries in the order the
    // file system lists them. System also includes broken links.
    const QFileInfoList entries = QDir(dir).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& e : entries) {
        // isDir follows links, so a link to a folder is walked into like the folder itself.
        if (e.isDir())
            expectedWalk(dir + u'/' + e.fileName(), out);
        else
            out.append(dir + u'/' + e.fileName());
    }
}

// Drawings at several depths must come out in exactly the order of a depth-first walk, not sorted.
TEST(SearchForFileRev, ListsInTheOrderTheWalkFindsTheDrawings) {
    DrawingTree tree{{"R/x/y/2.dwg", drawing("AC1014")}, {"R/x/1.dwg", drawing("AC1014")},
                     {"R/z/3.dwg", drawing("AC1014")},   {"R/w/4.dwg", drawing("AC1014")},
                     {"R/5.dwg", drawing("AC1014")},     {"R/w/v/u/6.dwg", drawing("AC1014")},
                     {"R/x/7.dwg", drawing("AC1014")}};
    QStringList list;
    QStringList folders;
    DwgScanCallbacks callbacks;
    callbacks.enteringFolder = [&](const QString& f) { folders.append(f); };
    searchForFileREV(tree.path("R"), dwgscantexts::kPattern, {kR14}, list, PathStyle::Posix, callbacks);
    QStringList expected;
    expectedWalk(tree.path("R"), expected);
    ASSERT_EQ(expected.size(), 7);
    EXPECT_EQ(list, expected);
    // Every folder is announced once before it is listed: R, x, y, z, w, v, u.
    EXPECT_EQ(folders.size(), 7);
    EXPECT_EQ(QSet<QString>(folders.begin(), folders.end()).size(), 7);
}

TEST(SearchForFileRev, GoesOnAfterAShortFileInTheSameFolder) {
    // One short file made first and one last, so that whichever way the file system lists
    // the folder, drawings and folders follow a short file.
    DrawingTree tree{{"P/short.dwg", QByteArray("AC10")}};
    QStringList good;
    for (int i = 0; i < 6; ++i) {
        const QString rel = QStringLiteral("P/good%1.dwg").arg(i);
        tree.add(rel, drawing("AC1015"));
        good.append(tree.path(rel));
        tree.add(QStringLiteral("P/sub%1/below.dwg").arg(i), drawing("AC1015"));
        good.append(tree.path(QStringLiteral("P/sub%1/below.dwg").arg(i)));
    }
    tree.add(QStringLiteral("P/empty.dwg"), QByteArray());
    QStringList order;
    expectedWalk(tree.path("P"), order);
    // The nearer of the two short files in the walk's order must sit before the last two entries.
    // Otherwise the test could not show that the scan goes on after it.
    const qsizetype firstShort =
        std::min(order.indexOf(tree.path("P/short.dwg")), order.indexOf(tree.path("P/empty.dwg")));
    ASSERT_LT(firstShort, order.size() - 2) << "the walk must meet a short file before drawings";
    QStringList list;
    QList<DwgScanFailure> failures;
    DwgScanCallbacks callbacks;
    callbacks.fileFailed = [&](const DwgScanFailure& f) { failures.append(f); };
    searchForFileREV(tree.path("P"), dwgscantexts::kPattern, {kR2000}, list, PathStyle::Posix, callbacks);
    EXPECT_EQ(sorted(list), sorted(good));
    ASSERT_EQ(failures.size(), 2);
    QStringList failed;
    for (const DwgScanFailure& f : failures) {
        // A 4-byte file and an empty one fail alike, with error 62, and neither stops the scan.
        EXPECT_EQ(f.number, 62);
        EXPECT_EQ(f.description, QStringLiteral("Input past end of file"));
        failed << f.path;
    }
    EXPECT_EQ(sorted(failed), sorted({tree.path("P/short.dwg"), tree.path("P/empty.dwg")}));
}

// The scan must report the FIFO as a failure with number 75 and still list a.dwg from the same
// folder.
TEST(SearchForFileRev, APipeNamedLikeADrawingIsAFailureNotAHang) {
    DrawingTree tree{{"P/a.dwg", drawing("AC1009")}};
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path("P/pipe.dwg")).constData(), 0600), 0);
    QStringList list;
    QList<DwgScanFailure> failures;
    DwgScanCallbacks callbacks;
    callbacks.fileFailed = [&](const DwgScanFailure& f) { failures.append(f); };
    searchForFileREV(tree.path("P"), dwgscantexts::kPattern, {kR12}, list, PathStyle::Posix, callbacks);
    EXPECT_EQ(list, QStringList{tree.path("P/a.dwg")});
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].number, 75);
    EXPECT_EQ(failures[0].path, tree.path("P/pipe.dwg"));
}

TEST(SearchForFileRev, ALinkCycleEndsThatBranchAndTheRestIsScanned) {
    DrawingTree tree{{"R/a.dwg", drawing("AC1009")}, {"R/sub/b.dwg", drawing("AC1009")}};
    // R/sub/back points back at R, so walking into it would loop forever. The sorted compare
    // expects a and b once each, so no path through the link is listed.
    ASSERT_TRUE(QFile::link(tree.path("R"), tree.path("R/sub/back")));
    ASSERT_TRUE(QFile::link(tree.path("R/sub/missing.dwg"), tree.path("R/sub/dangling.dwg")));
    QStringList list;
    QList<DwgScanFailure> failures;
    DwgScanCallbacks callbacks;
    callbacks.fileFailed = [&](const DwgScanFailure& f) { failures.append(f); };
    searchForFileREV(tree.path("R"), dwgscantexts::kPattern, {kR12}, list, PathStyle::Posix, callbacks);
    EXPECT_EQ(sorted(list), sorted({tree.path("R/a.dwg"), tree.path("R/sub/b.dwg")}));
    // The dangling link is a drawing name that cannot be opened.
    ASSERT_EQ(failures.size(), 1);
    // The dangling link matches the pattern but cannot be opened, and gives error 53.
    EXPECT_EQ(failures[0].number, 53);
}

TEST(SearchForFileRev, UnreadableFolderAndFileAreSkippedAndReported) {
    DrawingTree tree{{"R/ok.dwg", drawing("AC1009")},
                     {"R/shut/no.dwg", drawing("AC1009")},
                     {"R/locked.dwg", drawing("AC1009")}};
    // With write permission only, the folder cannot be listed and the file cannot be read.
    ASSERT_TRUE(QFile::setPermissions(tree.path("R/shut"), QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(tree.path("R/locked.dwg"), QFileDevice::WriteOwner));
    // Run through runUnprivileged, because permission bits do not stop a privileged user. The list
    // and the failures come back as one byte string.
    const UnprivilegedRun run = runUnprivileged({tree.root()}, [&] {
        QStringList list;
        QByteArray failed;
        DwgScanCallbacks callbacks;
        callbacks.fileFailed = [&](const DwgScanFailure& f) {
            failed += " error " + QByteArray::number(f.number) + " " + QFile::encodeName(f.path);
        };
        searchForFileREV(tree.path("R"), dwgscantexts::kPattern, {kR12}, list, PathStyle::Posix, callbacks);
        return list.join(u' ').toUtf8() + failed;
    });
    // Read and execute permission come back before any assertion, so that an early return cannot
    // keep QTemporaryDir from removing the tree.
    QFile::setPermissions(tree.path("R/shut"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(run.ran) << run.said.toStdString();
    // ok.dwg is listed and locked.dwg fails with 70. The shut folder's drawing is neither listed
    // nor reported as a failed file.
    EXPECT_EQ(run.saw(),
              QString(tree.path("R/ok.dwg") + QStringLiteral(" error 70 ") + tree.path("R/locked.dwg")));
}

// The same tree is scanned in both styles. Only the Posix result is a path that exists on a
// case-sensitive file system.
TEST(SearchForFileRev, HostStyleKeepsCaseWindowsStyleUpperCases) {
    DrawingTree tree{{"Project/a-101.dwg", drawing("AC1015")}};
    QStringList host, windows;
    searchForFileREV(tree.path("Project"), dwgscantexts::kPattern, {kR2000}, host, PathStyle::Posix);
    searchForFileREV(tree.path("Project"), dwgscantexts::kPattern, {kR2000}, windows, PathStyle::Windows);
    ASSERT_EQ(host, QStringList{tree.path("Project/a-101.dwg")});
    // The kept case names the file on a system where case counts; the upper-cased one does not.
    EXPECT_TRUE(QFileInfo::exists(host.first()));
    EXPECT_EQ(windows, QStringList{tree.path("Project/a-101.dwg").toUpper()});
}

// Windows style upper-cases the list entry but lower-cases the path in the error text. Posix keeps
// the case in both. Both error texts use \r\n before the path.
TEST(DwgScanTexts, ListEntryAndErrorBoxInEachStyle) {
    EXPECT_EQ(dwgScanListEntry(QStringLiteral("c:\\Project\\a-101.dwg"), PathStyle::Windows),
              QStringLiteral("C:\\PROJECT\\A-101.DWG"));
    EXPECT_EQ(dwgScanListEntry(QStringLiteral("/home/ann/Project/a-101.dwg"), PathStyle::Posix),
              QStringLiteral("/home/ann/Project/a-101.dwg"));
    const DwgScanFailure failure{QStringLiteral("C:\\Project\\A-101.DWG"), 62,
                                 QStringLiteral("Input past end of file")};
    EXPECT_EQ(dwgScanErrorText(failure, PathStyle::Windows),
              QStringLiteral("Error 62 (Input past end of file) in procedure searchForFileREV of Module "
                             "Module1\r\nc:\\project\\a-101.dwg"));
    const DwgScanFailure host{QStringLiteral("/home/ann/Project/A-101.dwg"), 53,
                              QStringLiteral("File not found")};
    EXPECT_EQ(dwgScanErrorText(host, PathStyle::Posix),
              QStringLiteral("Error 53 (File not found) in procedure searchForFileREV of Module "
                             "Module1\r\n/home/ann/Project/A-101.dwg"));
    EXPECT_EQ(dwgScanCopiedText(3),
              QStringLiteral("3 File Names have been copied to the File Queue.\r\nYou may now "
                             "close the DWG Version Scan Window."));
}

// Short.dwg holds three bytes and gives one error box with an empty title. After it comes the
// "Scan Complete" box with the count of two. P is the only folder, so the folder callback runs
// once.
TEST(DwgVersionScan, StartShowsAnErrorBoxPerUnreadableDrawingThenTheCount) {
    DrawingTree tree{
        {"P/Short.dwg", QByteArray("AC1")}, {"P/a.dwg", drawing("AC1009")}, {"P/b.dwg", drawing("AC1009")}};
    FakeMessageBoxes boxes;
    DwgVersionScan scan(boxes, PathStyle::Posix);
    int folders = 0;
    scan.start(tree.path("P"), {kR12}, [&](const QString&) { ++folders; });
    EXPECT_EQ(sorted(scan.list()), sorted({tree.path("P/a.dwg"), tree.path("P/b.dwg")}));
    EXPECT_TRUE(scan.canCopy());
    EXPECT_EQ(folders, 1);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, QString());
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral(
                  "Error 62 (Input past end of file) in procedure searchForFileREV of Module Module1\r\n") +
                  tree.path("P/Short.dwg"));
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("Scan Complete"));
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("2 Files Added to Queue."));
    EXPECT_EQ(boxes.shown()[1].buttons, MsgButtons::Ok);
    ASSERT_EQ(scan.failures().size(), 1);

    // A new scan starts from an empty list.
    boxes.clear();
    // A second start with a version no file has: the list is emptied first, so nothing can be
    // copied and the count box says 0.
    scan.start(tree.path("P"), {kR14});
    EXPECT_TRUE(scan.list().isEmpty());
    EXPECT_FALSE(scan.canCopy());
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("0 Files Added to Queue."));
}

TEST(DwgVersionScan, StartNeedsAVersionBox) {
    // A scan cannot start with no version box checked.
    EXPECT_FALSE(DwgVersionScan::canStart({}));
    EXPECT_TRUE(DwgVersionScan::canStart({kR14}));
}

struct CopyCase {
    const char* name;
    bool append;
    QStringList expected;
};

void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.name;
}

class DwgScanCopy : public ::testing::TestWithParam<CopyCase> {};

// copyToQueue returns 1, the scan's count. Replace leaves only b.dwg. Append keeps "first" and the
// b.dwg already queued and adds b.dwg again, without removing duplicates. Both show one warning
// box with the copied text.
TEST_P(DwgScanCopy, ReplacesOrAppendsDuplicatesIncluded) {
    const CopyCase& c = GetParam();
    DrawingTree tree{{"P/b.dwg", drawing("AC1014")}};
    FakeMessageBoxes boxes;
    DwgVersionScan scan(boxes, PathStyle::Posix);
    scan.start(tree.path("P"), {kR14});
    boxes.clear();
    DrawingQueue queue;
    queue.SetEntries({QStringLiteral("first"), tree.path("P/b.dwg")});
    EXPECT_EQ(scan.copyToQueue(queue, c.append), 1);
    QStringList expected;
    for (const QString& e : c.expected)
        expected << (e == QStringLiteral("B") ? tree.path("P/b.dwg") : e);
    EXPECT_EQ(queue.Entries(), expected);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("File Names Copied!"));
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(boxes.shown()[0].text, dwgScanCopiedText(1));
}

INSTANTIATE_TEST_SUITE_P(Cases, DwgScanCopy,
                         ::testing::Values(CopyCase{"replace", false, {QStringLiteral("B")}},
                                           CopyCase{"append",
                                                    true,
                                                    {QStringLiteral("first"), QStringLiteral("B"),
                                                     QStringLiteral("B")}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
