/*
 * Tests the queue checks: duplicate removal, verifying that queued files can be read and written,
 * and removing files a check reported. Each check runs on a DrawingQueue, and any message box it
 * would show goes to a FakeMessageBoxes that records its title, text and icon. Cases are written
 * as comma-separated strings and split into lists. FakeProbe answers file questions from two
 * tables, while the real-file tests use permissions and runUnprivileged.
 */
#include "queue/QueueChecks.h"

#include "queue/DrawingQueue.h"
#include "QueuePrinters.h"
#include "support/FakeMessageBoxes.h"
#include "support/TestEnv.h"
#include "support/UnprivilegedRun.h"

#include <gtest/gtest.h>
#include <map>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;
using kestrune::test::FakeMessageBoxes;
using kestrune::test::runUnprivileged;
using kestrune::test::UnprivilegedRun;
using kestrune::test::writeBytes;

namespace {

// Empty fields are kept, so ",a," becomes three entries, two of which are empty.
QStringList split(const char* text) {
    return QString::fromUtf8(text).split(u',');
}

struct DuplicateCase {
    const char* name;
    const char* input;
    const char* after;
    int removed;
};

void PrintTo(const DuplicateCase& c, std::ostream* os) {
    *os << c.name;
}

class RemoveDuplicatesTest : public ::testing::TestWithParam<DuplicateCase> {};

// The queue version and the plain-list version removeDuplicateEntries are held to the same
// results. Only the queue version shows a box.
TEST_P(RemoveDuplicatesTest, KeepsTheLastOfEachGroup) {
    const DuplicateCase& c = GetParam();
    DrawingQueue queue;
    queue.SetEntries(split(c.input));
    FakeMessageBoxes boxes;
    // The count of removed entries is returned, and exactly one "Done..." information box is
    // shown, even when the count is 0.
    EXPECT_EQ(RemoveDuplicateEntries(queue, boxes), c.removed);
    EXPECT_EQ(queue.Entries(), split(c.after));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("Done..."));
    EXPECT_EQ(boxes.shown().first().text,
              QString::number(c.removed) + QStringLiteral(" Duplicate Items Removed "));
    EXPECT_EQ(boxes.shown().first().icon, MsgIcon::Information);

    QStringList plain = split(c.input);
    EXPECT_EQ(removeDuplicateEntries(plain), c.removed);
    EXPECT_EQ(plain, split(c.after));
}

// In "case_variants", C:\A.DWG at 0 and 3 and c:\a.dwg at 1 form one group. Only the last member,
// at index 3, survives, which gives "C:\B.DWG,C:\A.DWG" and 2 removed. "single_empty_entry" shows
// that one empty entry is not a duplicate of anything.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveDuplicatesTest,
    ::testing::Values(DuplicateCase{"case_variants", "C:\\A.DWG,c:\\a.dwg,C:\\B.DWG,C:\\A.DWG",
                                    "C:\\B.DWG,C:\\A.DWG", 2},
                      DuplicateCase{"none", "C:\\A.DWG,C:\\B.DWG", "C:\\A.DWG,C:\\B.DWG", 0},
                      DuplicateCase{"single_empty_entry", "a,,b", "a,,b", 0},
                      DuplicateCase{"two_empty_entries", ",a,", "a,", 1},
                      DuplicateCase{"last_spelling_wins", "x,X,y,x", "y,x", 2},
                      // Beyond ASCII, case is still ignored, but other letters stay apart.
                      DuplicateCase{"accented_case_variants", "/Ä/Café.dwg,/ä/CAFÉ.DWG,/a/Cafe.dwg",
                                    "/ä/CAFÉ.DWG,/a/Cafe.dwg", 1},
                      DuplicateCase{"greek_case_variants", "/ΣΧΈΔΙΟ.dwg,/b.dwg,/σχέδιο.DWG", "/b.dwg,/σχέδιο.DWG",
                                    1}));

/// Answers for paths named in a table; everything else is fine.
class FakeProbe final : public IFileAccessProbe {
  public:
    // A path missing from this table counts as readable.
    std::map<QString, bool> readable;
    // A path missing from this table counts as writable. A mapped std::nullopt stands for an
    // answer that could not be given.
    std::map<QString, std::optional<bool>> writable;
    bool canOpenForReading(const QString& p) const override {
        const auto it = readable.find(p);
        return it == readable.end() || it->second;
    }
    // A mapped value is returned as it is, including an empty optional.
    std::optional<bool> isWritable(const QString& p) const override {
        const auto it = writable.find(p);
        return it == writable.end() ? std::optional<bool>(true) : it->second;
    }
};

// vanished.dwg, whose writability is unknown, is not reported. locked.dwg is reported each time it
// is queued, and the report keeps queue order.
TEST(VerifyQueueFiles, ReportsUnreadableAndReadOnlyFilesInQueueOrder) {
    FakeProbe probe;
    probe.readable[QStringLiteral("locked.dwg")] = false;
    probe.writable[QStringLiteral("readonly.dwg")] = false;
    probe.writable[QStringLiteral("vanished.dwg")] = std::nullopt; // deleted between the two tests
    const QStringList queue = split("ok.dwg,locked.dwg,readonly.dwg,vanished.dwg,locked.dwg");
    EXPECT_EQ(VerifyQueueFiles(queue, probe), split("locked.dwg,readonly.dwg,locked.dwg"));
}

TEST(VerifyQueueFiles, RealFilesMissingAndFoldersAreReported) {
    QTemporaryDir dir;
    const QString ok = dir.filePath(QStringLiteral("ok.dwg"));
    writeBytes(ok, "AC1015");
    const QString folder = dir.filePath(QStringLiteral("FOLDER.DWG"));
    QDir().mkpath(folder);
    const QString missing = dir.filePath(QStringLiteral("missing.dwg"));
    // Called without a probe, against the real file system: a folder named like a drawing, a
    // missing file and an empty path are all reported, while the ordinary file is not.
    EXPECT_EQ(VerifyQueueFiles({ok, folder, missing, QString()}), (QStringList{folder, missing, QString()}));
}

TEST(VerifyQueueFiles, RealReadOnlyAndUnreadableFilesAreReported) {
    QTemporaryDir dir;
    const QString readOnly = dir.filePath(QStringLiteral("ro.dwg"));
    const QString noRead = dir.filePath(QStringLiteral("wo.dwg"));
    const QString ok = dir.filePath(QStringLiteral("ok.dwg"));
    for (const QString& file : {readOnly, noRead, ok})
        writeBytes(file, "x");
    // Owner read only: the file can be opened but not written, so it is reported.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
    // Owner write only: the file cannot be opened for reading, so it is reported as well.
    ASSERT_TRUE(QFile::setPermissions(noRead, QFileDevice::WriteOwner));
    const UnprivilegedRun run = runUnprivileged({dir.path()}, [&] {
        return VerifyQueueFiles({readOnly, ok, noRead}).join(u' ').toUtf8();
    });
    ASSERT_TRUE(run.ran) << run.said.toStdString();
    // ok.dwg is left out, and the two reported files come in the order they were given.
    EXPECT_EQ(run.saw(), QString(readOnly + u' ' + noRead));
}

TEST(VerifyQueueFiles, AllAvailableBox) {
    FakeMessageBoxes boxes;
    reportAllFilesAvailable(boxes);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("Files Verified"));
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("All Files in Queue are Available."));
    // The "all available" box uses the Warning icon, not Information.
    EXPECT_EQ(boxes.shown().first().icon, MsgIcon::Warning);
}

struct RemovalCase {
    const char* name;
    const char* queue;
    const char* report;
    const char* after;
    int removed;
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

class RemoveReportedTest : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(RemoveReportedTest, RemovesEveryQueuedCopyOfExactText) {
    const RemovalCase& c = GetParam();
    DrawingQueue queue;
    queue.SetEntries(split(c.queue));
    FakeMessageBoxes boxes;
    // The count of removed rows is returned. A box is shown only when that count is greater than
    // 0.
    EXPECT_EQ(removeReportedFiles(queue, split(c.report), boxes), c.removed);
    EXPECT_EQ(queue.Entries(), split(c.after));
    if (c.removed == 0) {
        EXPECT_TRUE(boxes.shown().isEmpty());
    } else {
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().title, QStringLiteral(" Removal Results"));
        EXPECT_EQ(boxes.shown().first().text,
                  QString::number(c.removed) + QStringLiteral(" Files have been Removed from the Queue."));
        EXPECT_EQ(boxes.shown().first().icon, MsgIcon::Warning);
    }
}

// Matching uses the exact text, so one report line removes every queued copy. In "listed_twice", x
// is reported twice but only the two queued copies go, giving a count of 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveReportedTest,
    ::testing::Values(RemovalCase{"reported_once_queued_three_times",
                                  "C:\\A.DWG,C:\\B.DWG,C:\\A.DWG,C:\\A.DWG", "C:\\A.DWG", "C:\\B.DWG", 3},
                      // Case counts here, unlike for duplicates.
                      RemovalCase{"case_counts", "C:\\A.DWG,c:\\a.dwg", "C:\\A.DWG", "c:\\a.dwg", 1},
                      RemovalCase{"listed_twice", "x,y,x", "x,x", "y", 2},
                      RemovalCase{"nothing_left_to_remove", "y", "x", "y", 0}));

} // namespace
