/*
 * Tests for the options window (frmOptions), driven the way a user would drive it. The fixture
 * builds AppServices from in-memory doubles and a defaults-filled Settings object, then wires
 * every window signal into an `events` list so each test can check which effects were asked for
 * and in what order. Clicks go through QTest on controls looked up by object name. Message-box
 * answers are queued before the click that asks the question. The tests then check the boxes
 * shown, the Settings values, the store contents and the event sequence.
 */
#include "settings/AppServices.h"
#include "settings/SettingsIO.h"
#include "app/MainMenus.h"
#include "shell/widgets/frmOptions.h"
#include "shell/widgets/PickerWindow.h"
#include "gui/FormBuilder.h"
#include "platform/IniSettingsStore.h"
#include "support/DesktopDoubles.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/MemorySettingsStore.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class OptionsWindowTest : public testing::Test {
  protected:
    // Members are initialised in declaration order, so every double handed to `services` (store,
    // boxes, clock, program, starter, desktop) already exists when `services` is built. The
    // fixture's own `starter` is passed in, not `desktop.starter`.
    OptionsWindowTest()
        : clock(QDateTime(QDate(2002, 3, 15), QTime(22, 22, 33))),
          services{store, boxes, clock, program.env(), desktop.user, starter, desktop.clipboard},
          settings(Settings::defaults(HostDefaults{})) {}

    /// Notes every effect the window asks of the main window and around it.
    void record(frmOptions& w) {
        // The texts are copied so tests can read preBatch/postBatch after the signal has returned.
        QObject::connect(&w, &frmOptions::blocksChosen, [this](const BlockTexts& b) {
            blocks = b;
            events << QStringLiteral("blocks");
        });
        QObject::connect(&w, &frmOptions::outputFormatsChanged, [this] {
            // R14 is read from the shared Settings when the signal fires, so the event shows
            // whether the window had already written R14 before it emitted the signal.
            events << QStringLiteral("formats R14=%1").arg(settings.number(Key::R14));
        });
        QObject::connect(&w, &frmOptions::scrOutputPathChanged,
                         [this](const QString& p) { events << QStringLiteral("path ") + p; });
        QObject::connect(&w, &frmOptions::ltChanged,
                         [this](bool lt) { events << QStringLiteral("menus LT=%1").arg(lt); });
        QObject::connect(&w, &frmOptions::trialRunAndNoSaveCleared,
                         [this] { events << QStringLiteral("clear trial/no save"); });
        QObject::connect(&w, &frmOptions::userTagsRequested,
                         [this] { events << QStringLiteral("user tags"); });
        QObject::connect(&w, &frmOptions::endWithoutSavingRequested,
                         [this] { events << QStringLiteral("end"); });
        QObject::connect(&w, &frmOptions::mainWindowGeometryResetRequested,
                         [this] { events << QStringLiteral("geometry"); });
        // Mimics a main window that ignores hide requests while no preview is up; a test must set
        // `previewShowing` to true to see the "hide preview" event at all.
        QObject::connect(&w, &frmOptions::previewHideRequested, [this] {
            if (!previewShowing)
                return;
            previewShowing = false;
            events << QStringLiteral("hide preview");
        });
    }

    /// The window as start-up makes it (hidden), then shown as the Tools menu would.
    frmOptions& open() {
        // Replaces any earlier window. `record` runs before `events.clear()`, so events left from
        // a previous open are dropped and only what happens from showing onward is logged.
        window = std::make_unique<frmOptions>(services, settings);
        record(*window);
        events.clear();
        window->openModeless();
        return *window;
    }
    template <class W> W* find(const char* name) { return control<W>(window.get(), name); }
    // Casting to QAbstractButton lets the same helper click radio buttons, check boxes and push
    // buttons.
    void click(const char* name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }

    MemorySettingsStore store;
    FakeMessageBoxes boxes;
    FixedClock clock;
    TempProgramDir program;
    FakeProgramStarter starter;
    DesktopDoubles desktop;
    AppServices services;
    Settings settings;
    QStringList events;
    BlockTexts blocks;
    // Starts false, so "hide preview" is only logged in tests that say a preview is showing.
    bool previewShowing = false;
    std::unique_ptr<frmOptions> window;
};

// One expected control: its object name, its button text including any '&' mnemonic, and its
// tooltip; an empty tooltip means the control must have none.
struct ControlCase {
    const char* name;
    const char* text;
    const char* tooltip;
};

TEST_F(OptionsWindowTest, EveryControlWithItsTextAndTooltip) {
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Kestrune Options"));
    const ControlCase cases[] = {
        {"OptA2K", "AutoCAD &2000 (or higher)", ""},
        {"OptR14", "AutoCAD r1&4/13", ""},
        {"chkLT", "AutoCAD LT", ""},
        {"cmdBrowseAcadEXE", "&Browse", ""},
        {"optNormalOutputPath", "Normal Output Path", "Normal output path select"},
        {"cmdBrowseSCRDir", "B&rowse", ""},
        {"optAltOutputPath", "Alternate Script Output (eg: N:\\SCRIPTS\\kestrune.scr)",
         "Alternate output path select"},
        {"Command1", "Bro&wse", ""},
        {"chkShowPreview", "Show Drawing Preview Window when program starts.", ""},
        {"chkAutoMinimize", "Minimize Kestrune after creating batch script.", ""},
        {"Check1", "Launch Script in Text Editor when Created.", ""},
        {"chkVerifyFilesInQueue", "Always Verify files in queue before creating batch script.", ""},
        {"cmdEditUserVars", "&Configure User Tags", ""},
        {"chkWarnDoubleSpace", "Warn when there is a \"Double Space\" anywhere.",
         "This option will enable a simple check on your script, and display any potential problems, when "
         "you "
         "attempt to \"create\" it."},
        {"chkWarnBlankLine", "Warn when \"Blank Line\" exists.", ""},
        {"chkWarnSpaceInBlank", "Warn when a \"Space\" on a blank line exists.", ""},
        {"chkWarnLineEndsWithSpace", "Warn when line ends with \"Space\"", ""},
        {"chkFavourites", "Auto-add Directory Names to \"Favourites\" Folders List", ""},
        {"cmdResetRegistry", "Reset Entire Kestrune Registry (except user info)", ""},
        {"cmdResetQPPos", "Reset Both QuickPicks Positions ONLY", ""},
        {"cmdResetSCREditPos", "Reset Script Editor Box Position ONLY", ""},
        {"cmdResetAPPPos", "Reset Kestrune App Size/Pos ONLY", ""},
        {"cmdResetDWGPreviewPos", "Reset DWG Preview Size/Pos ONLY", ""},
        {"Command2", "&OK", ""},
    };
    // ASSERT stops the test at the first missing control, so later lines never dereference a null
    // button; `<< c.name` labels each failure with the control it concerns.
    for (const ControlCase& c : cases) {
        auto* button = find<QAbstractButton>(c.name);
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.tooltip)) << c.name;
    }
    EXPECT_EQ(find<QLineEdit>("tbAutoCadEXE")->toolTip(),
              QStringLiteral("The path to your AutoCAD executable"));
    EXPECT_EQ(find<QLineEdit>("Text1")->toolTip(),
              QStringLiteral("C:\\PROGRAM FILES\\AUTOCAD\\SUPPORT\\KESTRUNE.SCR (Recommended)"));
    EXPECT_EQ(find<QLineEdit>("tbAltOutput")->toolTip(),
              QStringLiteral("Alternate output path (Possibly a Network drive)"));
    EXPECT_EQ(find<QLineEdit>("Text2")->toolTip(),
              QStringLiteral("NOTEPAD.EXE (Recomended as it is in the path)"));
    EXPECT_EQ(find<QLineEdit>("tbTrialRunDelay")->toolTip(), QStringLiteral("(milliseconds)"));
    EXPECT_EQ(find<QLabel>("Label3")->text(),
              QStringLiteral("Switches/Parameters (eg. /p \"f:\\extra\\acad_set\\ed-map.arg\")"));
    EXPECT_EQ(find<QLabel>("Label1")->text(), QStringLiteral("\"Trial Run\" Delay Value ="));
    EXPECT_EQ(find<QGroupBox>("Frame2")->title(),
              QStringLiteral("Kestrune Script Output (...AutoCAD\\SUPPORT\\ recommended)"));
    EXPECT_EQ(find<QGroupBox>("Frame3")->title(), QStringLiteral("Text Editor (Example: NOTEPAD.EXE)"));
    // The default button is the registry reset, not OK, so pressing Enter in the window targets
    // the reset.
    EXPECT_TRUE(find<QPushButton>("cmdResetRegistry")->isDefault());
    EXPECT_EQ(find<QPushButton>("Command2")->parentWidget(), window.get()) << "OK sits below the tab strip";
    const auto buttons = window->findChildren<QPushButton*>();
    // Every push button is checked, so a Cancel added anywhere in the window fails this test.
    for (QPushButton* b : buttons)
        EXPECT_NE(b->text(), QStringLiteral("Cancel")) << "no Cancel";
}

// Builds the window directly instead of through `open()`, so it is never shown and its state comes
// from the constructor alone.
TEST_F(OptionsWindowTest, CreatedHiddenAndFilledFromTheSettingsWithoutQuestions) {
    settings.setNumber(Key::R14, 1);
    settings.setNumber(Key::LT, 1);
    settings.setNumber(Key::OutputToDefaultPath, 0);
    settings.setText(Key::AutoCADEXE, QStringLiteral("/opt/acad/acad"));
    settings.setNumber(Key::WarnBlankLine, 0);
    frmOptions created(services, settings);
    record(created);
    EXPECT_FALSE(created.isVisible());
    EXPECT_TRUE(control<QRadioButton>(&created, "OptR14")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(&created, "optAltOutputPath")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(&created, "chkLT")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(&created, "chkWarnBlankLine")->isChecked());
    EXPECT_EQ(control<QLineEdit>(&created, "tbAutoCadEXE")->text(), QStringLiteral("/opt/acad/acad"));
    // Not set above: 2000 comes from the default settings.
    EXPECT_EQ(control<QLineEdit>(&created, "tbTrialRunDelay")->text(), QStringLiteral("2000"));
    // The menus follow the loaded LT from LoadSettings on; the window asks nothing on creation.
    EXPECT_TRUE(events.isEmpty()) << events.join(u'|').toStdString();
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Only R14 is ticked, so the single queued Yes answers the one question the click asks.
TEST_F(OptionsWindowTest, R14AnsweredYesChangesTheBlocksAtOnceAndR14OnOk) {
    open();
    boxes.queueAnswer(MsgAnswer::Yes);
    click("OptR14");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, kAppTitle);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral(
                  "Would you like to apply recommended settings for AutoCAD R14 to the [Settings] tab?"));
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Question);
    // The blocks arrive through `blocksChosen` right after the Yes, before OK is pressed.
    EXPECT_EQ(blocks.preBatch, QStringLiteral(";<blank>"));
    EXPECT_EQ(blocks.postBatch, QStringLiteral(";<blank line>"));
    EXPECT_EQ(settings.number(Key::R14), 0) << "R14 changes only on OK";

    click("Command2");
    EXPECT_EQ(settings.number(Key::R14), 1);
    EXPECT_TRUE(events.contains(QStringLiteral("formats R14=1")));
    // OK changes the in-memory Settings; the store has no Compatible/R14 entry until a later save
    // writes it.
    EXPECT_FALSE(store.contains("Compatible", "R14")) << "stored at the next save";
}

TEST_F(OptionsWindowTest, A2KAnsweredNoChangesNothing) {
    // R14 starts on, so clicking OptA2K is a real change and triggers the question.
    settings.setNumber(Key::R14, 1);
    open();
    boxes.queueAnswer(MsgAnswer::No);
    click("OptA2K");
    EXPECT_EQ(
        boxes.texts(),
        QStringList{QStringLiteral(
            "Would you like to apply default settings for AutoCAD 2000 (or higher) to the [Settings] tab?")});
    // Answering No emits no `blocksChosen`, so the fixture's `blocks` stays empty.
    EXPECT_FALSE(events.contains(QStringLiteral("blocks")));
}

TEST_F(OptionsWindowTest, OkRunsItsStepsInOrder) {
    open();
    find<QLineEdit>("Text1")->setText(QStringLiteral("/acad/support/kestrune.scr"));
    click("Command2");
    EXPECT_FALSE(window->isVisible());
    // OK's effects in their fixed order: output formats, the script path from Text1, the LT menu
    // state, then clearing trial run / no save. With the normal path chosen, no question comes
    // before them.
    EXPECT_EQ(events,
              (QStringList{QStringLiteral("formats R14=0"), QStringLiteral("path /acad/support/kestrune.scr"),
                           QStringLiteral("menus LT=0"), QStringLiteral("clear trial/no save")}));
    // Pins how many writes OK makes to the store.
    EXPECT_EQ(store.writeLog().size(), 16);
    EXPECT_TRUE(boxes.shown().isEmpty()) << "no Really? with the normal path";
}

// Both paths are filled in, so the fallback can be told apart by which path appears in the "path"
// event.
TEST_F(OptionsWindowTest, AlternatePathAnsweredNoFallsBackToTheNormalPath) {
    open();
    find<QLineEdit>("Text1")->setText(QStringLiteral("/acad/kestrune.scr"));
    find<QLineEdit>("tbAltOutput")->setText(QStringLiteral("/net/kestrune.scr"));
    click("optAltOutputPath");
    boxes.queueAnswer(MsgAnswer::No);
    click("Command2");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Really?"));
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Your Alternate Output path has been selected as active, are you sure?"));
    EXPECT_EQ(boxes.shown()[0].defaultButton, MsgAnswer::No);
    // Answering No re-checks the normal-path radio button and stores 1 for OutputToDefaultPath
    // before the path is announced.
    EXPECT_TRUE(find<QRadioButton>("optNormalOutputPath")->isChecked());
    EXPECT_EQ(settings.number(Key::OutputToDefaultPath), 1);
    EXPECT_TRUE(events.contains(QStringLiteral("path /acad/kestrune.scr")));
}

TEST_F(OptionsWindowTest, AlternatePathAnsweredYesIsUsed) {
    open();
    find<QLineEdit>("tbAltOutput")->setText(QStringLiteral("/net/kestrune.scr"));
    click("optAltOutputPath");
    boxes.queueAnswer(MsgAnswer::Yes);
    click("Command2");
    EXPECT_EQ(settings.number(Key::OutputToDefaultPath), 0);
    EXPECT_TRUE(events.contains(QStringLiteral("path /net/kestrune.scr")));
}

/// The main window's menu as far as SetMenus is concerned.
TEST_F(OptionsWindowTest, LtDisablesTheFourLispItemsAndEnablesThemAgain) {
    // A bare main window holding only the five Tools actions, named as in the main menu, so
    // SetMenus results can be applied to them by name.
    QMainWindow main;
    QMenu* tools = main.menuBar()->addMenu(QStringLiteral("&Tools"));
    for (const char* name :
         {"mnuPurgeWiz", "mnuReportLimitsWiz", "mnuReportTextWiz", "mnuRepTextWiz", "mnuTBWiz"})
        tools->addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
    // Assumes the action exists; every name passed in below is one of the five added above.
    auto enabled = [&main](const char* name) {
        return main.findChild<QAction*>(QString::fromLatin1(name))->isEnabled();
    };

    open();
    // The items' names, from the main menu's table, by their commands.
    const auto nameOf = [](MenuCommand command) {
        for (const MenuItemRow& row : mainMenuTable())
            if (row.command == command)
                return row.name;
        return "";
    };
    // Stands in for the main window: each `ltChanged` applies SetMenus(lt) to the actions.
    QObject::connect(window.get(), &frmOptions::ltChanged, [&main, nameOf](bool lt) {
        for (const MenuItemState& state : SetMenus(lt))
            main.findChild<QAction*>(QString::fromLatin1(nameOf(state.command)))->setEnabled(state.enabled);
    });
    // LT is off in the defaults, so this click turns it on.
    click("chkLT");
    click("Command2");
    for (const char* name : {"mnuReportLimitsWiz", "mnuReportTextWiz", "mnuRepTextWiz", "mnuTBWiz"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("mnuPurgeWiz"));
    // Unlike R14, LT is written to the store as soon as OK is pressed.
    EXPECT_EQ(store.read("Startup", "LT", {}), QStringLiteral("1"));

    // Reopening and clicking again turns LT off; the four items must be enabled again.
    window->openModeless();
    click("chkLT");
    click("Command2");
    for (const char* name : {"mnuReportLimitsWiz", "mnuReportTextWiz", "mnuRepTextWiz", "mnuTBWiz"})
        EXPECT_TRUE(enabled(name)) << name;
}

TEST_F(OptionsWindowTest, OkClearsTrialRunAndNoSaveEvenWhenNothingChanged) {
    open();
    click("Command2");
    window->openModeless();
    click("Command2");
    // Each OK emits the clear once, even when no control changed.
    EXPECT_EQ(events.count(QStringLiteral("clear trial/no save")), 2);
}

TEST_F(OptionsWindowTest, SwitchesMustBeEmptyOrStartWithSlash) {
    open();
    auto* switches = find<QLineEdit>("tbSwitches");
    // Simulates tabbing away: sends a FocusOut with the Tab reason, then processes events so any
    // check the window queues on leaving the box gets to run.
    auto leave = [switches] {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(switches, &out);
        QApplication::processEvents();
    };
    // An empty box and a value starting with '/' both pass without a warning.
    for (const char* good : {"", "/p \"x y\""}) {
        switches->setText(QString::fromLatin1(good));
        leave();
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
    switches->setText(QStringLiteral("p profile"));
    leave();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, kAppTitle);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Switch box must be blank, or contain a valid Switch with "
                             "Parameter.\r\n\r\n(See AutoCAD's help for more information on "
                             "this feature)"));
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
    // The warning does not block OK: the invalid text is still stored unchanged.
    click("Command2");
    EXPECT_EQ(store.read("Paths", "Switches", {}), QStringLiteral("p profile")) << "OK stores it as typed";
}

TEST_F(OptionsWindowTest, OkClickedOutOfTheSwitchesBoxStoresThemAsTypedWithoutAWarning) {
    open();
    auto* switches = find<QLineEdit>("tbSwitches");
    switches->setText(QStringLiteral("p profile"));
    // A mouse-reason FocusOut, as when the user clicks OK straight from the box; unlike the Tab
    // case above, it must not produce the warning.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(switches, &out);
    click("Command2");
    // Processing events after the click lets any queued check run, so the empty box list proves no
    // warning comes later either.
    QApplication::processEvents();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(store.read("Paths", "Switches", {}), QStringLiteral("p profile"));
}

TEST_F(OptionsWindowTest, RegistryResetAnsweredYesDeletesEverythingAndEnds) {
    // Uses a real INI store in a temporary directory, so the reset acts on actual files that a
    // fresh store can read back afterwards.
    QTemporaryDir config;
    IniSettingsStore ini(config.path(), IniSettingsStore::kApplication);
    AppServices iniServices{ini, boxes, clock, program.env(), desktop.user, starter, desktop.clipboard};
    // Fills several sections, including user tags, so the test covers more than one group of keys.
    ini.write("Paths", "AutoCADEXE", "/opt/acad");
    ini.write("UserTags", "TAG1", "ACME");
    ini.write("Startup", "Initialize", "_SDI 1");
    ini.write("Compatible", "R14", "1");
    ini.write("Programs", "TextEditor", "kate");
    frmOptions w(iniServices, settings);
    record(w);
    w.openModeless();

    boxes.queueAnswer(MsgAnswer::Yes);
    QTest::mouseClick(control<QPushButton>(&w, "cmdResetRegistry"), Qt::LeftButton);
    // Two boxes: the warning confirmation (default No) and the notice that the program will shut
    // down.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Kestrune Message"));
    EXPECT_EQ(
        boxes.shown()[0].text,
        QStringLiteral("By Pressing YES, you confirm that you want your Kestrune Registry settings reset."));
    EXPECT_EQ(boxes.shown()[0].defaultButton, MsgAnswer::No);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(boxes.shown()[1].text,
              QStringLiteral(
                  "Reset Complete.... \r\n Kestrune will NOW SHUTDOWN ... THEN PLEASE RESTART KESTRUNE!"));
    // The window asks to end without saving, so the in-memory settings cannot write the old values
    // back.
    EXPECT_EQ(events.last(), QStringLiteral("end"));

    // The next start reads every default.
    IniSettingsStore next(config.path(), IniSettingsStore::kApplication);
    Settings restarted;
    FakeMessageBoxes quiet;
    readAllKeys(next, quiet, program.env().host, restarted);
    const Settings defaults = Settings::defaults(program.env().host);
    for (int i = 0; i < kKeyCount; ++i)
        EXPECT_EQ(restarted.storeText(Key(i)), defaults.storeText(Key(i))) << nameOf(Key(i)).toStdString();
    EXPECT_TRUE(quiet.shown().isEmpty());
}

TEST_F(OptionsWindowTest, RegistryResetAnsweredNoKeepsEverything) {
    store.write("Paths", "AutoCADEXE", "/opt/acad");
    open();
    boxes.queueAnswer(MsgAnswer::No);
    click("cmdResetRegistry");
    // Answering No leaves the pre-written key untouched, and the follow-up "Reset Complete" box
    // never appears.
    EXPECT_EQ(store.read("Paths", "AutoCADEXE", {}), QStringLiteral("/opt/acad"));
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_FALSE(events.contains(QStringLiteral("end")));
}

TEST_F(OptionsWindowTest, PositionResetsWriteTheirKeysWithoutQuestions) {
    open();
    // Lets the "hide preview" event through, so the test can show that the DWG preview reset asks
    // for it.
    previewShowing = true;
    click("cmdResetQPPos");
    click("cmdResetSCREditPos");
    click("cmdResetDWGPreviewPos");
    click("cmdResetAPPPos");
    EXPECT_EQ(store.read("Startup", "QPQueueTop", {}), QStringLiteral("0"));
    EXPECT_EQ(store.read("Startup", "SCREditLeft", {}), QStringLiteral("0"));
    EXPECT_EQ(store.read("Startup", "DWGPreviewTop", {}), QStringLiteral("1000"));
    // Only the DWG preview reset and the app size/position reset emit events; the QuickPicks and
    // script editor resets only write keys.
    EXPECT_EQ(events, (QStringList{QStringLiteral("hide preview"), QStringLiteral("geometry")}));
    // None of the resets closes the options window.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(MoveToResetGeometry, NormalWindowMovesMaximizedStays) {
    QWidget normal;
    normal.show();
    // A normal window is moved and resized to the reset geometry, measured by its frame's top-left
    // corner.
    MoveToResetGeometry(&normal);
    EXPECT_EQ(normal.frameGeometry().topLeft(), QPoint(pixels(200), pixels(200)));
    EXPECT_EQ(normal.size(), QSize(pixels(10455), pixels(9225)));

    QWidget maximized;
    maximized.showMaximized();
    const QRect before = maximized.geometry();
    // A maximized window keeps exactly the geometry it had before the call.
    MoveToResetGeometry(&maximized);
    EXPECT_EQ(maximized.geometry(), before);
}

TEST_F(OptionsWindowTest, ConfigureUserTagsOpensThem) {
    open();
    click("cmdEditUserVars");
    // The button only emits `userTagsRequested`; nothing else is logged.
    EXPECT_EQ(events, QStringList{QStringLiteral("user tags")});
}

} // namespace
