/*
 * Tests frmDWGFilter, the window that keeps saved file patterns in filter.dat in the program
 * directory. prepare reads the file only on its first call, and every call sets the edited pattern
 * from its argument. Add and Remove change the list and rewrite the whole file in the list's
 * order, with CR LF after each line. A double-click hands a pattern back through patternChosen and
 * hides the window. When the write fails, the list is kept for the run, the file stays as it was,
 * and no box appears.
 */
#include "queue/widgets/frmDWGFilter.h"

#include "gui/FormBuilder.h"
#include "support/DesktopDoubles.h"
#include "support/FakeMessageBoxes.h"
#include "support/MemorySettingsStore.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"
#include "support/UnprivilegedRun.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class frmDWGFilterTest : public ::testing::Test {
  protected:
    // services takes references to the members declared above it, so they are built first.
    frmDWGFilterTest()
        : clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
          services{store, boxes, clock, prog.env(), desktop.user, desktop.starter, desktop.clipboard} {}

    // The window is made but not shown; tests that click items show it first so rows have
    // geometry.
    void SetUp() override { window = std::make_unique<frmDWGFilter>(services); }

    // filter.dat in the temporary program directory; a new fixture starts without it.
    QString file() const { return prog.file(QStringLiteral("filter.dat")); }
    QListWidget* list() const { return control<QListWidget>(window.get(), "List1"); }
    QLineEdit* edit() const { return control<QLineEdit>(window.get(), "tbDWGFilter"); }
    QPushButton* button(const char* name) const { return control<QPushButton>(window.get(), name); }
    // A row's rectangle in viewport coordinates, for aiming clicks; it has a useful value only
    // after the window is shown.
    QRect itemRect(int row) const { return list()->visualItemRect(list()->item(row)); }

    // Types into the edit and presses Add, as a user would; an empty string is a valid step.
    void addTyped(const QString& pattern) {
        edit()->setText(pattern);
        button("cmdAdd")->click();
    }

    TempProgramDir prog;
    MemorySettingsStore store;
    FakeMessageBoxes boxes;
    FixedClock clock;
    DesktopDoubles desktop;
    AppServices services;
    std::unique_ptr<frmDWGFilter> window;
};

TEST_F(frmDWGFilterTest, DesignedControls) {
    EXPECT_EQ(window->windowTitle(), "  File Filter");
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(button("cmdRemove")->text(), "&Remove");
    EXPECT_EQ(button("cmdAdd")->text(), "&Add");
    EXPECT_EQ(list()->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(frmDWGFilterTest, FirstDisplayWithoutAFileCreatesItEmpty) {
    // The file is created at the first display even with nothing in it, and it holds no bytes, not
    // even a line end.
    ASSERT_FALSE(QFileInfo::exists(file()));
    window->prepare(QStringLiteral("*.dwg"));
    EXPECT_TRUE(QFileInfo::exists(file()));
    EXPECT_EQ(readBytes(file()), QByteArray());
    EXPECT_TRUE(window->shownPatterns().isEmpty());
    EXPECT_EQ(window->editedPattern(), "*.dwg") << "the selector's pattern is the one edited";
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(frmDWGFilterTest, TheFileIsReadOnlyAtTheFirstDisplay) {
    // Mixed line ends out of order: CR LF, a lone CR and a lone LF each end a line, and the list
    // comes out A, b, c.
    writeBytes(file(), "b*.dwg\r\nA*.dwg\rc*.dwg\n");
    window->prepare(QStringLiteral("*.*"));
    EXPECT_EQ(window->shownPatterns(), (QStringList{"A*.dwg", "b*.dwg", "c*.dwg"}));
    // A later change of the file is not read: the window keeps its list for the run.
    writeBytes(file(), "z*.dwg\r\n");
    // The second prepare keeps its list despite the changed file; only the edited pattern follows
    // the argument.
    window->prepare(QStringLiteral("x*"));
    EXPECT_EQ(window->shownPatterns(), (QStringList{"A*.dwg", "b*.dwg", "c*.dwg"}));
    EXPECT_EQ(window->editedPattern(), "x*");
}

// Each step: the pattern typed and "&Add"; the list and the file after it, byte for byte.
TEST_F(frmDWGFilterTest, AddKeepsOneOfEachPatternWithCaseCounting) {
    // Steps run in order against one window. A repeated *.dwg adds nothing, and *.DWG is added
    // because case counts. An empty pattern adds nothing, yet the file is written again each time.
    const struct {
        const char* typed;
        QStringList list;
        QByteArray file;
    } steps[] = {
        {"*.dwg", {"*.dwg"}, "*.dwg\r\n"},
        {"*.dwg", {"*.dwg"}, "*.dwg\r\n"},
        {"*.DWG", {"*.dwg", "*.DWG"}, "*.dwg\r\n*.DWG\r\n"},
        {"A1*.dwg", {"*.dwg", "*.DWG", "A1*.dwg"}, "*.dwg\r\n*.DWG\r\nA1*.dwg\r\n"},
        {"", {"*.dwg", "*.DWG", "A1*.dwg"}, "*.dwg\r\n*.DWG\r\nA1*.dwg\r\n"},
    };
    // An empty pattern from the selector, so the edit starts empty.
    window->prepare(QString());
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        addTyped(QString::fromLatin1(s.typed));
        EXPECT_EQ(window->shownPatterns(), s.list);
        EXPECT_EQ(readBytes(file()), s.file);
    }
}

TEST_F(frmDWGFilterTest, AnEmptyPatternStillRewritesTheFile) {
    // Lone LF and lone CR are line ends when read; the rewrite gives every line its CR LF.
    writeBytes(file(), "b*\na*\r");
    window->prepare(QString());
    addTyped(QString());
    EXPECT_EQ(window->shownPatterns(), (QStringList{"a*", "b*"}));
    // a* comes before b* in the rewritten file, in the order the list shows.
    EXPECT_EQ(readBytes(file()), QByteArray("a*\r\nb*\r\n"));
}

TEST_F(frmDWGFilterTest, ClickShowsThePatternRemoveTakesItAndSaves) {
    writeBytes(file(), "a*\r\nb*\r\nc*\r\n");
    window->prepare(QString());
    window->show();
    // A single click on row 1 puts its pattern, b*, into the edit.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, itemRect(1).center());
    EXPECT_EQ(window->editedPattern(), "b*");
    // Remove takes the selected row and saves at once.
    button("cmdRemove")->click();
    EXPECT_EQ(window->shownPatterns(), (QStringList{"a*", "c*"}));
    EXPECT_EQ(readBytes(file()), QByteArray("a*\r\nc*\r\n"));
    // Nothing selected: the list stays, the file is rewritten as it is.
    writeBytes(file(), "stale\r\n");
    button("cmdRemove")->click();
    EXPECT_EQ(window->shownPatterns(), (QStringList{"a*", "c*"}));
    EXPECT_EQ(readBytes(file()), QByteArray("a*\r\nc*\r\n"));
}

TEST_F(frmDWGFilterTest, DoubleClickHandsThePatternToTheSelectorAndHides) {
    writeBytes(file(), "*.dwg\r\nA1*.dwg\r\n");
    window->prepare(QStringLiteral("*.*"));
    window->show();
    QSignalSpy chosen(window.get(), &frmDWGFilter::patternChosen);
    // A double-click begins with a press.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, itemRect(1).center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, itemRect(1).center());
    ASSERT_EQ(chosen.size(), 1);
    // The pattern from row 1 is handed over and also left in the edit.
    EXPECT_EQ(chosen[0].at(0).toString(), "A1*.dwg");
    EXPECT_EQ(window->editedPattern(), "A1*.dwg");
    EXPECT_FALSE(window->isVisible());
    // Choosing a pattern leaves the file untouched.
    EXPECT_EQ(readBytes(file()), QByteArray("*.dwg\r\nA1*.dwg\r\n"));
}

TEST_F(frmDWGFilterTest, AnUnwritableFolderKeepsTheFileAndTheListForTheRunSilently) {
    writeBytes(file(), "keep*.dwg\r\n");
    window->prepare(QString());
    // The program directory loses its write permission for the owner; the test expects the file
    // left as it was.
    ASSERT_TRUE(QFile::setPermissions(prog.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // The add and its observations run through runUnprivileged and come back as text through
    // run.saw(); the permissions are restored before any assertion can end the test early.
    const UnprivilegedRun run = runUnprivileged({prog.tempFolder()}, [&] {
        addTyped(QStringLiteral("new*.dwg"));
        return window->shownPatterns().join(u' ').toUtf8() + ", boxes: " + boxes.titles().join(u' ').toUtf8();
    });
    QFile::setPermissions(prog.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(run.ran) << run.said.toStdString();
    // The new pattern stays in the list for the run, and no box title was recorded.
    EXPECT_EQ(run.saw(), QStringLiteral("keep*.dwg new*.dwg, boxes: "));
    EXPECT_EQ(readBytes(file()), QByteArray("keep*.dwg\r\n"));
}

TEST_F(frmDWGFilterTest, AFileNameInTheWayOfTheWriteKeepsTheListForTheRunSilently) {
    // Works for every user: a folder where the file should be cannot be replaced by a file.
    QDir(prog.path()).mkdir(QStringLiteral("filter.dat"));
    window->prepare(QString());
    addTyped(QStringLiteral("new*.dwg"));
    EXPECT_EQ(window->shownPatterns(), QStringList{"new*.dwg"});
    // The folder is still in the file's place, and no box appears.
    EXPECT_TRUE(QFileInfo(file()).isDir());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
