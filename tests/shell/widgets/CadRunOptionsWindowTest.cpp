/*
 * Drives the "CAD Run" page of the options window through services built from in-memory doubles.
 * Each test seeds Settings, opens the window modeless, edits named controls and clicks OK, then
 * reads the settings store and its write log. Bad input must leave the window open, show one
 * message, write nothing and bring forward the page holding the field. The derived fixture points
 * the window's CAD search at temporary Wine prefix, opt and PATH folders, so "&Find" can be
 * checked for what it lists and how a pick fills the boxes before OK stores them.
 */
#include "gui/FormBuilder.h"
#include "settings/AppServices.h"
#include "shell/widgets/frmOptions.h"
#include "support/DesktopDoubles.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/MemorySettingsStore.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The "CAD Run" page of the options window: sessions, script switch and path map.
class CadRunOptionsWindowTest : public testing::Test {
  protected:
    // Members are built in declaration order, so the store, boxes, clock, program folder, starter
    // and desktop doubles all exist before services takes them. window is declared last and so is
    // destroyed first.
    CadRunOptionsWindowTest()
        : clock(QDateTime(QDate(2002, 3, 15), QTime(22, 22, 33))),
          services{store, boxes, clock, program.env(), desktop.user, starter, desktop.clipboard},
          settings(Settings::defaults(HostDefaults{})) {}

    // Makes a new window on each call; assigning to window destroys any earlier one.
    frmOptions& open() {
        window = std::make_unique<frmOptions>(services, settings);
        window->openModeless();
        return *window;
    }
    QLineEdit* box(const char* name) { return control<QLineEdit>(window.get(), name); }
    // Clicks Command2, the window's OK button in these tests.
    void ok() { QTest::mouseClick(control<QPushButton>(window.get(), "Command2"), Qt::LeftButton); }

    MemorySettingsStore store;
    FakeMessageBoxes boxes;
    FixedClock clock;
    TempProgramDir program;
    FakeProgramStarter starter;
    DesktopDoubles desktop;
    AppServices services;
    Settings settings;
    std::unique_ptr<frmOptions> window;
};

TEST_F(CadRunOptionsWindowTest, ShowsTheStoredValuesOnItsOwnPage) {
    settings.setNumber(Key::Sessions, 4);
    settings.setText(Key::ScriptSwitch, QStringLiteral("-b"));
    settings.setText(Key::CADPathMap, QStringLiteral("/=Z:\\"));
    open();
    EXPECT_EQ(box("tbSessions")->text(), QStringLiteral("4"));
    EXPECT_EQ(box("tbScriptSwitch")->text(), QStringLiteral("-b"));
    EXPECT_EQ(box("tbCADPathMap")->text(), QStringLiteral("/=Z:\\"));
    auto* tabs = control<QTabWidget>(window.get(), "SSTab1");
    EXPECT_EQ(tabs->tabText(tabs->count() - 1), QStringLiteral("CAD Run"));
    // The last tab is the CAD Run page, and the path map box must sit inside it.
    EXPECT_TRUE(tabs->widget(tabs->count() - 1)->isAncestorOf(box("tbCADPathMap")));
}

TEST_F(CadRunOptionsWindowTest, OkStoresTheNewValues) {
    open();
    box("tbSessions")->setText(QStringLiteral("3"));
    box("tbScriptSwitch")->setText(QStringLiteral("-b"));
    box("tbCADPathMap")->setText(QStringLiteral("/srv/projects/=P:\\"));
    ok();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(settings.number(Key::Sessions), 3);
    // The path map and script switch go under the "Paths" group of the store, while the session
    // count is read back through Settings.
    EXPECT_EQ(store.read("Paths", "CADPathMap", {}), QStringLiteral("/srv/projects/=P:\\"));
    EXPECT_EQ(store.read("Paths", "ScriptSwitch", {}), QStringLiteral("-b"));
}

// Each bad value gets a fresh window on the first tab, with the message and write logs cleared. So
// OK itself must move to the last tab, and any write or extra message belongs to this field alone.
TEST_F(CadRunOptionsWindowTest, ABadValueKeepsTheWindowOpenOnItsPage) {
    const char* const fields[][2] = {
        {"tbSessions", "17"}, {"tbScriptSwitch", "/B"}, {"tbCADPathMap", "/srv"}};
    for (const auto& [name, bad] : fields) {
        open();
        boxes.clear();
        store.clearLog();
        control<QTabWidget>(window.get(), "SSTab1")->setCurrentIndex(0);
        box(name)->setText(QString::fromLatin1(bad));
        ok();
        EXPECT_TRUE(window->isVisible()) << name;
        EXPECT_EQ(boxes.shown().size(), 1) << name;
        EXPECT_TRUE(store.writeLog().isEmpty()) << name;
        auto* tabs = control<QTabWidget>(window.get(), "SSTab1");
        EXPECT_EQ(tabs->currentIndex(), tabs->count() - 1) << name;
        window.reset();
    }
}

TEST_F(CadRunOptionsWindowTest, ADelayTheCadProgramDoesNotTakeKeepsTheWindowOpenOnIt) {
    // A value above 32767, one with a blank inside, and an empty box each fail. The message must
    // name the 0 to 32767 range, and the page holding the delay box must come forward.
    for (const char* bad : {"60000", "2 000", ""}) {
        open();
        boxes.clear();
        store.clearLog();
        box("tbTrialRunDelay")->setText(QString::fromLatin1(bad));
        ok();
        EXPECT_TRUE(window->isVisible()) << bad;
        ASSERT_EQ(boxes.shown().size(), 1) << bad;
        EXPECT_TRUE(boxes.shown().first().text.contains(QStringLiteral("from 0 to 32767"))) << bad;
        EXPECT_TRUE(store.writeLog().isEmpty()) << bad;
        auto* tabs = control<QTabWidget>(window.get(), "SSTab1");
        EXPECT_TRUE(tabs->currentWidget()->isAncestorOf(box("tbTrialRunDelay"))) << bad;
        window.reset();
    }
    // 32767 itself is accepted and written under Startup/TrialRunDelay.
    open();
    box("tbTrialRunDelay")->setText(QStringLiteral("32767"));
    ok();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(store.read("Startup", "TrialRunDelay", {}), QStringLiteral("32767"));
}

TEST_F(CadRunOptionsWindowTest, TheLispNoteAndTheSafetySwitchesLiveOnTheCadRunPage) {
    settings.setFlag(Key::DiscardByDBMOD, true);
    open();
    auto* note = control<QLabel>(window.get(), "lblLispTrust");
    auto* trust = control<QCheckBox>(window.get(), "chkTrustLispFolder");
    auto* dbmod = control<QCheckBox>(window.get(), "chkDiscardByDBMOD");
    auto* track = control<QCheckBox>(window.get(), "chkTrackProgress");
    auto* tabs = control<QTabWidget>(window.get(), "SSTab1");
    // The note, the trust and discard switches and the progress switch must all sit on the last
    // tab.
    for (QWidget* w : std::initializer_list<QWidget*>{note, trust, dbmod, track})
        EXPECT_TRUE(tabs->widget(tabs->count() - 1)->isAncestorOf(w));
    EXPECT_FALSE(trust->isChecked());
    EXPECT_TRUE(dbmod->isChecked());
    EXPECT_FALSE(track->isChecked());
    EXPECT_EQ(track->text(), QStringLiteral("Track progress"));
    EXPECT_TRUE(note->text().contains(QStringLiteral("must be trusted"))) << note->text().toStdString();
    // The note follows the path map and the LT box as they change.
    box("tbCADPathMap")->setText(QStringLiteral("/=C:\\Program Files\\"));
    EXPECT_TRUE(note->text().contains(QStringLiteral("lies under Program Files")))
        << note->text().toStdString();
    control<QCheckBox>(window.get(), "chkLT")->setChecked(true);
    EXPECT_TRUE(note->text().contains(QStringLiteral("runs no Lisp")));

    // Every switch is flipped from its shown state and the path map is cleared, so the "1" and "0"
    // in the store can only come from this OK.
    trust->setChecked(true);
    dbmod->setChecked(false);
    track->setChecked(true);
    control<QCheckBox>(window.get(), "chkLT")->setChecked(false);
    box("tbCADPathMap")->clear();
    ok();
    EXPECT_EQ(store.read("Startup", "TrustLispFolder", {}), QStringLiteral("1"));
    EXPECT_EQ(store.read("Startup", "DiscardByDBMOD", {}), QStringLiteral("0"));
    EXPECT_EQ(store.read("Startup", "TrackProgress", {}), QStringLiteral("1"));
}

TEST_F(CadRunOptionsWindowTest, TheWatchSettingsSitBelowTrackProgressAndAreStoredOnOkOnly) {
    settings.setNumber(Key::DrawingTimeOut, 120);
    open();
    auto* tabs = control<QTabWidget>(window.get(), "SSTab1");
    auto* goOn = control<QCheckBox>(window.get(), "chkGoOnAfterStop");
    for (QWidget* w : std::initializer_list<QWidget*>{box("txtDrawingTimeOut"), goOn, box("txtGoOnRestarts")})
        EXPECT_TRUE(tabs->widget(tabs->count() - 1)->isAncestorOf(w));
    EXPECT_EQ(box("txtDrawingTimeOut")->text(), QStringLiteral("120"));
    EXPECT_EQ(box("txtGoOnRestarts")->text(), QStringLiteral("10"));
    EXPECT_FALSE(goOn->isChecked());
    EXPECT_EQ(goOn->text(), QStringLiteral("&Go on after a stop"));
    EXPECT_EQ(control<QLabel>(window.get(), "lblDrawingTimeOut")->buddy(), box("txtDrawingTimeOut"));

    box("txtDrawingTimeOut")->setText(QStringLiteral("45"));
    goOn->setChecked(true);
    // A restarts value that is not a number makes OK store none of the page's values, not even the
    // two already valid ones checked below.
    box("txtGoOnRestarts")->setText(QStringLiteral("x"));
    ok();
    EXPECT_TRUE(window->isVisible()) << "a restarts box that is no number keeps the window open";
    EXPECT_FALSE(store.writeLog().contains(QStringLiteral("Startup/DrawingTimeOut")));
    EXPECT_FALSE(store.writeLog().contains(QStringLiteral("Startup/GoOnAfterStop")));
    // Once the restarts box holds a number, the same OK writes all three values.
    box("txtGoOnRestarts")->setText(QStringLiteral("2"));
    ok();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(store.read("Startup", "DrawingTimeOut", {}), QStringLiteral("45"));
    EXPECT_EQ(store.read("Startup", "GoOnAfterStop", {}), QStringLiteral("1"));
    EXPECT_EQ(store.read("Startup", "GoOnRestarts", {}), QStringLiteral("2"));
}

TEST_F(CadRunOptionsWindowTest, TheScriptEncodingIsPickedFromTheListAndStoredOnlyWhenChanged) {
    // stored is put in Settings before opening, and shown is what the list must then display.
    // picked is chosen before OK, and written is what the store and Settings must hold after it.
    struct Case {
        const char* stored;
        const char* shown;
        const char* picked;
        const char* written; // nullptr: OK writes no Encoding
    };
    const Case cases[] = {
        {"UTF-8", "UTF-8", "Windows-1252", "Windows-1252"},
        {"windows-1252", "Windows-1252", "Windows-1252", nullptr},
        {"UTF-8 BOM", "UTF-8 BOM", "UTF-8", "UTF-8"},
        // A hand-edited name the compile cannot use writes UTF-8: the list says so, and OK mends it.
        {"latin1", "UTF-8", "UTF-8", "UTF-8"},
    };
    // Settings carries over between cases, but each case sets the encoding first and clears the
    // write log after opening, so only this OK's writes are counted.
    for (const Case& c : cases) {
        settings.setText(Key::Encoding, QString::fromLatin1(c.stored));
        open();
        store.clearLog();
        auto* list = control<QComboBox>(window.get(), "cboEncoding");
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->currentText(), QString::fromLatin1(c.shown)) << c.stored;
        EXPECT_EQ(control<QLabel>(window.get(), "lblEncoding")->buddy(), list);
        list->setCurrentText(QString::fromLatin1(c.picked));
        ok();
        EXPECT_FALSE(window->isVisible()) << c.stored;
        bool written = false;
        for (const auto& entry : store.writeLog())
            written = written || entry == QStringLiteral("Startup/Encoding");
        // In the second case the pick names the same encoding as the stored spelling, so nothing
        // is written and Settings keeps the lower-case name. In the fourth case the pick equals
        // what was shown, yet OK still writes UTF-8 over the unusable name.
        if (c.written) {
            EXPECT_EQ(store.read("Startup", "Encoding", {}), QString::fromLatin1(c.written)) << c.stored;
            EXPECT_EQ(settings.text(Key::Encoding), QString::fromLatin1(c.written)) << c.stored;
        } else {
            EXPECT_FALSE(written) << c.stored;
            EXPECT_EQ(settings.text(Key::Encoding), QString::fromLatin1(c.stored));
        }
        window.reset();
    }
}

// "&Find": the CAD programs of fake Wine prefixes and a fake /opt, picked from a list.
class FindCadOptionsWindowTest : public CadRunOptionsWindowTest {
  protected:
    // All three search places live in one temporary folder. bin holds empty files named env and
    // wine, made executable, and is the only PATH entry, so the command lines built for Wine
    // programs use these two paths.
    void SetUp() override {
        ASSERT_TRUE(places.isValid());
        search.home = places.filePath(QStringLiteral("home"));
        search.opt = places.filePath(QStringLiteral("opt"));
        bin = places.filePath(QStringLiteral("bin"));
        search.path = {bin};
        ASSERT_TRUE(QDir().mkpath(search.home) && QDir().mkpath(search.opt));
        executable(bin + QStringLiteral("/env"));
        executable(bin + QStringLiteral("/wine"));
    }
    // Creates the folders and an empty file, and gives its owner read, write and execute
    // permission. The .exe files inside a Wine prefix are written without this.
    static void executable(const QString& path) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        writeBytes(path, {});
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    frmOptions& openWithSearch() {
        open();
        // Points the open window's search at the temporary places before any Find.
        window->setCadSearchPlaces(search);
        return *window;
    }
    QListWidget* found() { return control<QListWidget>(window.get(), "lstFoundCad"); }
    void find() { QTest::mouseClick(control<QPushButton>(window.get(), "cmdFindCad"), Qt::LeftButton); }

    QTemporaryDir places;
    CadSearchPlaces search;
    QString bin;
};

TEST_F(FindCadOptionsWindowTest, APickedProgramFillsTheCadBoxesAndOnlyOkStoresThem) {
    // One Wine prefix under home holds a CAD folder with its program and console, and one native
    // script lies under opt, so Find must list exactly two entries.
    const QString prefix = search.home + QStringLiteral("/.wine");
    const QString acadDir = prefix + QStringLiteral("/drive_c/Program Files/Autodesk/AutoCAD 2018");
    ASSERT_TRUE(QDir().mkpath(acadDir));
    writeBytes(acadDir + QStringLiteral("/acad.exe"), {});
    writeBytes(acadDir + QStringLiteral("/AcCoreConsole.exe"), {});
    executable(search.opt + QStringLiteral("/bricsys/bricscad/v23/bricscad.sh"));
    openWithSearch();
    auto* tabs = control<QTabWidget>(window.get(), "SSTab1");
    EXPECT_TRUE(tabs->widget(tabs->count() - 1)->isAncestorOf(found())) << "on the CAD Run page";
    find();
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_EQ(found()->count(), 2);
    EXPECT_EQ(found()->item(0)->text(), QStringLiteral("AutoCAD 2018 (~/.wine)"));
    EXPECT_EQ(found()->item(1)->text(),
              QStringLiteral("bricscad.sh (%1/bricsys/bricscad/v23)").arg(search.opt));

    // Picking the Wine entry runs the program as env with a WINEPREFIX setting and the wine path,
    // maps the root to drive Z and fills the console boxes. Neither the store nor Settings
    // changes.
    found()->setCurrentRow(0);
    EXPECT_EQ(box("tbAutoCadEXE")->text(), bin + QStringLiteral("/env"));
    EXPECT_EQ(box("tbSwitches")->text(),
              QStringLiteral("WINEPREFIX=%1 %2/wine \"%3/acad.exe\"").arg(prefix, bin, acadDir));
    EXPECT_EQ(box("tbScriptSwitch")->text(), QStringLiteral("/b"));
    EXPECT_EQ(box("tbCADPathMap")->text(), QStringLiteral("/=Z:\\"));
    EXPECT_EQ(box("tbConsoleEXE")->text(), bin + QStringLiteral("/env"));
    EXPECT_TRUE(box("tbConsoleArgs")->text().endsWith(QStringLiteral("AcCoreConsole.exe\" /i \"{drawing}\" /s \"{script}\"")))
        << box("tbConsoleArgs")->text().toStdString();
    EXPECT_TRUE(store.writeLog().isEmpty()) << "nothing is stored before OK";
    EXPECT_EQ(settings.text(Key::AutoCADEXE), QString());

    // A native program has no console: the console boxes keep what the last pick put there.
    found()->setCurrentRow(1);
    EXPECT_EQ(box("tbAutoCadEXE")->text(), search.opt + QStringLiteral("/bricsys/bricscad/v23/bricscad.sh"));
    EXPECT_EQ(box("tbSwitches")->text(), QString());
    // The native pick sets the script switch to -b and empties the switches and the path map.
    EXPECT_EQ(box("tbScriptSwitch")->text(), QStringLiteral("-b"));
    EXPECT_EQ(box("tbCADPathMap")->text(), QString());
    EXPECT_EQ(box("tbConsoleEXE")->text(), bin + QStringLiteral("/env"));
    ok();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(store.read("Paths", "AutoCADEXE", {}), search.opt + QStringLiteral("/bricsys/bricscad/v23/bricscad.sh"));
    EXPECT_EQ(store.read("Paths", "ScriptSwitch", {}), QStringLiteral("-b"));
    EXPECT_EQ(store.read("Console", "ConsoleEXE", {}), bin + QStringLiteral("/env"));
}

// With empty places, Find shows one message that starts with the no-program sentence and names the
// prefix, the opt folder and PATH. It lists nothing.
TEST_F(FindCadOptionsWindowTest, NothingFoundSaysSoAndWhereItLookedAndEscapePutsBackAPick) {
    openWithSearch();
    find();
    ASSERT_EQ(boxes.shown().size(), 1);
    const QString said = boxes.shown()[0].text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("No CAD program was found."))) << said.toStdString();
    for (const QString& place : {search.home + QStringLiteral("/.wine"), QStringLiteral("below ") + search.opt,
                                 QStringLiteral("PATH")})
        EXPECT_TRUE(said.contains(place)) << place.toStdString() << " in " << said.toStdString();
    EXPECT_EQ(found()->count(), 0);

    // A program added afterwards is found by a second Find in the same window.
    executable(search.opt + QStringLiteral("/zw/zwcad"));
    find();
    ASSERT_EQ(found()->count(), 1);
    found()->setCurrentRow(0);
    EXPECT_EQ(box("tbAutoCadEXE")->text(), search.opt + QStringLiteral("/zw/zwcad"));
    // reject is what Escape triggers on a dialog. It must put back the stored empty program path
    // and write nothing.
    static_cast<QDialog*>(window.get())->reject();
    EXPECT_EQ(box("tbAutoCadEXE")->text(), QString()) << "Escape puts back what is stored";
    EXPECT_TRUE(store.writeLog().isEmpty());
}

} // namespace
