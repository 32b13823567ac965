/*
 * Owns the main window and its secondary windows, builds each of them with the main window as
 * parent, wires their signals to the main window or to itself, and turns the main window's menu
 * commands and requests into actions. It is also the action face of compiles and runs: it reviews
 * queue problems and read-only drawings, opens options for a missing setting and reacts to a
 * finished compile. A night run swaps in UnattendedBoxes for its length, so questions are answered
 * and logged. A tracked run gets a TrackedRunWatch, handed to the tracked-run monitor, with an
 * unattended face and log for its restarts.
 */
#include "app/MainController.h"

#include "shell/ProductLinks.h"
#include "shell/ProgramFolderCheck.h"
#include "settings/Version.h"
#include "shell/widgets/frmAbout.h"
#include "app/frmMain.h"
#include "app/JobMenu.h"
#include "platform/widgets/QtFileChooser.h"
#include "shell/widgets/frmOptions.h"
#include "shell/widgets/frmTips.h"
#include "shell/widgets/PickerWindow.h"
#include "dwg/widgets/frmDWGPreview.h"
#include "dwg/widgets/frmDWGRevScan.h"
#include "library/widgets/frmcapture.h"
#include "library/widgets/frmScrBrowser.h"
#include "library/widgets/frmSCREdit.h"
#include "queue/widgets/frmDirSelector.h"
#include "queue/widgets/frmDirWideBrowser.h"
#include "queue/widgets/frmDWGFilter.h"
#include "queue/widgets/frmFileLists.h"
#include "queue/widgets/frmQueueQuickPick.h"
#include "queue/widgets/frmQuickPick.h"
#include "actions/CompileAction.h"
#include "actions/ConsoleAction.h"
#include "actions/CreateAndRunAction.h"
#include "actions/UnattendedBoxes.h"
#include "script/BatchCompile.h"
#include "script/ConsoleRun.h"
#include "actions/TrackedRunWatch.h"
#include "actions/UnattendedFace.h"
#include "script/ScriptToLocation.h"
#include "script/Starters.h"
#include "script/widgets/frmNightRun.h"
#include "script/widgets/frmResetAcadSysVars.h"
#include "script/widgets/frmRunMonitor.h"
#include "script/widgets/frmTrackedRunMonitor.h"
#include "script/widgets/frmScrComplete.h"
#include "script/widgets/frmVARSetup.h"
#include "script/widgets/frmWriteScriptToLoc.h"
#include "wizards/widgets/frmLispSelector.h"
#include "wizards/widgets/frmLOGTextWiz.h"
#include "wizards/widgets/frmPageSetupInWiz.h"
#include "wizards/widgets/frmPurgeWiz.h"
#include "wizards/widgets/frmReportLimitsWiz.h"
#include "wizards/widgets/frmRepTextWiz.h"
#include "wizards/widgets/frmTBWiz.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>

namespace kestrune {

// m_files points at the desktop chooser made here; the same chooser is given to the job menu.
MainController::MainController(AppServices& services, QObject* parent)
    : QObject(parent), m_services(services), m_desktopFiles(std::make_unique<QtFileChooser>()),
      m_files(m_desktopFiles.get()), m_cadPlaces(CadSearchPlaces::ofThisMachine()) {
    setObjectName(QStringLiteral("MainController"));
    // Ends every event loop; the main window is then destroyed without its close, so
    // nothing is saved over the emptied store.
    connect(this, &MainController::endWithoutSavingRequested, this, [] { QCoreApplication::exit(0); });
}

// The windows go first: the watch of a tracked run keeps the restart face and log below.
MainController::~MainController() {
    m_main.reset();
}

// Returns false and leaves no window when loadSettings refuses the root directory. Otherwise it
// shows the window, warns once per controller when the program folder cannot be written, asks for
// the tip of the day when that setting is on, and records the application path.
bool MainController::start() {
    // A second start replaces the windows of the first (their children go with them).
    m_main.reset();
    // Fresh settings, queue and favourites for each start; the window is made after them because
    // it is given all three.
    m_settings = std::make_unique<Settings>();
    m_queue = std::make_unique<DrawingQueue>();
    m_favourites = std::make_unique<Favourites>(m_services.env);
    // Read before the first addition, so that adding never drops the favourites already kept.
    m_favourites->LoadRecentDir();
    m_main = std::make_unique<frmMain>(m_services, *m_settings, *m_queue, *m_favourites);
    // Connected before loading: loading itself may ask for the preview window.
    connectMainWindow();
    // A refused root directory tears the window down again, so m_main is null after a false
    // return.
    if (m_main->loadSettings() == LoadOutcome::RefusedRootDirectory) {
        m_main.reset();
        return false;
    }
    m_main->setWindowTitle(MainWindowCaption());
    m_main->show();
    // Said once a run, at once rather than by the first save that fails.
    if (!m_toldFolderUnwritable) {
        // An empty folder from unwritableProgramFolder means the program folder can be written.
        if (const QString folder = unwritableProgramFolder(m_services.env); !folder.isEmpty()) {
            m_toldFolderUnwritable = true;
            m_services.boxes.ok(kAppTitle, programFolderNotWritableText(folder), MsgIcon::Warning);
        }
    }
    // The tip itself is shown by whoever handles tipOfTheDayRequested.
    if (m_settings->flag(Key::TipsShow))
        emit tipOfTheDayRequested();
    // Recorded on every successful start, after the window is on screen.
    recordApplicationPath(m_services.store, m_services.env);
    return true;
}

void MainController::connectMainWindow() {
    frmMain* w = m_main.get();
    m_desktopFiles->setParent(w);
    // The lambdas capture the raw window pointer; the job menu is the window's child, so it goes
    // with the window.
    m_jobMenu = new JobMenu(m_services,
                            {w->menus(), [w] { return w->actionInputs(); },
                             [w](const SavedJob& job) { w->loadJob(job); }, [w] { return w->selectorDirectory(); }},
                            *m_files, w);
    m_jobMenu->setCadSearchPlaces(m_cadPlaces);
    // A file dropped on the window opens as a job, with the same checks as the menu's Open Job.
    connect(w, &frmMain::jobDropped, m_jobMenu, &JobMenu::openJobFile);
    connect(w, &frmMain::menuCommand, this, &MainController::runMenuCommand);
    connect(w, &frmMain::compileRequested, this, [this] { compile(); });
    connect(w, &frmMain::createAndRunRequested, this, [this] { createAndRun(); });
    // The connection lives only for the openModal call, so chosen holds a folder only if one was
    // picked while it ran; nothing changes when none was.
    connect(w, &frmMain::saveAsFolderPickRequested, this, [this] {
        std::optional<QString> chosen;
        const auto picked = connect(saveAsFolderPicker(), &PickerWindow::picked,
                                    [&chosen](const QString& folder) { chosen = folder; });
        saveAsFolderPicker()->openModal();
        disconnect(picked);
        if (chosen)
            m_main->setSaveAsFolder(*chosen);
    });
    connect(w, &frmMain::scriptEditorRequested, this, &MainController::openScriptEditor);
    connect(w, &frmMain::fileListsRequested, this, [this] { fileLists()->openModal(); });
    connect(w, &frmMain::scriptBrowserRequested, this, [this] { openScriptBrowser(true); });
    connect(w, &frmMain::commandCaptureRequested, this, &MainController::openCommandCapture);
    connect(w, &frmMain::previewWindowRequested, this, [this] { preview()->showAtStoredPlace(); });
    connect(w, &frmMain::previewToggleRequested, this, [this] { preview()->toggle(); });
    connect(w, &frmMain::previewRequested, this, [this](const QString& path) {
        // A window never made is not showing, and PreviewDrawing leaves a hidden window alone.
        if (m_preview)
            m_preview->previewDrawing(path);
    });
    connect(w, &frmMain::quickPickRequested, this, &MainController::openQuickPick);
    connect(w, &frmMain::queueQuickPickRequested, this, &MainController::openQueueQuickPick);
    connect(w, &frmMain::favouritesRequested, this, [this] { favouritesWindow()->showAndReload(); });
    // The wide browser opens at the selector's current directory each time.
    connect(w, &frmMain::wideBrowserRequested, this,
            [this] { wideBrowser()->showFor(m_main->selectorDirectory()); });
    connect(w, &frmMain::filterWindowRequested, this,
            [this](const QString& pattern) { filterWindow()->showWith(pattern); });
}

void MainController::runMenuCommand(MenuCommand command) {
    switch (command) {
    case MenuCommand::Exit:
        // Exit closes the window the normal way, unlike the options window's end without saving.
        m_main->close();
        break;
    case MenuCommand::OpenJob:
        m_jobMenu->openJob();
        break;
    case MenuCommand::SaveJob:
        m_jobMenu->saveJob();
        break;
    case MenuCommand::SaveSettingsNow:
        m_main->saveSettings();
        break;
    case MenuCommand::CheckScriptSyntax:
        m_main->checkScriptSyntax();
        break;
    case MenuCommand::Options:
        options()->openModal();
        break;
    case MenuCommand::ViewBatchScript:
        viewBatchScript();
        break;
    case MenuCommand::NightRun:
        nightRun()->exec();
        break;
    case MenuCommand::OutputOther:
        // The window follows the selector's folder each time, before it is shown.
        writeScriptToLocation()->follow(m_main->selectorFolder());
        writeScriptToLocation()->exec();
        break;
    case MenuCommand::ResetAcadVars:
        resetSystemVariables()->exec();
        break;
    case MenuCommand::RunInConsole:
        runInConsole();
        break;
    case MenuCommand::RunProgress:
        // trackedRunMonitor() makes the window when needed, so m_trackedMonitor is set for the
        // next lines.
        trackedRunMonitor()->show();
        m_trackedMonitor->raise();
        m_trackedMonitor->activateWindow();
        break;
    case MenuCommand::HelpReadme:
        OpenWithShell(m_services.starter, ProductLinks::readmePath(m_services.env));
        break;
    case MenuCommand::HomePage:
        OpenWithShell(m_services.starter, ProductLinks::homePage());
        break;
    case MenuCommand::OnlineFAQ:
        OpenWithShell(m_services.starter, ProductLinks::faqPage());
        break;
    case MenuCommand::OnlineForum:
        OpenWithShell(m_services.starter, ProductLinks::forumPage());
        break;
    case MenuCommand::ShowTips:
        showTipOfTheDay();
        break;
    case MenuCommand::About: {
        // Made anew for each showing.
        frmAbout about(m_services, m_main.get());
        about.exec();
        break;
    }
    case MenuCommand::DWGRevScan:
        versionScan()->exec();
        break;
    case MenuCommand::PurgeWiz:
        purgeWizard()->exec();
        break;
    case MenuCommand::RepTextWiz:
        replaceTextWizard()->exec();
        break;
    case MenuCommand::ReportTextWiz:
        logTextWizard()->exec();
        break;
    case MenuCommand::ReportLimitsWiz:
        reportLimitsWizard()->exec();
        break;
    case MenuCommand::CopyPageSetups:
        pageSetupWizard()->exec();
        break;
    case MenuCommand::TBWiz:
        titleBlockWizard()->exec();
        break;
    case MenuCommand::ScriptBrowser:
        openScriptBrowser(false);
        break;
    case MenuCommand::CommandCapture:
        openCommandCapture();
        break;
    // None and RecentJobs do nothing here; a recent job reaches the job menu through
    // MainMenus::recentJobChosen.
    case MenuCommand::None:
    case MenuCommand::RecentJobs:
        break;
    }
}

frmOptions* MainController::options() {
    return onFirstUse(m_options, [this] {
        frmMain* w = m_main.get();
        // Its signals go straight to the main window's slots, except those the controller handles:
        // user tags, ending without saving and hiding the preview.
        auto* made = new frmOptions(m_services, *m_settings, w);
        made->setCadSearchPlaces(m_cadPlaces);
        connect(made, &frmOptions::blocksChosen, w, &frmMain::setBlocks);
        connect(made, &frmOptions::outputFormatsChanged, w, &frmMain::fillOutputFormats);
        connect(made, &frmOptions::ltChanged, w, &frmMain::applyMenuStates);
        connect(made, &frmOptions::trialRunAndNoSaveCleared, w, &frmMain::clearTrialRunAndNoSave);
        connect(made, &frmOptions::userTagsRequested, this, [this] { userTags()->exec(); });
        // Passed on as this controller's own signal, whose handler, set in the constructor, exits
        // the event loop.
        connect(made, &frmOptions::endWithoutSavingRequested, this,
                &MainController::endWithoutSavingRequested);
        connect(made, &frmOptions::mainWindowGeometryResetRequested, w, [w] { MoveToResetGeometry(w); });
        // The preview is hidden only if it was ever made; no preview is made for this.
        connect(made, &frmOptions::previewHideRequested, this, [this] {
            if (m_preview)
                m_preview->hide();
        });
        return made;
    });
}

frmVARSetup* MainController::userTags() {
    return onFirstUse(m_userTags, [this] {
        auto* made = new frmVARSetup(m_services.store, m_services.boxes, *m_settings, m_main.get());
        return made;
    });
}

frmScrComplete* MainController::completionWindow() {
    return onFirstUse(m_complete, [this] {
        auto* made = new frmScrComplete(m_services.store, *m_settings, m_main.get());
        // Its options request opens the options window modally.
        connect(made, &frmScrComplete::optionsRequested, this, [this] { options()->openModal(); });
        return made;
    });
}

frmNightRun* MainController::nightRun() {
    return onFirstUse(m_nightRun, [this] {
        auto* made = new frmNightRun(m_services.clock, m_main.get());
        // The night-run window's request goes through createAndRunUnattended, so the run's boxes
        // go to the log.
        connect(made, &frmNightRun::createAndRunRequested, this, [this] { createAndRunUnattended(); });
        connect(made, &frmNightRun::runButtonChanged, m_main.get(), &frmMain::setRunButton);
        return made;
    });
}

frmTips* MainController::tips() {
    return onFirstUse(m_tips, [this] {
        auto* made = new frmTips(m_services.store, *m_settings, m_services.env, m_main.get());
        return made;
    });
}

void MainController::showTipOfTheDay() {
    tips()->showModal();
}

frmResetAcadSysVars* MainController::resetSystemVariables() {
    return onFirstUse(m_reset, [this] {
        auto* made = new frmResetAcadSysVars(m_services, *m_settings, m_main.get());
        // autoCadExe picks the field that gets focus: the CAD program's path or the text editor.
        connect(made, &frmResetAcadSysVars::optionsRequested, this, [this](bool autoCadExe) {
            options()->openModeless();
            options()->focusField(autoCadExe ? frmOptions::Field::AutoCADExe : frmOptions::Field::TextEditor);
        });
        return made;
    });
}

frmWriteScriptToLoc* MainController::writeScriptToLocation() {
    return onFirstUse(m_writeToLoc, [this] {
        frmMain* w = m_main.get();
        auto* made = new frmWriteScriptToLoc(m_services, w);
        connect(made, &frmWriteScriptToLoc::createRequested, this,
                &MainController::writeScriptToFolder);
        return made;
    });
}

frmRunMonitor* MainController::runMonitor() {
    return onFirstUse(m_runMonitor, [this] {
        frmMain* w = m_main.get();
        auto* made = new frmRunMonitor(m_services, w);
        // The failed drawings of a console run can replace the main queue.
        connect(made, &frmRunMonitor::queueFailedRequested, w, &frmMain::replaceQueue);
        connect(made, &frmRunMonitor::startRequested, this, &MainController::startConsoleRun);
        // As File Lists' "View": the configured text editor, with its message when it fails.
        connect(made, &frmRunMonitor::logRequested, this, [this](const QString& path) { viewBatchScript(path); });
        return made;
    });
}

frmTrackedRunMonitor* MainController::trackedRunMonitor() {
    return onFirstUse(m_trackedMonitor, [this] {
        frmMain* w = m_main.get();
        auto* made = new frmTrackedRunMonitor(m_services, w);
        // "Queue the Rest" of the tracked monitor replaces the main queue the same way.
        connect(made, &frmTrackedRunMonitor::queueRestRequested, w, &frmMain::replaceQueue);
        connect(made, &frmTrackedRunMonitor::progressRequested, this,
                [this](const QString& path) { viewBatchScript(path); });
        return made;
    });
}

// Only shows the monitor; the run itself starts from the monitor's own start request, through
// startConsoleRun.
void MainController::runInConsole() {
    frmRunMonitor* monitor = runMonitor();
    monitor->show();
    monitor->raise();
    monitor->activateWindow();
}

bool MainController::startConsoleRun() {
    const QString& alert = kAlertTitle;
    // One console run at a time: a running one is shown again instead of starting another.
    if (m_runMonitor && m_runMonitor->run() && m_runMonitor->run()->isRunning()) {
        m_services.boxes.ok(alert,
                            QStringLiteral("A console run is still going. Cancel it or wait for its end."));
        m_runMonitor->show();
        m_runMonitor->raise();
        return false;
    }
    ConsoleStart start = prepareConsoleRun(m_main->actionInputs(), actionServices(), *this);
    // NotPlanned carries its own reason, shown here; tellRefusal then shows the status's fixed
    // text, if it has one.
    if (!start.outcome.done()) {
        if (start.outcome.status == ActionStatus::NotPlanned)
            m_services.boxes.ok(alert, start.outcome.reason);
        tellRefusal(start.outcome);
        return false;
    }
    // Example: 3 jobs ask "Run 3 drawings in the console now?", a single job asks in the singular;
    // Yes is the default button.
    const qsizetype count = start.run->jobs().size();
    const MsgAnswer answer = m_services.boxes.show(
        {QStringLiteral("Run in Console"),
         count == 1 ? QStringLiteral("Run 1 drawing in the console now?")
                    : QStringLiteral("Run %1 drawings in the console now?").arg(count),
         MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes});
    if (answer != MsgAnswer::Yes) {
        // The scripts written for it would only stand for a run that never was.
        QDir(start.folder).removeRecursively();
        return false;
    }
    // runMonitor() returns the window made earlier, so m_runMonitor is set for the lines that
    // follow.
    runMonitor()->startRun(std::move(start.run));
    m_runMonitor->show();
    m_runMonitor->raise();
    m_runMonitor->activateWindow();
    return true;
}

PickerWindow* MainController::saveAsFolderPicker() {
    return onFirstUse(m_outDirSelect, [this] {
        auto* made = new PickerWindow(PickerWindow::Kind::SaveAsFolder, m_services, m_main.get());
        return made;
    });
}

void MainController::showCompletionWindow(const QString& path, const QString& note) {
    // The completion window stays away while the options window is on screen.
    if (m_options && m_options->isVisible())
        return;
    frmScrComplete* complete = completionWindow();
    complete->setOutputPath(path);
    // An empty note falls back to the window's design-time first paragraph.
    complete->setFirstParagraph(note.isEmpty() ? frmScrComplete::designFirstParagraph() : note);
    complete->exec();
}

// Each wizard hands its finished user script to the main window and is given the current settings.
void MainController::handBackTo(WizardWindow* wizard) {
    connect(wizard, &WizardWindow::userScriptCreated, m_main.get(), &frmMain::replaceUserScript);
    wizard->setSettings(*m_settings);
}

frmPurgeWiz* MainController::purgeWizard() {
    return onFirstUse(m_purgeWiz, [this] {
        auto* made = new frmPurgeWiz(m_services.boxes, m_main.get());
        handBackTo(made);
        return made;
    });
}

frmRepTextWiz* MainController::replaceTextWizard() {
    return onFirstUse(m_repTextWiz, [this] {
        auto* made = new frmRepTextWiz(m_services.boxes, m_services.env, m_main.get());
        handBackTo(made);
        return made;
    });
}

frmLOGTextWiz* MainController::logTextWizard() {
    return onFirstUse(m_logTextWiz, [this] {
        auto* made = new frmLOGTextWiz(m_services.boxes, m_services.env, m_main.get());
        handBackTo(made);
        return made;
    });
}

frmReportLimitsWiz* MainController::reportLimitsWizard() {
    return onFirstUse(m_limitsWiz, [this] {
        auto* made = new frmReportLimitsWiz(m_services.boxes, m_services.env, m_main.get());
        handBackTo(made);
        return made;
    });
}

frmPageSetupInWiz* MainController::pageSetupWizard() {
    return onFirstUse(m_pageSetupWiz, [this] {
        auto* made = new frmPageSetupInWiz(m_services.boxes, m_main.get());
        handBackTo(made);
        return made;
    });
}

frmTBWiz* MainController::titleBlockWizard() {
    return onFirstUse(m_tbWiz, [this] {
        auto* made = new frmTBWiz(m_services, *m_settings, m_main.get());
        handBackTo(made);
        // After the tags are edited, the wizard refreshes as it does when it becomes active again.
        connect(made, &frmTBWiz::userTagsRequested, this, [this, made] {
            userTags()->exec();
            made->refreshOnActivation();
        });
        return made;
    });
}

frmSCREdit* MainController::scriptEditor() {
    return onFirstUse(m_editor, [this] {
        frmMain* w = m_main.get();
        auto* made = new frmSCREdit(m_services.store, *m_settings, w);
        connect(made, &frmSCREdit::scriptAccepted, w, &frmMain::replaceUserScript);
        // Focus goes back to the script text after each child dialog closes.
        connect(made, &frmSCREdit::lispSelectorRequested, this, [this, made] {
            lispSelector()->exec();
            made->focusText();
        });
        connect(made, &frmSCREdit::userTagsRequested, this, [this, made] {
            userTags()->exec();
            made->focusText();
        });
        return made;
    });
}

frmLispSelector* MainController::lispSelector() {
    return onFirstUse(m_lispSelector, [this] {
        // Parented to the script editor, which scriptEditor() makes here if needed; m_editor is
        // then set for the connection below.
        auto* made = new frmLispSelector(m_services.env.lispDir(), m_services.env.style, scriptEditor());
        made->setSettings(*m_settings, m_services.boxes);
        // Each chosen line is appended to the editor's text.
        connect(made, &frmLispSelector::lineChosen, m_editor.data(), &frmSCREdit::appendLine);
        return made;
    });
}

frmDirSelector* MainController::favouritesWindow() {
    return onFirstUse(m_favouritesWindow, [this] {
        frmMain* w = m_main.get();
        auto* made = new frmDirSelector(m_services, *m_favourites, w);
        // The result of moving the selector is handed back to the favourites window.
        connect(made, &frmDirSelector::directoryRequested, w, [made, w](const QString& dir) {
            made->directoryMoveEnded(w->moveSelectorTo(dir));
        });
        return made;
    });
}

frmDirWideBrowser* MainController::wideBrowser() {
    return onFirstUse(m_wideBrowser, [this] {
        frmMain* w = m_main.get();
        auto* made = new frmDirWideBrowser(m_services, w);
        connect(made, &frmDirWideBrowser::directoryChanged, w, &frmMain::setSelectorDirectory);
        return made;
    });
}

frmDWGFilter* MainController::filterWindow() {
    return onFirstUse(m_filter, [this] {
        frmMain* w = m_main.get();
        auto* made = new frmDWGFilter(m_services, w);
        connect(made, &frmDWGFilter::patternChosen, w, &frmMain::setSelectorPattern);
        return made;
    });
}

// The editor is loaded with the window's current user script each time; after it closes, the main
// window comes back to the front.
void MainController::openScriptEditor() {
    frmSCREdit* editor = scriptEditor();
    editor->load(m_main->userScript());
    editor->exec();
    m_main->raise();
    m_main->activateWindow();
}

// The boxes given here are the night run's log while one is going, else the real ones.
ActionServices MainController::actionServices() const {
    return {m_services.env, m_services.user, m_services.clock, boxes(), m_services.starter};
}

// m_unattended is set only inside createAndRunUnattended, so every box asked during a night run's
// Create & RUN is answered and logged instead of shown.
IMessageBoxes& MainController::boxes() const {
    if (m_unattended)
        return *m_unattended;
    return m_services.boxes;
}

// An outcome whose status has no text from refusalText shows no box.
void MainController::tellRefusal(const ActionOutcome& outcome) {
    if (const QString text = refusalText(outcome.status); !text.isEmpty())
        boxes().ok(kAlertTitle, text);
}

ActionOutcome MainController::compile() {
    const ActionOutcome outcome = compileQueue(m_main->actionInputs(), actionServices(), *this);
    tellRefusal(outcome);
    return outcome;
}

ActionOutcome MainController::createAndRun() {
    const ActionInputs inputs = m_main->actionInputs();
    // Track progress hands the whole run to a watch; otherwise the CAD program is started
    // directly.
    if (inputs.settings.flag(Key::TrackProgress))
        return createAndRunTracked(inputs);
    // The explicit namespace picks the free function, not this member of the same name.
    const ActionOutcome outcome = kestrune::createAndRun(inputs, actionServices(), *this, m_services.env.style);
    tellRefusal(outcome);
    return outcome;
}

ActionOutcome MainController::createAndRunTracked(const ActionInputs& inputs) {
    frmTrackedRunMonitor* monitor = trackedRunMonitor();
    if (monitor->watch() && monitor->watch()->running()) {
        // Its window follows one run; a second would leave the first unwatched, its
        // time-out and restarts with it.
        ActionOutcome busy{ActionStatus::RunBusy, {}, 0, {}};
        busy.reason = QStringLiteral("A tracked run is still going (%1). Wait for its end, or cancel it in its "
                                     "progress window.")
                          .arg(monitor->watch()->runFolder());
        // During a night run this box goes to the log, and the monitor stays hidden.
        boxes().ok(kAlertTitle, busy.reason);
        if (!m_unattended)
            monitor->show();
        return busy;
    }
    // The watch outlives this call (and a night run's log): its boxes are whichever are
    // current when it shows one, as the face's answers are.
    const ActionServices services{m_services.env, m_services.user, m_services.clock, m_currentBoxes,
                                  m_services.starter};
    IActionFace& face = *this;
    // The rules come from the inputs' settings, so each run follows the options as they stand when
    // it starts.
    auto watch = std::make_unique<TrackedRunWatch>(inputs, services, face, WatchRules::of(inputs.settings),
                                                   m_services.env.style);
    // The restarts after a stop come when nobody may be there: they ask nothing and say what
    // they did in the night run's log.
    if (!m_restartLog) {
        m_restartLog = std::make_unique<UnattendedBoxes>(UnattendedBoxes::nightRunLog(m_services.env.dataDir()),
                                                         m_services.clock);
        m_restartFace = std::make_unique<UnattendedFace>(*m_restartLog);
    }
    // Restarts that go on by themselves answer through these; a skipAndContinue from the monitor
    // still uses this controller as its face.
    watch->setRestartFace(*m_restartFace, *m_restartLog);
    const ActionOutcome outcome = watch->start();
    tellRefusal(outcome);
    // Only a run that started something goes to the monitor; otherwise the watch is destroyed at
    // the end of this call, with nothing watched.
    if (outcome.status == ActionStatus::Done || outcome.status == ActionStatus::PartlyStarted) {
        monitor->follow(std::move(watch));
        monitor->show();
        monitor->raise();
    }
    return outcome;
}

// The log is made for this one run and reset after it, so later daytime actions show their boxes
// again. Example: a queue of 12 writes "Night run: Create & RUN of 12 queued drawings." and then
// whether the CAD program was started.
ActionOutcome MainController::createAndRunUnattended() {
    m_unattended = std::make_unique<UnattendedBoxes>(UnattendedBoxes::nightRunLog(m_services.env.dataDir()),
                                                     m_services.clock);
    m_unattended->note(QStringLiteral("Night run: Create & RUN of %1 queued drawings.").arg(m_queue->Count()));
    // createAndRun may take the tracked path, whose watch outlives this call; its restarts log
    // through m_restartLog, not m_unattended.
    const ActionOutcome outcome = createAndRun();
    m_unattended->note(outcome.done() ? QStringLiteral("Night run: the CAD program was started.")
                                      : QStringLiteral("Night run: nothing was started."));
    // Reset whatever the outcome; there is no early return between making it and resetting it.
    m_unattended.reset();
    return outcome;
}

// Three steps are handed to ScriptToLocation::write: compile to the target as
// CompileKind::ToLocation, refresh the window's file list, and hide that window.
void MainController::writeScriptToFolder(const QString& folder, const QString& name) {
    ScriptToLocation::Steps steps;
    steps.compile = [this](const QString& target) {
        CompileTarget to;
        to.path = target;
        to.kind = CompileKind::ToLocation;
        const ActionOutcome outcome = compileQueue(m_main->actionInputs(), actionServices(), *this, to);
        tellRefusal(outcome);
        // True only when the compile was done, after any refusal box.
        return outcome.done();
    };
    // These use m_writeToLoc directly: this slot is reached only from that window's own create
    // request, so the window exists.
    steps.refreshFiles = [this] { m_writeToLoc->refreshFiles(); };
    steps.hide = [this] { m_writeToLoc->hide(); };
    ScriptToLocation::write(folder, name, steps, m_services.boxes);
}

// At night, problem drawings are left out and logged, as UnattendedFace does; by day the main
// window asks the user.
QStringList MainController::reviewQueueProblems(const QStringList& drawings, const QStringList& problems) {
    if (m_unattended) {
        // Nobody can fix them now; a drawing that cannot be opened or saved would stop the run.
        m_unattended->note(QStringLiteral("Left out, cannot be opened or written: ") +
                           problems.join(QStringLiteral(", ")));
        QStringList kept;
        for (const QString& d : drawings)
            if (!problems.contains(d))
                kept << d;
        return kept;
    }
    // The window is given only the problems, not the drawing list.
    return m_main->reviewQueueProblems(problems);
}

QStringList MainController::reviewReadOnlyDrawings(const QStringList& drawings,
                                                   const QList<ReadOnlyDrawing>& found) {
    // Yes leaves the read-only drawings out; any other answer keeps the list as it was. No default
    // button is set, so at night the unattended boxes answer with the first of the Yes/No buttons.
    const MsgAnswer answer =
        boxes().show({kAlertTitle, readOnlyDrawingsQuestion(found), MsgIcon::Warning, MsgButtons::YesNo, {}});
    return answer == MsgAnswer::Yes ? leaveOutReadOnly(drawings, found) : drawings;
}

void MainController::settingNeeded(NeededSetting setting) {
    // The box before this call went to the log; no window opens at night.
    if (m_unattended)
        return;
    switch (setting) {
    case NeededSetting::ScriptLocation:
        options()->openModeless();
        options()->focusField(frmOptions::Field::ScriptLocation);
        break;
    case NeededSetting::AutoCADExe:
        options()->openModeless();
        options()->focusField(frmOptions::Field::AutoCADExe);
        break;
    case NeededSetting::ConsoleExe:
        // The box that follows names the setting; its field sits on the options window's
        // console page, where the user goes from there.
        break;
    }
}

// A second busy(true) replaces the held object; busy(false) ends it.
void MainController::busy(bool on) {
    if (on)
        m_busy.emplace();
    else
        m_busy.reset();
}

void MainController::compiled(const CompileReport& report) {
    // The main window hears of every compile first, night runs included.
    m_main->afterCompile(report);
    // The first session's script stands for them all in the editor and the completion window.
    const QString path = report.scripts.first();
    // At night the script is only logged: no editor, no completion window, no minimizing.
    if (m_unattended) {
        m_unattended->note(QStringLiteral("Batch script written: %1 (%2 drawings).").arg(path).arg(report.drawings));
        return;
    }
    // The editor opens only when the setting is on and the configured editor can be found.
    if (m_settings->flag(Key::AutoLaunchEditor)) {
        const QString editor = m_settings->text(Key::TextEditor);
        if (TextEditorFound(m_services.starter, editor, m_services.env.style)) {
            viewBatchScript(path);
        } else if (!m_toldEditorMissing) {
            // A missing editor is no failure of the compile: told once, not after every one.
            m_toldEditorMissing = true;
            m_services.boxes.ok(kNameTitle, editorMissingText(editor), MsgIcon::Information);
        }
    }
    // For Create & RUN the completion window gets the run's own first paragraph; other compiles
    // pass an empty note, which selects the design text.
    if (m_settings->flag(Key::ShowSCRComplete))
        showCompletionWindow(path, report.kind == CompileKind::CreateAndRun ? launchTexts::kRunFirstParagraph
                                                                             : QString());
    if (m_settings->flag(Key::AutoMinimize))
        m_main->showMinimized();
}

// An empty path views the configured script output; the lambda opens the options window at the
// text editor field, for ViewBatchScript to call when it needs that setting.
void MainController::viewBatchScript(const QString& path) {
    ViewBatchScript(
        m_services.starter, m_services.boxes, m_settings->text(Key::TextEditor),
        path.isEmpty() ? scrOutputPath(*m_settings) : path,
        [this] {
            options()->openModeless();
            options()->focusField(frmOptions::Field::TextEditor);
        },
        m_services.env.style);
}

frmFileLists* MainController::fileLists() {
    return onFirstUse(m_fileLists, [this] {
        frmMain* w = m_main.get();
        auto* made = new frmFileLists(m_services, *m_settings, *m_queue, w);
        // The queue's controls follow the loaded list, an empty one included.
        connect(made, &frmFileLists::listLoaded, w, &frmMain::refreshQueueControls);
        connect(made, &frmFileLists::textEditorSetupRequested, this, [this] {
            frmOptions* o = options();
            // Queued on a zero-length timer set before openModal, so the focus is set from the
            // event loop once the window is opening, not before it is shown.
            QTimer::singleShot(0, o, [o] { o->focusField(frmOptions::Field::TextEditor); });
            o->openModal();
        });
        return made;
    });
}

frmScrBrowser* MainController::scriptBrowser() {
    return onFirstUse(m_scrBrowser, [this] {
        frmMain* w = m_main.get();
        auto* made = new frmScrBrowser(m_services, w);
        // The browser starts knowing whether the user script is empty and follows each later
        // change.
        made->setUserScriptEmpty(w->userScript().isEmpty());
        connect(w, &frmMain::userScriptEmptyChanged, made, &frmScrBrowser::setUserScriptEmpty);
        connect(made, &frmScrBrowser::scriptHandedOver, w,
                [w](const QString& script, const QString& name) {
                    // A handed-over script replaces the user script and brings its name along.
                    w->replaceUserScript(script);
                    w->setScriptName(name);
                });
        return made;
    });
}

// Only the main window's request opens at the selector's folder; the menu's command leaves the
// browser where it was.
void MainController::openScriptBrowser(bool followSelector) {
    frmScrBrowser* browser = scriptBrowser();
    if (followSelector)
        browser->setDirectory(m_main->selectorFolder());
    browser->openModal();
}

frmcapture* MainController::commandCapture() {
    return onFirstUse(m_capture, [this] {
        frmMain* w = m_main.get();
        auto* made = new frmcapture(m_services, w);
        connect(made, &frmcapture::scriptCaptured, w, [w](const QString& script) {
            w->replaceUserScript(script);
            // A captured script has no name, so the shown name is cleared.
            w->setScriptName(QString());
        });
        return made;
    });
}

void MainController::openCommandCapture() {
    commandCapture()->openModal();
}

frmDWGPreview* MainController::preview() {
    return onFirstUse(m_preview, [this] {
        auto* made = new frmDWGPreview(m_services.store, m_main.get());
        return made;
    });
}

frmDWGRevScan* MainController::versionScan() {
    return onFirstUse(m_versionScan, [this] {
        // The selector's folder is read once, when the scan window is made.
        auto* made =            new frmDWGRevScan(m_services, *m_queue, m_main->selectorFolder(), m_main.get());
        return made;
    });
}

// May be null: the pointer is cleared when its window closes.
frmQuickPick* MainController::quickPick() const {
    return m_quickPick;
}

frmQueueQuickPick* MainController::queueQuickPick() const {
    return m_queueQuickPick;
}

// At most one quick pick at a time: a second request raises the open one. While it is open the
// main window is hidden; its closed signal clears the pointer and brings the main window back with
// a refreshed file view.
void MainController::openQuickPick() {
    if (m_quickPick) {
        m_quickPick->raise();
        return;
    }
    frmMain* w = m_main.get();
    m_quickPick = new frmQuickPick(m_services, w->selectorFolder(), w->selectorPattern(), w);
    connect(m_quickPick, &frmQuickPick::previewRequested, this, [this](const QString& path) {
        if (m_preview)
            m_preview->previewDrawing(path);
    });
    connect(m_quickPick, &frmQuickPick::closed, this, [this] {
        // Deleted later; the next opening makes a new one now.
        m_quickPick = nullptr;
        quickPickClosed();
    });
    m_quickPick->openAtStoredPlace();
    // Hidden only after the picker is on screen; it comes back in quickPickClosed.
    w->hide();
}

void MainController::openQueueQuickPick() {
    if (m_queueQuickPick) {
        m_queueQuickPick->raise();
        return;
    }
    frmMain* w = m_main.get();
    // Works like the quick pick, over the queue's entries instead of the selector's folder.
    m_queueQuickPick = new frmQueueQuickPick(m_services, m_queue->Entries(), w);
    connect(m_queueQuickPick, &frmQueueQuickPick::previewRequested, this, [this](const QString& path) {
        if (m_preview)
            m_preview->previewDrawing(path);
    });
    connect(m_queueQuickPick, &frmQueueQuickPick::closed, this, [this] {
        m_queueQuickPick = nullptr;
        quickPickClosed();
    });
    m_queueQuickPick->openAtStoredPlace();
    w->hide();
}

void MainController::quickPickClosed() {
    // m_main can be null after a refused start or during destruction; then there is no window to
    // bring back.
    if (!m_main)
        return;
    m_main->refreshSelectorFileView();
    m_main->show();
}

} // namespace kestrune
