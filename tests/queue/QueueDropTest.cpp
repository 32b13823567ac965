/*
 * Tests how dropped items reach the queue. dropOntoQueue takes a list of paths, two patterns and a
 * PathStyle, and appends to a DrawingQueue. listLinesToQueue picks queue entries out of a text
 * list. droppedFiles pulls local file paths out of QMimeData. The QueueDropTest fixture provides a
 * temporary folder and make(), which writes files into it.
 */
#include "queue/QueueDrop.h"

#include "queue/DrawingQueue.h"
#include "QueuePrinters.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

using namespace kestrune;
using kestrune::test::readBytes;
using kestrune::test::writeBytes;

namespace {

class QueueDropTest : public ::testing::Test {
  protected:
    // Only builds the path; nothing is created on disk.
    QString path(const char* relative) const { return m_dir.path() + u'/' + QString::fromUtf8(relative); }
    // Creates the parent folders, writes the bytes (default "x") and returns the full path, ready
    // to be dropped.
    QString make(const char* relative, const QByteArray& bytes = "x") {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).path());
        writeBytes(p, bytes);
        return p;
    }

    QTemporaryDir m_dir;
    DrawingQueue queue;
};

// The list from the description: two quoted drive paths, a UNC path, a backup file.
const QByteArray kWindowsList =
    "\"C:\\P\\A.DWG\"\r\n\"C:\\P\\B.DWG\"\r\n\\\\SERVER\\P\\C.DWG\r\nC:\\P\\D.BAK\r\n";

// Of the four lines, only the two drive-letter paths come through. The UNC line and the .BAK line
// add nothing.
TEST_F(QueueDropTest, TextListKeepsQuotedDrivePathsOnlyInWindowsForm) {
    const QString list = make("lists/JOB.TXT", kWindowsList);
    dropOntoQueue({list}, {QStringLiteral("*.dwg"), QStringLiteral("*.dwg"), PathStyle::Windows}, queue);
    EXPECT_EQ(queue.Entries(), (QStringList{"C:\\P\\A.DWG", "C:\\P\\B.DWG"}));
    // The dropped list file is read but never written.
    EXPECT_EQ(readBytes(list), kWindowsList) << "a dropped file is never changed";
}

struct ListLineCase {
    const char* name;
    const char* text;
    PathStyle style;
    QStringList kept;
};

void PrintTo(const ListLineCase& c, std::ostream* os) {
    *os << c.name;
}

class ListLinesTest : public ::testing::TestWithParam<ListLineCase> {};

TEST_P(ListLinesTest, KeepsLinesOfTheStylesForm) {
    const ListLineCase& c = GetParam();
    EXPECT_EQ(listLinesToQueue(QString::fromUtf8(c.text), QStringLiteral("*.dwg"), c.style), c.kept);
}

// In Posix style the quotes around "/srv/b.DWG" are removed and the upper-case extension still
// matches. The relative path and the .bak line are dropped. A Windows path gives nothing in Posix
// style, and a lone CR splits lines just as CR LF does.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListLinesTest,
    ::testing::Values(ListLineCase{"posix_paths",
                                   "/home/cad/a.dwg\n\"/srv/b.DWG\"\nrelative/c.dwg\n/x/d.bak\n",
                                   PathStyle::Posix,
                                   {"/home/cad/a.dwg", "/srv/b.DWG"}},
                      ListLineCase{"windows_lines_in_posix_style", "C:\\P\\A.DWG\r\n", PathStyle::Posix, {}},
                      ListLineCase{"lone_cr_ends_a_line",
                                   "C:\\A.DWG\rC:\\B.DWG",
                                   PathStyle::Windows,
                                   {"C:\\A.DWG", "C:\\B.DWG"}},
                      // A quote at one end only stays, and the line then matches nothing.
                      ListLineCase{"half_quoted", "\"C:\\A.DWG\r\nC:\\B.DWG\"\r\n", PathStyle::Windows, {}},
                      // A lone quote is a line like any other: the lines after it still count.
                      ListLineCase{"lone_quote", "\"\r\nC:\\A.DWG\r\n", PathStyle::Windows, {"C:\\A.DWG"}},
                      ListLineCase{"empty_quotes", "\"\"\r\n", PathStyle::Windows, {}}));

// C.BAK is left out. The walked entries come after /before.dwg, and the call returns Handled.
TEST_F(QueueDropTest, FolderIsWalkedWithTheFilterAfterWhatTheQueueHeld) {
    make("drop/A.DWG");
    make("drop/sub/B.dwg");
    make("drop/sub/C.BAK");
    queue.Append(QStringLiteral("/before.dwg"));
    EXPECT_EQ(dropOntoQueue({path("drop")},
                            {QStringLiteral("*.dwg"), QStringLiteral("*.dwg"), PathStyle::Posix}, queue),
              DropOutcome::Handled);
    ASSERT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.Entry(0), QStringLiteral("/before.dwg"));
    QStringList walked = queue.Entries().mid(1);
    // The walked part is sorted because its order follows the file system.
    walked.sort();
    EXPECT_EQ(walked, (QStringList{path("drop/A.DWG"), path("drop/sub/B.dwg")}));
}

// With "*.*" as the first pattern, JOB.TXT matches, so it is queued as itself and its lines are
// not read.
TEST_F(QueueDropTest, FileMatchingTheFilterIsAddedItselfEvenATextList) {
    const QString list = make("JOB.TXT", kWindowsList);
    const QString dwg = make("A.dwg");
    dropOntoQueue({list, dwg}, {QStringLiteral("*.*"), QStringLiteral("*.dwg"), PathStyle::Windows}, queue);
    EXPECT_EQ(queue.Entries(), (QStringList{list, dwg}));
}

// The CSV file and the missing file add nothing. The list's single line lands between the two
// drawings, so entries keep the order in which they were dropped.
TEST_F(QueueDropTest, OtherFilesAreIgnoredAndOrderIsKept) {
    const QString csv = make("x.CSV", "C:\\P\\A.DWG\r\n");
    const QString first = make("1.dwg");
    const QString list = make("l.txt", "\"C:\\Q\\Z.dwg\"\r\n");
    const QString last = make("2.DWG");
    const QString gone = path("missing.txt");
    dropOntoQueue({csv, first, gone, list, last},
                  {QStringLiteral("*.dwg"), QStringLiteral("*.dwg"), PathStyle::Windows}, queue);
    EXPECT_EQ(queue.Entries(), (QStringList{first, "C:\\Q\\Z.dwg", last}));
}

// Only file URLs are taken, in the order given. The https URL is skipped, a text-only QMimeData
// gives nothing, and so does a null pointer.
TEST(DroppedFiles, TakesLocalFilesInOrderAndNothingElse) {
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/b/2.dwg")),
                   QUrl(QStringLiteral("https://example.com/x.dwg")),
                   QUrl::fromLocalFile(QStringLiteral("/a/1.dwg"))});
    EXPECT_EQ(droppedFiles(&files), (QStringList{"/b/2.dwg", "/a/1.dwg"}));
    QMimeData text;
    text.setText(QStringLiteral("/a/1.dwg"));
    EXPECT_TRUE(droppedFiles(&text).isEmpty());
    EXPECT_TRUE(droppedFiles(nullptr).isEmpty());
}

// An empty drop returns NoFiles and leaves the queue empty.
TEST_F(QueueDropTest, NoFileListMeansNothingHappens) {
    EXPECT_EQ(dropOntoQueue({}, {QStringLiteral("*.dwg"), QStringLiteral("*.dwg"), PathStyle::Posix}, queue),
              DropOutcome::NoFiles);
    EXPECT_EQ(queue.Count(), 0);
}

} // namespace
