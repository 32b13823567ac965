/*
 * Tests the recursive folder walk, the path existence check and file-name matching against real
 * folder trees built in temporary directories. Tree writes a fixture tree, and each test passes
 * its absolute paths to AddFilesRecursive, PathExists or FileNameMatches, then compares the result
 * with paths built from the same Tree. Parameterized cases (WalkCase, ExistsCase) carry a name
 * that PrintTo hands to gtest, so each instance is labelled by that name. The tests that lock a
 * folder run the walk through runUnprivileged and give the permissions back before any assertion
 * can return early.
 */
#include "queue/QueueWalk.h"

#include "queue/DrawingQueue.h"
#include "QueuePrinters.h"
#include "support/TestEnv.h"
#include "support/UnprivilegedRun.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;
using kestrune::test::runUnprivileged;
using kestrune::test::UnprivilegedRun;
using kestrune::test::writeBytes;

namespace {

/// A folder tree written by the test: paths relative to the root, folders end in "/".
class Tree {
  public:
    // The whole tree is written here, in the order given, because m_dir already exists when the
    // body runs.
    explicit Tree(std::initializer_list<const char*> entries) {
        for (const char* e : entries)
            add(QString::fromUtf8(e));
    }
    // A trailing "/" makes an empty folder. Any other entry gets its parent folders first and then
    // a one-byte file holding "x", so every file in the tree exists and is not empty.
    void add(const QString& relative) {
        if (relative.endsWith(u'/'))
            QDir(root()).mkpath(relative);
        else {
            // For "P/SUB/B.dwg" this creates "P/SUB" under the root. QDir::mkpath resolves the
            // relative path against the root, not against the working directory.
            QDir(root()).mkpath(QFileInfo(relative).path());
            writeBytes(path(relative), "x");
        }
    }
    QString root() const { return m_dir.path(); }
    // The parts are joined with a single '/' and nothing is normalised, so path("R/") ends in a
    // separator. The depth-first test relies on this.
    QString path(const QString& relative) const { return m_dir.path() + u'/' + relative; }

  private:
    // The QTemporaryDir removes the whole tree when the Tree goes out of scope.
    QTemporaryDir m_dir;
};

// The list is taken by value and a sorted copy is returned, so a comparison ignores the order in
// which the walk found its entries.
QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

struct WalkCase {
    const char* name;
    const char* pattern;
    QStringList expected; // relative to the root
};

// gtest calls this to print a parameter, so failures and instance listings show the case name
// instead of the struct's raw bytes.
void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

class AddFilesRecursiveTest : public ::testing::TestWithParam<WalkCase> {};

// The list starts with "kept" to show that the walk appends to what the list already holds and
// does not replace it.
TEST_P(AddFilesRecursiveTest, AppendsMatchingFilesOfTheWholeTree) {
    const WalkCase& c = GetParam();
    Tree tree{"P/A.DWG",
              "P/SUB/B.dwg",
              "P/SUB/C.BAK",
              "P/README",
              "P/abcd",
              "P/.hidden.dwg",
              "P/FOLDER.DWG/inside.txt",
              "P/EMPTY.DWG/",
              "P/deep/er/est/Z.Dwg"};
    QStringList list{QStringLiteral("kept")};
    const qint64 added =
        AddFilesRecursive(tree.path(QStringLiteral("P")), QString::fromUtf8(c.pattern), list);
    QStringList expected;
    for (const QString& rel : c.expected)
        expected.append(tree.path(rel));
    EXPECT_EQ(list.first(), QStringLiteral("kept"));
    // mid(1) drops the entry that was there before the walk. Both sides are sorted because the
    // order across folders follows the file system.
    EXPECT_EQ(sorted(list.mid(1)), sorted(expected));
    // The return value counts only this walk's additions, so the earlier "kept" entry is not
    // included.
    EXPECT_EQ(added, expected.size());
    // The count is put into the completion message. For the "dwg" case, 4 gives "4 Files Added to
    // Queue."
    EXPECT_EQ(scanCompleteText(added),
              QString::number(expected.size()) + QStringLiteral(" Files Added to Queue."));
}

// The mixed-case names show that matching ignores case: A.DWG, B.dwg and Z.Dwg all match "*.dwg".
// README and abcd have no period, so they never match a pattern that needs one.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddFilesRecursiveTest,
    ::testing::Values(
        // Hidden files count; folders named like drawings are walked, never added.
        WalkCase{"dwg", "*.dwg", {"P/A.DWG", "P/SUB/B.dwg", "P/.hidden.dwg", "P/deep/er/est/Z.Dwg"}},
        // Names without a period never match *.*.
        WalkCase{"star_dot_star",
                 "*.*",
                 {"P/A.DWG", "P/SUB/B.dwg", "P/SUB/C.BAK", "P/.hidden.dwg", "P/FOLDER.DWG/inside.txt",
                  "P/deep/er/est/Z.Dwg"}},
        // abcd matches *a*b*c*d* but is shorter than the pattern's nine characters.
        WalkCase{"shorter_than_pattern", "*a*b*c*d*", {}},
        WalkCase{"bracket", "[ab]*", {"P/A.DWG", "P/SUB/B.dwg"}},
        // A bracket list is longer than the one character it matches.
        WalkCase{"bracket_longer_than_names", "[ab].dwg", {}}));

/// Depth first in the order the folders list their entries, written independently.
void expectedWalk(const QString& dir, QStringList& out) {
    // QDir::Unsorted keeps the file system's own listing order. Hidden and System are included so
    // that no entry the walk might visit is left out.
    const QDir d(dir);
    const QFileInfoList entries = d.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    // Each folder is walked completely before the next entry of its parent is looked at. The
    // ".dwg" test here is case-sensitive, which is enough because every fixture name in that test
    // is lower case.
    for (const QFileInfo& e : entries) {
        if (e.isDir())
            expectedWalk(dir + u'/' + e.fileName(), out);
        else if (e.fileName().endsWith(QStringLiteral(".dwg")))
            out.append(dir + u'/' + e.fileName());
    }
}

TEST(AddFilesRecursive, GoesDepthFirstInTheFileSystemsOrder) {
    Tree tree{"R/x/y/2.dwg", "R/x/1.dwg", "R/z/3.dwg", "R/w/4.dwg", "R/5.dwg", "R/w/v/u/6.dwg", "R/x/7.dwg"};
    QStringList list;
    // The start folder is given with a trailing separator, while expectedWalk starts from "R"
    // without one. Equal lists therefore mean no "//" appears in the walk's paths.
    AddFilesRecursive(tree.path(QStringLiteral("R/")), QStringLiteral("*.dwg"), list);
    QStringList expected;
    expectedWalk(tree.path(QStringLiteral("R")), expected);
    // Checking for seven entries keeps an empty walk on both sides from passing the comparison
    // vacuously.
    ASSERT_EQ(expected.size(), 7);
    // The trailing separator of the start folder is not doubled.
    EXPECT_EQ(list, expected);
}

TEST(AddFilesRecursive, SkipsFoldersItCannotListAndReportsNothing) {
    Tree tree{"R/a.dwg"};
    QStringList list;
    // A start folder that does not exist, and an empty start path, both give 0 and add nothing to
    // the list.
    EXPECT_EQ(AddFilesRecursive(tree.path(QStringLiteral("missing")), QStringLiteral("*.dwg"), list), 0);
    EXPECT_EQ(AddFilesRecursive(QString(), QStringLiteral("*"), list), 0);
    EXPECT_TRUE(list.isEmpty());
    Tree locked{"R/ok.dwg", "R/shut/no.dwg"};
    // With only the owner's write bit set, R/shut cannot be listed or entered by an unprivileged
    // user.
    ASSERT_TRUE(QFile::setPermissions(locked.path(QStringLiteral("R/shut")), QFileDevice::WriteOwner));
    // The lambda packs the added count, the found paths and the skipped paths into one line of
    // text, which run.saw() then gives back. The expected line shows no.dwg is not found and the
    // skipped callback is never called.
    const UnprivilegedRun run = runUnprivileged({locked.root()}, [&] {
        QStringList found, skipped;
        WalkCallbacks callbacks;
        callbacks.skipped = [&](const QString& path) { skipped << path; };
        const qint64 added =
            AddFilesRecursive(locked.path(QStringLiteral("R")), QStringLiteral("*.dwg"), found, callbacks);
        return QByteArray::number(added) + ": " + found.join(u' ').toUtf8() +
               ", skipped: " + skipped.join(u' ').toUtf8();
    });
    // Read, write and execute are restored before any ASSERT can return from the test, so the
    // QTemporaryDir is not left holding a folder it cannot list.
    QFile::setPermissions(locked.path(QStringLiteral("R/shut")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(run.ran) << run.said.toStdString();
    EXPECT_EQ(run.saw(), QString(QStringLiteral("1: ") + locked.path(QStringLiteral("R/ok.dwg")) +
                                 QStringLiteral(", skipped: ")));
}

TEST(AddFilesRecursive, FollowsLinksButNeverRoundACycle) {
    Tree tree{"R/a.dwg", "R/sub/b.dwg", "elsewhere/c.dwg"};
    // R/sub/back points back at R, which makes a cycle through the tree.
    ASSERT_TRUE(QFile::link(tree.path(QStringLiteral("R")), tree.path(QStringLiteral("R/sub/back"))));
    ASSERT_TRUE(QFile::link(tree.path(QStringLiteral("elsewhere")), tree.path(QStringLiteral("R/other"))));
    // R/loop points at R/sub, so sub can be reached twice. b.dwg must still be listed only once.
    ASSERT_TRUE(QFile::link(tree.path(QStringLiteral("R/sub")), tree.path(QStringLiteral("R/loop"))));
    QStringList list;
    AddFilesRecursive(tree.path(QStringLiteral("R")), QStringLiteral("*.dwg"), list);
    // a.dwg once, b.dwg once (through sub or through loop, whichever is listed first),
    // c.dwg through the link to a folder outside.
    ASSERT_EQ(list.size(), 3) << list.join(u' ').toStdString();
    // b.dwg's path is not checked because it may be found through either sub or loop.
    EXPECT_TRUE(list.contains(tree.path(QStringLiteral("R/a.dwg"))));
    EXPECT_TRUE(list.contains(tree.path(QStringLiteral("R/other/c.dwg"))));
}

TEST(AddFilesRecursive, CallsBackAtEveryFolderAndFillsTheQueueAsItGoes) {
    // This builds four folders: R, s1, s2 and the empty s2/t. Four visits therefore means the
    // callback also fires for an empty folder.
    Tree tree{"R/a.dwg", "R/s1/b.dwg", "R/s2/c.dwg", "R/s2/t/"};
    DrawingQueue queue;
    queue.Append(QStringLiteral("first"));
    QStringList visited;
    QList<int> countsSeen;
    WalkCallbacks cb;
    // Each call records the folder and the queue's size at the moment the walk enters it.
    cb.enteringDirectory = [&](const QString& dir) {
        visited.append(dir);
        countsSeen.append(queue.Count());
    };
    // The count is this walk's alone, whatever the queue held before.
    EXPECT_EQ(AddFilesRecursive(tree.path(QStringLiteral("R")), QStringLiteral("*.DWG"), queue, cb), 3);
    EXPECT_EQ(visited.size(), 4);
    // Four entries: "first" plus the three drawings, with "first" still at row 0.
    EXPECT_EQ(queue.Count(), 4);
    EXPECT_EQ(queue.Entry(0), QStringLiteral("first"));
    // Entries arrive while the walk goes on, not only at its end.
    EXPECT_GT(countsSeen.last(), 1);
}

struct ExistsCase {
    const char* name;
    const char* relative; // "" for the empty path
    bool directory;
    bool exists;
};

void PrintTo(const ExistsCase& c, std::ostream* os) {
    *os << c.name;
}

class PathExistsTest : public ::testing::TestWithParam<ExistsCase> {};

TEST_P(PathExistsTest, AnswersForFilesAndFolders) {
    const ExistsCase& c = GetParam();
    Tree tree{"D/a.dwg", "D/sub/", "D/.hidden"};
    // An empty relative path gives an empty QString, not the root of the tree.
    const QString path = *c.relative ? tree.path(QString::fromUtf8(c.relative)) : QString();
    EXPECT_EQ(PathExists(path, c.directory), c.exists);
}

// PathExists accepts a file even when the folder flag is set. A folder is accepted only when the
// flag is set. A trailing separator after a file makes the check fail. A wildcard in the last part
// counts if anything matches, ignoring case. The file D/.hidden exists but is reported as missing.
INSTANTIATE_TEST_SUITE_P(Cases, PathExistsTest,
                         ::testing::Values(ExistsCase{"empty", "", true, false},
                                           ExistsCase{"file", "D/a.dwg", false, true},
                                           ExistsCase{"file_with_dir_flag", "D/a.dwg", true, true},
                                           ExistsCase{"dir_without_flag", "D/sub", false, false},
                                           ExistsCase{"dir_with_flag", "D/sub", true, true},
                                           ExistsCase{"dir_with_separator", "D/sub/", true, true},
                                           ExistsCase{"file_with_separator", "D/a.dwg/", true, false},
                                           ExistsCase{"missing", "D/b.dwg", false, false},
                                           ExistsCase{"wildcard", "D/*.DWG", false, true},
                                           ExistsCase{"wildcard_none", "D/*.bak", false, false},
                                           ExistsCase{"hidden_is_not_normal", "D/.hidden", false, false}));

// The first argument may contain a wildcard. The name found on disk is then compared with the
// second argument, ignoring case, and a path that matches nothing gives false.
TEST(FileNameMatches, ComparesTheFoundNameWithoutRegardToCase) {
    Tree tree{"E/acad.exe"};
    EXPECT_EQ(FileNameMatches(tree.path(QStringLiteral("E/acad.exe")), QStringLiteral("ACAD.EXE")), true);
    EXPECT_EQ(FileNameMatches(tree.path(QStringLiteral("E/acad.exe")), QStringLiteral("acadlt.exe")), false);
    // "ac*.exe" resolves to acad.exe, and that found name is what gets compared with "Acad.Exe".
    EXPECT_EQ(FileNameMatches(tree.path(QStringLiteral("E/ac*.exe")), QStringLiteral("Acad.Exe")), true);
    EXPECT_EQ(FileNameMatches(tree.path(QStringLiteral("E/none.exe")), QStringLiteral("none.exe")), false);
}

} // namespace
