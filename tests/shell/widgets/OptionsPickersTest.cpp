/*
 * Tests the folder and file picker windows, both on their own and as opened from the options
 * window's browse buttons. They work over a temporary folder "Auto CAD" that holds a Support
 * folder, an executable acad and a plain readme.txt. withPicker queues its checks before clicking
 * a browse button, so they run while the picker is open. The tests then read the box the picker
 * filled, the messages shown and what the starter opened.
 */
#include "settings/AppServices.h"
#include "shell/widgets/frmOptions.h"
#include "shell/widgets/PickerWindow.h"
#include "gui/FormBuilder.h"
#include "support/DesktopDoubles.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/MemorySettingsStore.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class OptionsPickersTest : public testing::Test {
  protected:
    // The folder name holds a blank. Only acad gets execute permission, so a picker that lists
    // programs shows one of the two files.
    OptionsPickersTest()
        : clock(QDateTime::currentDateTime()),
          services{store, boxes, clock, program.env(), desktop.user, starter, desktop.clipboard},
          settings(Settings::defaults(HostDefaults{})) {
        QDir(dir.path()).mkpath(QStringLiteral("Auto CAD/Support"));
        acadDir = dir.filePath(QStringLiteral("Auto CAD"));
        for (const char* name : {"acad", "readme.txt"}) {
            QFile f(acadDir + u'/' + QString::fromLatin1(name));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QFile::setPermissions(acadDir + QStringLiteral("/acad"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    /// Clicks a file of File1 as the user does.
    static void clickFile(PickerWindow& picker, const QString& name) {
        // Finds exactly one item with that text and clicks the centre of its rectangle in the
        // viewport, so the list gets a real mouse click rather than a selection set in code.
        auto* files = control<QListWidget>(&picker, "File1");
        const auto items = files->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(items[0]).center());
    }

    /// Runs `inside` while the options window's picker `kind` is open after clicking `browse`.
    void withPicker(frmOptions& options, const char* browse, PickerWindow::Kind kind,
                    const std::function<void(PickerWindow&)>& inside) {
        bool ran = false;
        // Queued before the click. The click must not return until this has run, as the check on
        // ran demands, so the browse button is expected to keep the picker open in an event loop
        // of its own. A failed ASSERT only leaves the lambda.
        QTimer::singleShot(0, &options, [&] {
            PickerWindow* picker = options.picker(int(kind));
            ASSERT_NE(picker, nullptr);
            EXPECT_TRUE(picker->isVisible());
            inside(*picker);
            // Hidden here if inside left it open, so the click can return.
            if (picker->isVisible())
                picker->hide();
            ran = true;
        });
        QTest::mouseClick(control<QPushButton>(&options, browse), Qt::LeftButton);
        EXPECT_TRUE(ran);
    }

    QTemporaryDir dir;
    QString acadDir;
    MemorySettingsStore store;
    FakeMessageBoxes boxes;
    FixedClock clock;
    TempProgramDir program;
    FakeProgramStarter starter;
    DesktopDoubles desktop;
    AppServices services;
    Settings settings;
};

TEST_F(OptionsPickersTest, AutoCADPickerListsProgramsAndEnablesOkOnAClick) {
    PickerWindow picker(PickerWindow::Kind::AutoCADExe, services);
    picker.show();
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Select AutoCAD EXE"));
    // A picker that has never been given a folder starts in the process's current folder.
    EXPECT_EQ(picker.directory(), QDir::currentPath()) << "the first time: the current folder";
    picker.setDirectory(acadDir);
    EXPECT_EQ(control<QListWidget>(&picker, "File1")->count(), 1) << "only programs are listed";
    auto* ok = control<QPushButton>(&picker, "cmdOK");
    EXPECT_FALSE(ok->isEnabled());
    clickFile(picker, QStringLiteral("acad"));
    EXPECT_TRUE(ok->isEnabled());

    QString result;
    QObject::connect(&picker, &PickerWindow::picked, [&](const QString& r) { result = r; });
    // OK emits picked with the full path of the clicked file and hides the window.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(result, acadDir + QStringLiteral("/acad"));
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(OptionsPickersTest, DirectoryListOpensFoldersLikeADirectoryListBox) {
    PickerWindow picker(PickerWindow::Kind::ScriptFolder, services);
    picker.setDirectory(acadDir);
    auto* dirs = control<QListWidget>(&picker, "Dir1");
    // Items are matched by their ending, so Support is found whatever comes before its name in the
    // list.
    const auto support = dirs->findItems(QStringLiteral("Support"), Qt::MatchEndsWith);
    ASSERT_EQ(support.size(), 1);
    // Activating the entry opens that folder, as a double click in the list would.
    emit dirs->itemActivated(support[0]);
    EXPECT_EQ(picker.directory(), acadDir + QStringLiteral("/Support"));
    EXPECT_EQ(dirs->item(0)->text(), QStringLiteral("/")) << "the chain starts at the root";
    EXPECT_EQ(control<QComboBox>(&picker, "Drive1")->itemText(0), QStringLiteral("/"));
}

TEST_F(OptionsPickersTest, AutoCADPickerFillsTheExecutableBox) {
    frmOptions options(services, settings);
    options.openModeless();
    withPicker(options, "cmdBrowseAcadEXE", PickerWindow::Kind::AutoCADExe, [&](PickerWindow& p) {
        p.setDirectory(acadDir);
        clickFile(p, QStringLiteral("acad"));
        QTest::mouseClick(control<QPushButton>(&p, "cmdOK"), Qt::LeftButton);
    });
    // The path picked through cmdBrowseAcadEXE lands in tbAutoCadEXE.
    EXPECT_EQ(control<QLineEdit>(&options, "tbAutoCadEXE")->text(), acadDir + QStringLiteral("/acad"));
}

TEST_F(OptionsPickersTest, CancelLeavesTheBoxAndThePickerReopensWhereItWas) {
    frmOptions options(services, settings);
    options.openModeless();
    control<QLineEdit>(&options, "Text2")->setText(QStringLiteral("kate"));
    // Command1 opens the text editor picker for Text2.
    withPicker(options, "Command1", PickerWindow::Kind::TextEditor, [&](PickerWindow& p) {
        p.setDirectory(acadDir);
        QTest::mouseClick(control<QPushButton>(&p, "TXTEDITORCommandCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(control<QLineEdit>(&options, "Text2")->text(), QStringLiteral("kate"));
    // The same picker, opened again, starts in the folder it was left in, even though it was
    // cancelled.
    withPicker(options, "Command1", PickerWindow::Kind::TextEditor,
               [&](PickerWindow& p) { EXPECT_EQ(p.directory(), acadDir); });
}

TEST_F(OptionsPickersTest, TextEditorPickerTakesADoubleClickedFileOrNoneAtAll) {
    frmOptions options(services, settings);
    options.openModeless();
    withPicker(options, "Command1", PickerWindow::Kind::TextEditor, [&](PickerWindow& p) {
        p.setDirectory(acadDir);
        auto* files = control<QListWidget>(&p, "File1");
        // A click and then a double click on the first file takes that file at once, with no OK.
        const QPoint at = files->visualItemRect(files->item(0)).center();
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(control<QLineEdit>(&options, "Text2")->text(), acadDir + QStringLiteral("/acad"));

    // With no file chosen, OK in the root gives the folder itself.
    withPicker(options, "Command1", PickerWindow::Kind::TextEditor, [&](PickerWindow& p) {
        p.setDirectory(QStringLiteral("/"));
        QTest::mouseClick(control<QPushButton>(&p, "TXTEDITORCommandOk"), Qt::LeftButton);
    });
    EXPECT_EQ(control<QLineEdit>(&options, "Text2")->text(), QStringLiteral("/"))
        << "a root gives one separator";
}

TEST_F(OptionsPickersTest, SupportFolderPickerFillsTheSelectedOutputBox) {
    frmOptions options(services, settings);
    options.openModeless();
    const QString support = acadDir + QStringLiteral("/Support");
    // The script folder picker fills a box with the chosen folder plus /kestrune.scr.
    withPicker(options, "cmdBrowseSCRDir", PickerWindow::Kind::ScriptFolder, [&](PickerWindow& p) {
        p.setDirectory(support);
        QTest::mouseClick(control<QPushButton>(&p, "SCRSelectCommandOk"), Qt::LeftButton);
    });
    EXPECT_EQ(control<QLineEdit>(&options, "Text1")->text(), support + QStringLiteral("/kestrune.scr"));

    // After the alternate output is chosen, the same button fills tbAltOutput and leaves Text1 as
    // it was. The root gives "/kestrune.scr" with one slash.
    QTest::mouseClick(control<QRadioButton>(&options, "optAltOutputPath"), Qt::LeftButton);
    withPicker(options, "cmdBrowseSCRDir", PickerWindow::Kind::ScriptFolder, [&](PickerWindow& p) {
        p.setDirectory(QStringLiteral("/"));
        QTest::mouseClick(control<QPushButton>(&p, "SCRSelectCommandOk"), Qt::LeftButton);
    });
    EXPECT_EQ(control<QLineEdit>(&options, "tbAltOutput")->text(), QStringLiteral("/kestrune.scr"));
    EXPECT_EQ(control<QLineEdit>(&options, "Text1")->text(), support + QStringLiteral("/kestrune.scr"));
}

TEST_F(OptionsPickersTest, DriveThatDoesNotRespondReturnsToTheFirstDrive) {
    PickerWindow picker(PickerWindow::Kind::AutoCADExe, services);
    picker.setDirectory(acadDir);
    auto* drives = control<QComboBox>(&picker, "Drive1");
    // An entry naming a folder that does not exist stands for a drive that does not respond.
    drives->addItem(dir.filePath(QStringLiteral("gone-volume")));
    drives->setCurrentIndex(drives->count() - 1);
    emit drives->activated(drives->count() - 1);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Kestrune Alert"));
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("That Drive is not responding...\rPlease select another drive!"));
    // After the alert, the drive list goes back to its first entry and the picker to the root.
    EXPECT_EQ(drives->currentIndex(), 0);
    EXPECT_EQ(picker.directory(), QStringLiteral("/"));
}

TEST_F(OptionsPickersTest, ExplorerShowsTheFolderThroughTheDesktop) {
    PickerWindow picker(PickerWindow::Kind::ScriptFolder, services);
    picker.setDirectory(acadDir);
    // The explorer button hands the current folder to the desktop opener and starts no program.
    QTest::mouseClick(control<QPushButton>(&picker, "SCRSelectExplorer"), Qt::LeftButton);
    EXPECT_EQ(starter.opened(), QStringList{acadDir});
    EXPECT_TRUE(starter.starts().isEmpty());
}

} // namespace
