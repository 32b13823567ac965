// Script to another location over a started main window: the compile goes to the chosen
// file, the configured location survives, and Delete acts on the listed folder.
#include "script/widgets/frmWriteScriptToLoc.h"

#include "app/widgets/MainWindowHarness.h"
#include "script/BatchCompile.h"
#include "gui/FormBuilder.h"
#include "library/widgets/ScriptPanel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Fixture that starts the main window with four Startup flags stored as "0" and the normal output
// location set to a file in the harness folder. The settings are put before h.start(), so they are
// in place when the window starts. One drawing is queued and a two-line script is set, so a
// compile has something to write. The write-to-location window is then opened on a freshly made
// target folder.
class WriteToLocationTest : public testing::Test {
  protected:
    void SetUp() override {
        h.put(QStringLiteral("Startup"), QStringLiteral("TipsShow"), QStringLiteral("0"));
        h.put(QStringLiteral("Startup"), QStringLiteral("ShowSCRComplete"), QStringLiteral("0"));
        h.put(QStringLiteral("Startup"), QStringLiteral("AutoLaunchEditor"), QStringLiteral("0"));
        h.put(QStringLiteral("Startup"), QStringLiteral("VerifyFiles"), QStringLiteral("0"));
        // The configured output file is only a path here. The tests check that Create leaves it
        // unwritten, and that a later ordinary compile writes it.
        configured = h.dir.file(QStringLiteral("kestrune.scr"));
        h.put(QStringLiteral("Paths"), QStringLiteral("OutputNorm"), configured);
        main = h.start();
        // ASSERT inside SetUp ends the test before any TEST_F body runs against a null window.
        ASSERT_TRUE(main);
        // This single queued drawing is the source of the _OPEN line that the first test looks for
        // in the written script.
        h.controller->queue().Append(QStringLiteral("/dwg/A-101.dwg"));
        part<ScriptPanel>(main)->setScriptText(QStringLiteral("_AUDIT\r\n_Y"));
        // The target must exist before setFolder lists it; the failure test removes it afterwards
        // on purpose.
        target = h.drawingsDir() + QStringLiteral("/out");
        ASSERT_TRUE(QDir().mkpath(target));
        window = h.controller->writeScriptToLocation();
        window->setFolder(target);
        window->show();
        // Cleared here so that any boxes shown while starting and opening the window do not count
        // against the tests' exact box lists.
        h.boxes.clear();
    }

    // Returns the names shown in the window's File1 list, in row order, so a test can compare the
    // whole listing at once.
    QStringList listed() const {
        QStringList names;
        auto* files = control<QListWidget>(window, "File1");
        for (int i = 0; i < files->count(); ++i)
            names << files->item(i)->text();
        return names;
    }

    MainWindowHarness h;
    frmMain* main = nullptr;
    frmWriteScriptToLoc* window = nullptr;
    QString configured;
    QString target;
};

// Create stays disabled until a file name is typed. Clicking it must write the script into the
// target folder, show exactly one box, hide the window, and refresh the listing.
TEST_F(WriteToLocationTest, CreateWritesTheChosenFileAndKeepsTheConfiguredLocation) {
    auto* create = control<QPushButton>(window, "cmdCreate");
    EXPECT_FALSE(create->isEnabled());
    control<QLineEdit>(window, "tbFilename")->setText(QStringLiteral("night"));
    EXPECT_TRUE(create->isEnabled());
    create->click();

    // The name was typed as "night" with no extension, so the written file is expected as
    // night.SCR.
    const QString written = target + QStringLiteral("/night.SCR");
    EXPECT_TRUE(readBytes(written).contains("\r\n_OPEN \"/dwg/A-101.dwg\"\r\n"));
    // Writing elsewhere must neither create nor write the file at the configured location.
    EXPECT_FALSE(QFile::exists(configured));
    EXPECT_EQ(h.boxes.titles(), QStringList{QStringLiteral(" Script Written")});
    EXPECT_EQ(h.boxes.texts(),
              QStringList{QStringLiteral("A batch script has been created in the following location:\r\n") +
                          written});
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(listed(), QStringList{QStringLiteral("night.SCR")}) << "the list was refreshed";
}

// A compile that failed says so itself; "Script Written" would tell the user a script is
// there when none is.
TEST_F(WriteToLocationTest, FailedCompileShowsItsFailureAndNoWrittenBox) {
    control<QLineEdit>(window, "tbFilename")->setText(QStringLiteral("night.scr"));
    // The folder is removed after the window was pointed at it, so the compile into it must fail.
    ASSERT_TRUE(QDir(target).removeRecursively());
    control<QPushButton>(window, "cmdCreate")->click();
    EXPECT_EQ(h.boxes.titles(), QStringList{QStringLiteral("Kestrune Setup Alert")});
    EXPECT_FALSE(h.boxes.titles().contains(QStringLiteral(" Script Written")));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("/night.scr")));
    // The next compile goes to the configured location again.
    h.boxes.clear();
    // A plain compile after the failed one must write the configured file. This shows the chosen
    // folder did not stay in force after the failure.
    ASSERT_TRUE(h.controller->compile().done());
    EXPECT_TRUE(QFile::exists(configured));
}

// Three files are written, and setFolder is called again so the list is built from them. Only the
// .scr and .SCR files are listed, in the order keep.SCR then old.scr, and notes.txt is hidden by
// the starting filter.
TEST_F(WriteToLocationTest, DeleteAsksAndRemovesTheSelectedFileOfTheList) {
    writeBytes(target + QStringLiteral("/old.scr"), "OLD\r\n");
    writeBytes(target + QStringLiteral("/keep.SCR"), "KEEP\r\n");
    writeBytes(target + QStringLiteral("/notes.txt"), "x");
    window->setFolder(target);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("keep.SCR"), QStringLiteral("old.scr")}));

    auto* files = control<QListWidget>(window, "File1");
    // Row 1 is old.scr, given the listing order checked just above.
    files->setCurrentRow(1);
    // The queued Yes answers the confirmation box; without it, the delete would have no answer to
    // act on.
    h.boxes.queueAnswer(MsgAnswer::Yes);
    control<QPushButton>(window, "cmdDeleteSCR")->click();
    EXPECT_EQ(h.boxes.texts(), QStringList{QStringLiteral("Are you sure you want to delete old.scr?")});
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("/old.scr")));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("keep.SCR")});

    // Setting the filter text relists the folder at once, so only the .txt file shows.
    control<QLineEdit>(window, "tbFilter")->setText(QStringLiteral("*.txt"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("notes.txt")});
}

} // namespace
