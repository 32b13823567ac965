// The jobs of the main window's File menu: Save Job writes what the window would run, Open
// Job (the recent jobs, a dropped job) puts a job into the window by kestrune-cli's rules.

#include "app/JobMenu.h"
#include "app/widgets/MainWindowHarness.h"
#include "gui/FormBuilder.h"
#include "library/widgets/ScriptPanel.h"
#include "script/widgets/SaveOptions.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Each test gets a fresh window from the harness, with two drawings on disk in the harness's
// drawings folder. The tests feed the window through the harness's fakes (queued file-dialog
// answers) and read results back from its message boxes, its settings store and the files written.
class JobMenuTest : public testing::Test {
  protected:
    void SetUp() override {
        // If start() refuses and returns null, ASSERT_TRUE ends SetUp and the test body does not
        // run.
        w = h.start();
        ASSERT_TRUE(w);
        // Boxes shown during start-up are dropped, so each test counts only the boxes its own
        // actions raise.
        h.boxes.clear();
        folder = h.drawingsDir();
        // The second name holds a space, so the saved job is seen to write such a path as it
        // stands, unquoted, on its "drawing:" line.
        for (const char* name : {"a.dwg", "b b.dwg"})
            writeBytes(drawing(name), "AC1032");
    }

    QString drawing(const char* name) const { return folder + u'/' + QString::fromLatin1(name); }

    void trigger(const char* item) {
        // Actions are found by object name. Because ASSERT_TRUE in a void helper only returns from
        // the helper, a missing action fails the test but does not stop the test body.
        QAction* action = w->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_TRUE(action) << item;
        action->trigger();
    }

    /// Opens `text` as a job file of the drawings folder through the Open Job dialog.
    QString openJobText(const QByteArray& text, const char* name = "job.kjob") {
        // The job is written into the drawings folder, so relative "drawing:" lines in it resolve
        // against that folder.
        const QString path = drawing(name);
        writeBytes(path, text);
        // The answer must be queued before the trigger, because the Open Job dialog takes the next
        // queued answer as the chosen file.
        h.files.answers << path;
        trigger("mnuOpenJob");
        return path;
    }

    // Disabled entries get " (grey)" appended, so a single list comparison checks both the order
    // of the Recent Jobs entries and which of them are enabled.
    QStringList recentItems() const {
        QStringList items;
        for (QAction* a : w->menus().recentJobsMenu()->actions())
            items << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (grey)"));
        return items;
    }

    // The harness owns the controller and its windows. w points into them and stays valid only
    // while h holds the controller.
    MainWindowHarness h;
    frmMain* w = nullptr;
    QString folder;
};

TEST_F(JobMenuTest, SaveJobWritesTheQueueScriptAndRunSettingsTheWindowShows) {
    w->replaceQueue({drawing("a.dwg"), drawing("b b.dwg")});
    part<ScriptPanel>(w)->setScriptText(QStringLiteral("_AUDIT Y\r\n\r\n_QSAVE"));
    part<SaveOptions>(w)->setSaveAs(true);
    control<QLineEdit>(w, "tbPrefix")->setText(QStringLiteral("NEW-"));
    // Typed without the extension: it is added.
    h.files.answers << folder + QStringLiteral("/night");
    // The answer has no extension, and the saved file is looked for as night.kjob.
    trigger("mnuSaveJob");

    // The Save Job dialog is asked exactly once, with the job filter.
    ASSERT_EQ(h.files.asked.size(), 1);
    EXPECT_EQ(h.files.asked[0].filter, QStringLiteral("Kestrune jobs (*.kjob)"));
    EXPECT_EQ(h.boxes.shown().size(), 0) << h.boxes.texts().join(u'|').toStdString();
    const QString path = folder + QStringLiteral("/night.kjob");
    // Fields the test did not set carry the window's own values. A multi-line value follows its
    // "key:" line as lines starting "| ". The empty line between the two CR LF pairs of the script
    // comes out as a bare "|".
    EXPECT_EQ(readBytes(path), QStringLiteral("kestrune-job: 1\n"
                                              "run: window\n"
                                              "save: saveas\n"
                                              "saveas-folder: \n"
                                              "console-jobs: 2\n"
                                              "console-timeout: 300\n"
                                              "saveas-release: Don't Change\n"
                                              "saveas-prefix: NEW-\n"
                                              "saveas-suffix: \n"
                                              "overwrite: yes\n"
                                              "debug-comments: yes\n"
                                              "initialize:\n"
                                              "| SDI 1\n"
                                              "pre-user-script:\n"
                                              "| ZOOM E\n"
                                              "| BLIPMODE OFF\n"
                                              "post-user-script:\n"
                                              "uninitialize:\n"
                                              "| SDI 0\n"
                                              "cad-executable: \n"
                                              "cad-switches: \n"
                                              "script-switch: /b\n"
                                              "path-map: \n"
                                              "console-executable: \n"
                                              "console-arguments: /i \"{drawing}\" /s \"{script}\"\n"
                                              "user-script:\n"
                                              "| _AUDIT Y\n"
                                              "|\n"
                                              "| _QSAVE\n"
                                              "drawing: %1/a.dwg\n"
                                              "drawing: %1/b b.dwg\n")
                                   .arg(folder)
                                   .toUtf8());
    // A saved job is recorded as the newest recent job in the store.
    EXPECT_EQ(h.store.read(QStringLiteral("Startup"), QStringLiteral("RecentJob1"), {}), path);
    // The menu entry gets the "&1 " accelerator and shows the path with native separators.
    EXPECT_EQ(recentItems(), QStringList{QStringLiteral("&1 ") + QDir::toNativeSeparators(path)});
}

TEST_F(JobMenuTest, SaveJobCancelledOrNotWritableChangesNothingButSaysWhy) {
    trigger("mnuSaveJob"); // the dialog answers with no file: cancelled
    EXPECT_EQ(h.boxes.shown().size(), 0);
    // The folder does not exist, so writing the job there fails.
    const QString nowhere = folder + QStringLiteral("/no such folder/x.kjob");
    h.files.answers << nowhere;
    trigger("mnuSaveJob");
    ASSERT_EQ(h.boxes.shown().size(), 1);
    EXPECT_EQ(h.boxes.shown()[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(h.boxes.texts()[0].contains(QStringLiteral("could not be saved to ") + nowhere))
        << h.boxes.texts()[0].toStdString();
    // A failed save leaves no partial file behind.
    EXPECT_FALSE(QFile::exists(nowhere));
    // The "absent" default tells a missing key apart from an empty one. Neither the failed save
    // nor the cancel records a recent job.
    EXPECT_EQ(h.store.read(QStringLiteral("Startup"), QStringLiteral("RecentJob1"), QStringLiteral("absent")),
              QStringLiteral("absent"));
    // With no recent job recorded, the whole Recent Jobs submenu stays disabled.
    EXPECT_FALSE(w->menus().recentJobsMenu()->menuAction()->isEnabled());
}

TEST_F(JobMenuTest, OpenJobLoadsQueueScriptAndSettingsLeavingGoneDrawingsOutAndTheCadSettingsUnstored) {
    // The job has a "#" comment line, a multi-line initialize value, and two relative drawings.
    // a.dwg exists; gone.dwg does not.
    const QString path = openJobText("kestrune-job: 1\n"
                                     "# made by hand\n"
                                     "run: window\n"
                                     "save: trial\n"
                                     "saveas-prefix: OLD-\n"
                                     "initialize:\n"
                                     "| SDI 1\n"
                                     "| FILEDIA 0\n"
                                     "cad-executable: /opt/cad/bin/cad\n"
                                     "user-script:\n"
                                     "| _AUDIT Y\n"
                                     "drawing: a.dwg\n"
                                     "drawing: gone.dwg\n");
    // The gone drawing gets a warning, not a critical box, and the rest of the job still loads.
    ASSERT_EQ(h.boxes.shown().size(), 1) << "the gone drawing is named";
    EXPECT_EQ(h.boxes.shown()[0].icon, MsgIcon::Warning);
    // The drawing is named by its path resolved against the job's folder, on a line after CR LF.
    EXPECT_EQ(h.boxes.texts()[0], QStringLiteral("One drawing of the job %1 is gone and left out of the queue:\r\n%2")
                                      .arg(path, drawing("gone.dwg")));
    // Only the drawing that exists reaches the queue.
    EXPECT_EQ(h.controller->queue().Entries(), QStringList{drawing("a.dwg")});
    EXPECT_EQ(w->userScript(), QStringLiteral("_AUDIT Y"));
    // "save: trial" checks the trial-run box and leaves save-as unchecked.
    EXPECT_TRUE(control<QCheckBox>(w, "TrialRunChk")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(w, "chkSaveAS")->isChecked());
    const Settings now = w->actionInputs().settings;
    EXPECT_EQ(now.text(Key::NamePrefix), QStringLiteral("OLD-"));
    // The "| " lines come back joined with CR LF.
    EXPECT_EQ(now.text(Key::Initialize), QStringLiteral("SDI 1\r\nFILEDIA 0"));
    EXPECT_EQ(now.text(Key::AutoCADEXE), QStringLiteral("/opt/cad/bin/cad")) << "the runs of this window use it";
    EXPECT_EQ(h.store.read(QStringLiteral("Startup"), QStringLiteral("RecentJob1"), {}), path);

    // Saving the settings keeps the window's own fields, not the job's CAD program.
    trigger("mnuSaveSettingsNow");
    // Save Settings Now stores the prefix taken from the job, but the store's Paths section still
    // has no AutoCADEXE.
    EXPECT_EQ(h.store.read(QStringLiteral("Startup"), QStringLiteral("NamePrefix"), {}), QStringLiteral("OLD-"));
    EXPECT_EQ(h.store.read(QStringLiteral("Paths"), QStringLiteral("AutoCADEXE"), QStringLiteral("absent")),
              QStringLiteral("absent"));
}

TEST_F(JobMenuTest, ANoSaveJobKeepsItsPreUserScriptWithoutAsking) {
    // The job turns No Save on and also carries a pre-user script.
    openJobText("kestrune-job: 1\nsave: no-save\npre-user-script:\n| ZOOM E\n| -LAYER\ndrawing: a.dwg\n");
    // Setting No Save from a job raises no question box.
    EXPECT_EQ(h.boxes.shown().size(), 0) << h.boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(control<QCheckBox>(w, "chkNoSave")->isChecked());
    EXPECT_EQ(w->actionInputs().settings.text(Key::PreUserScript), QStringLiteral("ZOOM E\r\n-LAYER"));
    // The question comes back for the user's own click.
    control<QCheckBox>(w, "chkNoSave")->setChecked(false);
    control<QCheckBox>(w, "chkNoSave")->setChecked(true);
    EXPECT_EQ(h.boxes.shown().size(), 1);
}

TEST_F(JobMenuTest, AJobWithAFaultLoadsNothingAndNamesEveryFault) {
    // Each case gives a trace label, a faulty job text, and the pieces its single error box must
    // contain. The CAD case finds nothing because the harness points the search places at empty
    // folders.
    const struct {
        const char* what;
        QByteArray text;
        QStringList mustSay;
    } cases[] = {
        {"unknown keys",
         "kestrune-job: 1\nspeed: fast\ncolour: red\ndrawing: a.dwg\n",
         {"line 2: unknown key 'speed'", "line 3: unknown key 'colour'"}},
        {"no job", "drawing: a.dwg\n", {"the file does not start with 'kestrune-job: 1'"}},
        {"bad value", "kestrune-job: 1\nsave: maybe\n", {"line 2: 'save' cannot be 'maybe'"}},
        {"CAD program not found",
         "kestrune-job: 1\ncad: AutoCAD 2099 (~/.wine)\ndrawing: a.dwg\n",
         {"'AutoCAD 2099 (~/.wine)'", "(none was found at all)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a known queue and script and with no boxes, so the checks below
        // prove that the faulty job changed none of them.
        w->replaceQueue({drawing("b b.dwg")});
        part<ScriptPanel>(w)->setScriptText(QStringLiteral("KEEP"));
        h.boxes.clear();
        // Every case writes over the same bad.kjob.
        const QString path = openJobText(c.text, "bad.kjob");
        ASSERT_EQ(h.boxes.shown().size(), 1);
        EXPECT_EQ(h.boxes.shown()[0].icon, MsgIcon::Critical);
        const QString said = h.boxes.texts()[0];
        // The box opens with this header line, and the faults follow it.
        EXPECT_TRUE(said.startsWith(QStringLiteral("The job %1 was not opened; nothing was changed:").arg(path)))
            << said.toStdString();
        for (const QString& part : c.mustSay)
            EXPECT_TRUE(said.contains(part)) << said.toStdString();
        EXPECT_EQ(h.controller->queue().Entries(), QStringList{drawing("b b.dwg")});
        EXPECT_EQ(w->userScript(), QStringLiteral("KEEP"));
        // A job that failed to open is not recorded as a recent job.
        EXPECT_EQ(h.store.read(QStringLiteral("Startup"), QStringLiteral("RecentJob1"), QStringLiteral("absent")),
                  QStringLiteral("absent"));
    }
}

TEST_F(JobMenuTest, AJobsCadProgramIsTheOneFoundUnderItsName) {
    const QString home = QDir(h.dir.path()).filePath(QStringLiteral("home"));
    // The harness's CAD search place for home is dir/home, so an install laid out here is the one
    // found.
    const QString acadDir = home + QStringLiteral("/.wine/drive_c/Program Files/Autodesk/AutoCAD 2018");
    ASSERT_TRUE(QDir().mkpath(acadDir));
    // An empty acad.exe is enough for the program to be found.
    writeBytes(acadDir + QStringLiteral("/acad.exe"), {});
    // The job writes the name in lower case while the folder says "AutoCAD 2018", and the job
    // still opens without a box.
    openJobText("kestrune-job: 1\ncad: autocad 2018 (~/.wine)\ndrawing: a.dwg\n");
    EXPECT_EQ(h.boxes.shown().size(), 0) << h.boxes.texts().join(u'|').toStdString();
    const Settings now = w->actionInputs().settings;
    // These are the executable and path map the window takes for the program it found.
    EXPECT_EQ(now.text(Key::AutoCADEXE), QStringLiteral("/usr/bin/env"));
    EXPECT_EQ(now.text(Key::CADPathMap), QStringLiteral("/=Z:\\"));
    EXPECT_EQ(h.controller->queue().Entries(), QStringList{drawing("a.dwg")});
}

TEST_F(JobMenuTest, RecentJobsKeepTheLastFourNewestFirstGreyTheGoneAndOpenWhenChosen) {
    // SetUp leaves the queue empty, so every one of these jobs is saved with no drawings.
    for (const char* name : {"j1.kjob", "j2.kjob", "j3.kjob", "j4.kjob", "j5.kjob"}) {
        h.files.answers << drawing(name);
        trigger("mnuSaveJob");
    }
    // j3 is deleted so that its entry turns grey.
    ASSERT_TRUE(QFile::remove(drawing("j3.kjob")));
    // Saved again: to the front, not twice.
    h.files.answers << drawing("j2.kjob");
    trigger("mnuSaveJob");
    const auto item = [this](int n, const char* name, bool grey = false) {
        return QStringLiteral("&%1 %2%3")
            .arg(n)
            .arg(QDir::toNativeSeparators(drawing(name)), grey ? QStringLiteral(" (grey)") : QString());
    };
    // Five saves leave j5, j4, j3, j2, and j1 falls off the end. Saving j2 again moves it to the
    // front: j2, j5, j4, j3.
    EXPECT_EQ(recentItems(), (QStringList{item(1, "j2.kjob"), item(2, "j5.kjob"), item(3, "j4.kjob"),
                                          item(4, "j3.kjob", true)}));

    // Looked at again as the submenu opens.
    writeBytes(drawing("j3.kjob"), "kestrune-job: 1\n");
    // Writing j3 again and emitting aboutToShow makes the submenu check its files again, so j3 is
    // no longer grey.
    emit w->menus().recentJobsMenu()->aboutToShow();
    EXPECT_EQ(recentItems().last(), item(4, "j3.kjob"));

    w->replaceQueue({});
    // The third entry is j4. Opening it moves it to the front, giving j4, j2, j5, j3, which is why
    // RecentJob4 holds j3.
    trigger("mnuRecentJob3");
    EXPECT_EQ(h.boxes.shown().size(), 0) << h.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(h.controller->queue().Count(), 0) << "j4 was saved with an empty queue";
    EXPECT_EQ(recentItems().first(), item(1, "j4.kjob"));
    // The keys of the settings table hold them, for the next start.
    EXPECT_EQ(h.store.read(QStringLiteral("Startup"), QStringLiteral("RecentJob4"), {}), drawing("j3.kjob"));
}

/// Sends a drag and a drop of `paths` to `target`; whether the drop was taken.
bool drop(QWidget* target, const QStringList& paths) {
    // The mime data lives on the stack and outlives both synchronous sends that use it.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A drag that was not accepted on entering is never dropped, just as with a real drag.
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

TEST_F(JobMenuTest, AJobDroppedOnTheWindowOrTheQueueOpensOtherDropsAreAsBefore) {
    const QString job = drawing("dropped.kjob");
    writeBytes(job, "kestrune-job: 1\ndrawing: a.dwg\n");
    // Drops on a list view reach its viewport, so the queue's viewport is the target.
    QWidget* queue = control<QListView>(w, "List1")->viewport();

    // The window accepts only a single job, and neither drop here queues anything.
    EXPECT_FALSE(drop(w, {drawing("b b.dwg")})) << "the window itself takes only a job";
    EXPECT_FALSE(drop(w, {job, drawing("b b.dwg")})) << "a job comes alone";
    EXPECT_EQ(h.controller->queue().Count(), 0);

    EXPECT_TRUE(drop(w, {job}));
    EXPECT_EQ(h.controller->queue().Entries(), QStringList{drawing("a.dwg")});
    // A dropped job is opened and recorded as recent just like one opened from the menu.
    EXPECT_EQ(h.store.read(QStringLiteral("Startup"), QStringLiteral("RecentJob1"), {}), job);

    EXPECT_TRUE(drop(queue, {drawing("b b.dwg")}));
    // A drawing dropped on the queue is added to its end.
    EXPECT_EQ(h.controller->queue().Entries(), (QStringList{drawing("a.dwg"), drawing("b b.dwg")})) << "a drawing joins";
    EXPECT_TRUE(drop(queue, {job}));
    // A job dropped on the queue replaces the whole queue.
    EXPECT_EQ(h.controller->queue().Entries(), QStringList{drawing("a.dwg")}) << "a job replaces the queue";
    EXPECT_EQ(h.boxes.shown().size(), 0) << h.boxes.texts().join(u'|').toStdString();
}

} // namespace
