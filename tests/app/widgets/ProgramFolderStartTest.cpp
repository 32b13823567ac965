/*
 * Checks the box that warns of a program folder that cannot be written. The read-only test runs
 * two starts of one harness inside runWithReadOnlyFolders and collects its failures as text, since
 * the checks run inside that call and are reported through its result. The other test starts in a
 * writable folder and expects no such box.
 */
#include "shell/ProgramFolderCheck.h"
#include "app/widgets/MainWindowHarness.h"
#include "support/ReadOnlyFolders.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Counts only boxes whose text exactly matches the warning for this folder.
int folderBoxes(const FakeMessageBoxes& boxes, const QString& folder) {
    int n = 0;
    for (const MessageBoxRequest& r : boxes.shown())
        if (r.text == programFolderNotWritableText(folder))
            ++n;
    return n;
}

// Matching on the opening words alone also catches a box that names some other folder.
int anyFolderBoxes(const FakeMessageBoxes& boxes) {
    int n = 0;
    for (const QString& text : boxes.texts())
        if (text.startsWith(QStringLiteral("Kestrune cannot save anything")))
            ++n;
    return n;
}

// The start in a read-only program folder says so once, naming the folder, as a warning;
// a second start in the same run says nothing more.
TEST(ProgramFolderStart, ReadOnlyFolderIsToldOnceAtStart) {
    MainWindowHarness h;
    const QString folder = h.dir.path();
    const auto run = runWithReadOnlyFolders({folder}, [&]() -> QByteArray {
        if (!h.start())
            return "the program did not start";
        QByteArray failures;
        if (folderBoxes(h.boxes, folder) != 1)
            failures += "boxes naming the folder after the start: " +
                        QByteArray::number(folderBoxes(h.boxes, folder)) + "\n";
        for (const MessageBoxRequest& r : h.boxes.shown())
            if (r.text == programFolderNotWritableText(folder) &&
                (r.title != kAppTitle || r.icon != MsgIcon::Warning || r.buttons != MsgButtons::Ok))
                failures += "the box is no warning of the program with OK\n";
        // The second start reuses the same controller and the same message boxes, so any repeated
        // warning would add to the count.
        h.start();
        if (folderBoxes(h.boxes, folder) != 1)
            failures += "a second start told it again\n";
        return failures;
    });
    // The test is skipped, not failed, when the system cannot make the folder read-only.
    if (!run.ran)
        GTEST_SKIP() << "this system gives tests no mount namespace: " << run.said.toStdString();
    EXPECT_TRUE(run.passed) << run.said.toStdString();
}

TEST(ProgramFolderStart, WritableFolderStartsWithoutTheBox) {
    MainWindowHarness h;
    ASSERT_NE(h.start(), nullptr);
    EXPECT_EQ(anyFolderBoxes(h.boxes), 0) << h.boxes.texts().join(u'\n').toStdString();
}

} // namespace
