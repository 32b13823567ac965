/*
 * Tests the clipboard export of the drawing queue. Each table case fills a DrawingQueue, may
 * select some rows, and copies either the selection or the whole list onto a FakeClipboard that
 * already holds text. It then expects the exact clipboard text and a single information box that
 * reports how many items were copied. Copying the whole list joins lines with CR LF and adds none
 * after the last line. Copying the selection ends every line with CR LF. The closing tests cover
 * CopyListToClipboard on a plain list and copyLine with Posix paths.
 */
#include "queue/ClipboardExport.h"

#include "queue/DrawingQueue.h"
#include "QueuePrinters.h"
#include "support/FakeClipboard.h"
#include "support/FakeMessageBoxes.h"

#include <gtest/gtest.h>

using namespace kestrune;
using kestrune::test::FakeClipboard;
using kestrune::test::FakeMessageBoxes;

namespace {

// Three entries spread over two drives and two folders, shared by the table cases, so every name
// form shows that only the part after the last backslash survives.
const QStringList kEntries{QStringLiteral("C:\\P\\A1.DWG"), QStringLiteral("C:\\P\\B2.DWG"),
                           QStringLiteral("D:\\Q\\C3.DWG")};

// One table row: selectedOnly picks copySelectedToClipboard over copyAllToClipboard, selected
// lists the queue rows to select, text is the exact clipboard content expected and reported is the
// count the box must show.
struct CopyCase {
    const char* name;
    bool selectedOnly;
    CopyForm form;
    QStringList entries;
    QList<int> selected;
    const char* text;
    int reported;
};

// Gives each instance its case name in test output instead of a byte dump of the struct.
void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.name;
}

class CopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyTest, PutsTheLayoutOnTheClipboardAndReportsTheCount) {
    const CopyCase& c = GetParam();
    DrawingQueue queue;
    queue.SetEntries(c.entries);
    for (int row : c.selected)
        queue.Select(row);
    FakeClipboard clipboard;
    // Pre-filled so that an empty expected text proves the clipboard was overwritten rather than
    // left alone.
    clipboard.setText(QStringLiteral("old"));
    FakeMessageBoxes boxes;
    if (c.selectedOnly)
        copySelectedToClipboard(queue, c.form, PathStyle::Windows, clipboard, boxes);
    else
        copyAllToClipboard(queue.Entries(), c.form, PathStyle::Windows, clipboard, boxes);
    EXPECT_EQ(clipboard.text(), QString::fromUtf8(c.text));
    // An ASSERT, because the checks below read first(), which needs exactly one box to exist.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("Done..."));
    EXPECT_EQ(boxes.shown().first().text,
              QString::number(c.reported) + QStringLiteral(" Items Copied to the Clipboard"));
    EXPECT_EQ(boxes.shown().first().icon, MsgIcon::Information);
}

// In selected_in_queue_order, rows 2 and 0 are selected in that order, yet the text lists A1
// before C3, so the order follows the queue, not the order of selection; no_separator shows that a
// name without a backslash is copied whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyTest,
    ::testing::Values(
        CopyCase{"all_with_path",
                 false,
                 CopyForm::WithPath,
                 kEntries,
                 {},
                 "C:\\P\\A1.DWG\r\nC:\\P\\B2.DWG\r\nD:\\Q\\C3.DWG",
                 3},
        CopyCase{"all_with_extension",
                 false,
                 CopyForm::WithExtension,
                 kEntries,
                 {},
                 "A1.DWG\r\nB2.DWG\r\nC3.DWG",
                 3},
        CopyCase{
            "all_without_extension", false, CopyForm::WithoutExtension, kEntries, {}, "A1\r\nB2\r\nC3", 3},
        CopyCase{"selected_with_path", true, CopyForm::WithPath, kEntries, {1}, "C:\\P\\B2.DWG\r\n", 1},
        CopyCase{"selected_in_queue_order",
                 true,
                 CopyForm::WithExtension,
                 kEntries,
                 {2, 0},
                 "A1.DWG\r\nC3.DWG\r\n",
                 2},
        CopyCase{"selected_without_extension",
                 true,
                 CopyForm::WithoutExtension,
                 kEntries,
                 {0, 1, 2},
                 "A1\r\nB2\r\nC3\r\n",
                 3},
        CopyCase{"selected_none", true, CopyForm::WithPath, kEntries, {}, "", 0},
        CopyCase{"empty_queue_with_extension", false, CopyForm::WithExtension, {}, {}, "", 0},
        // Exactly four characters go: of A1.DWGX only "A1." is left.
        CopyCase{"four_characters_go", false, CopyForm::WithoutExtension, {"C:\\P\\A1.DWGX"}, {}, "A1.", 1},
        // A name too short for an extension keeps its line, empty.
        CopyCase{"short_name", false, CopyForm::WithoutExtension, {"C:\\P\\AB", "C:\\X.DWG"}, {}, "\r\nX", 2},
        CopyCase{"no_separator", false, CopyForm::WithExtension, {"plain.dwg"}, {}, "plain.dwg", 1}));

// Duplicates stay, the lines are joined with no CR LF after the last one, and the box counts both
// lines, giving "2".
TEST(CopyListToClipboard, CopiesAnyListJoinedByCrLf) {
    FakeClipboard clipboard;
    FakeMessageBoxes boxes;
    CopyListToClipboard({QStringLiteral("/a/x.dwg"), QStringLiteral("/a/x.dwg")}, clipboard, boxes);
    EXPECT_EQ(clipboard.text(), QStringLiteral("/a/x.dwg\r\n/a/x.dwg"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("2 Items Copied to the Clipboard")});
}

// With PathStyle::Posix the name is cut after the last forward slash; WithoutExtension then drops
// ".dwg", so "/home/cad/A1.dwg" gives "A1".
TEST(CopyLine, PosixPathsSplitAtSlash) {
    EXPECT_EQ(copyLine(QStringLiteral("/home/cad/A1.dwg"), CopyForm::WithoutExtension, PathStyle::Posix),
              QStringLiteral("A1"));
    EXPECT_EQ(copyLine(QStringLiteral("/home/cad/A1.dwg"), CopyForm::WithExtension, PathStyle::Posix),
              QStringLiteral("A1.dwg"));
}

} // namespace
