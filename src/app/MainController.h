#pragma once

#include "actions/ActionFace.h"
#include "actions/ActionInputs.h"
#include "actions/ActionOutcome.h"
#include "app/JobMenu.h"
#include "app/MainMenus.h"
#include "gui/BusyPointer.h"
#include "gui/FirstUse.h"
#include "platform/FileChooser.h"
#include "platform/MessageBoxes.h"
#include "shell/CadPrograms.h"
#include "queue/DrawingQueue.h"
#include "queue/Favourites.h"
#include "settings/AppServices.h"
#include "settings/Settings.h"

#include <memory>
#include <optional>
#include <QObject>
#include <QPointer>

namespace kestrune {

class frmMain;
class QtFileChooser;
class UnattendedBoxes;
class frmNightRun;
class PickerWindow;
class frmResetAcadSysVars;
class frmTips;
class frmWriteScriptToLoc;
class frmOptions;
class frmLispSelector;
class frmLOGTextWiz;
class frmPageSetupInWiz;
class frmPurgeWiz;
class frmRepTextWiz;
class frmReportLimitsWiz;
class WizardWindow;
class frmScrComplete;
class frmTBWiz;
class frmSCREdit;
class frmVARSetup;
class frmFileLists;
class frmScrBrowser;
class frmcapture;
class frmDWGPreview;
class frmDWGRevScan;
class frmQuickPick;
class frmQueueQuickPick;
class frmRunMonitor;
class frmTrackedRunMonitor;
class frmDirSelector;
class frmDirWideBrowser;
class frmDWGFilter;

/// The owner of the windows. It creates the main window, runs start-up and exit in order,
/// creates every secondary window on first use and keeps it for the run, and joins the
/// windows by signals and slots. No window reaches another window but through here.
class MainController : public QObject, private IActionFace {
    Q_OBJECT
  public:
    explicit MainController(AppServices& services, QObject* parent = nullptr);
    ~MainController() override;

    /// The start-up sequence: the main window is created and loads the settings; unless the
    /// program runs from a root directory it gets its caption, is shown, the tip of the day
    /// follows when asked for, and the program directory is recorded. A program folder that
    /// cannot be written is told once a run, naming it. False when the program
    /// must end without a window (the window is gone then).
    bool start();

    /// The file dialogs of "&Open Job..." and "&Save Job..." (the desktop's until set), and
    /// where "Find" and a job's CAD program are looked for (this machine's until set). Set
    /// before start().
    void setFileChooser(IFileChooser& files) { m_files = &files; }
    void setCadSearchPlaces(const CadSearchPlaces& places) { m_cadPlaces = places; }
    /// The jobs of the File menu; null before start().
    JobMenu* jobMenu() const { return m_jobMenu; }

    /// Null before start() and after a refused start.
    frmMain* mainWindow() const { return m_main.get(); }
    /// What the windows share, made with the main window by start().
    Settings& settings() { return *m_settings; }
    DrawingQueue& queue() { return *m_queue; }

    /// The secondary windows, each created hidden on first use and then kept.
    frmOptions* options();
    frmVARSetup* userTags();
    frmScrComplete* completionWindow();
    /// Its timer ticks from this first use for the rest of the run.
    frmNightRun* nightRun();
    frmTips* tips();
    frmResetAcadSysVars* resetSystemVariables();
    /// `frmOUTDirSelect`, behind the SAVEAS tab's "Browse".
    PickerWindow* saveAsFolderPicker();
    frmWriteScriptToLoc* writeScriptToLocation();

    /// The drawing preview window, kept for the run.
    frmDWGPreview* preview();
    /// "&Scan for DWG files by Versions": discarded when closed, made afresh at the next opening.
    frmDWGRevScan* versionScan();
    /// The quick pick windows: opened by openQuickPick()/openQueueQuickPick(), discarded when
    /// closed (null then).
    frmQuickPick* quickPick() const;
    frmQueueQuickPick* queueQuickPick() const;
    /// Shows a quick pick window at its stored place and hides the main window until it closes.
    void openQuickPick();
    void openQueueQuickPick();

    /// "&Show Tip of the Day", and start-up when TipsShow is 1 (the program connects it).
    void showTipOfTheDay();
    /// A wizard discarded by its close box is made afresh at the next opening.
    frmPurgeWiz* purgeWizard();
    frmRepTextWiz* replaceTextWizard();
    frmLOGTextWiz* logTextWizard();
    frmReportLimitsWiz* reportLimitsWizard();
    frmPageSetupInWiz* pageSetupWizard();
    frmTBWiz* titleBlockWizard();
    frmSCREdit* scriptEditor();
    /// Owned by the editor, whose text it extends.
    frmLispSelector* lispSelector();
    /// The selector's companions: favourites, the wide directory browser, saved filters.
    frmDirSelector* favouritesWindow();
    frmDirWideBrowser* wideBrowser();
    frmDWGFilter* filterWindow();

    /// "File&Lists": made once, then only hidden.
    frmFileLists* fileLists();
    /// The script browser and the command capture; discarded by their close boxes, so they
    /// are made afresh at the next opening (null until then).
    frmScrBrowser* scriptBrowser();
    frmcapture* commandCapture();
    /// "Script &Browser" (where the browser was) and "&Browse" (the selector's directory).
    void openScriptBrowser(bool followSelector);
    void openCommandCapture();

    /// The advanced script editor over a fresh copy of the user script, modal; the main
    /// window comes back to the front when it closes.
    void openScriptEditor();

    /// "&Create Batch Script".
    ActionOutcome compile();
    /// "Create && &RUN Batch Script".
    ActionOutcome createAndRun();
    /// The night run's Create && RUN: no box and no window waits for an answer; each is
    /// answered as its default button would be and written to the night run log.
    ActionOutcome createAndRunUnattended();
    /// The run monitor, not modal; "&Queue Failed" replaces the queue.
    frmRunMonitor* runMonitor();
    /// "&Run in Console...": the run monitor with the last run, or empty; nothing starts.
    void runInConsole();
    /// The progress window of tracked runs (Track progress), not modal; "&Queue the Rest"
    /// replaces the queue. Shown by each tracked Create && RUN and by "Run &Progress...".
    frmTrackedRunMonitor* trackedRunMonitor();
    /// The monitor's "&Start Run": the console run of the queue and user script as the
    /// windows hold them, after the syntax warnings and a question naming how many drawings
    /// it runs. False when none was started (the reason was shown).
    bool startConsoleRun();
    /// "&View Previous Batch Script" (SCROutputPath) and the editor after a compile (the
    /// path that compile wrote, which differs when the script went to another location).
    void viewBatchScript(const QString& path = {});
    /// What a main-menu item asks for.
    void runMenuCommand(MenuCommand command);

  signals:
    /// TipsShow is 1: the tip of the day, shown modally; start-up goes on when it closes.
    void tipOfTheDayRequested();
    /// "Reset Entire Kestrune Registry" done: the program ends now, without SaveSettings.
    void endWithoutSavingRequested();

  private:
    // What the actions ask of the windows.
    QStringList reviewQueueProblems(const QStringList& drawings, const QStringList& problems) override;
    QStringList reviewReadOnlyDrawings(const QStringList& drawings, const QList<ReadOnlyDrawing>& found) override;
    void settingNeeded(NeededSetting setting) override;
    void compiled(const CompileReport& report) override;
    void busy(bool on) override;

    ActionServices actionServices() const;
    /// Create && RUN with Track progress on: followed to its end in the progress window.
    ActionOutcome createAndRunTracked(const ActionInputs& inputs);
    /// The boxes of the action under way: the night run's log while it runs.
    IMessageBoxes& boxes() const;
    /// A refused action says why in a box; every other outcome has spoken for itself.
    void tellRefusal(const ActionOutcome& outcome);
    void writeScriptToFolder(const QString& folder, const QString& name);

    void connectMainWindow();
    void showCompletionWindow(const QString& path, const QString& note);
    /// A new wizard joins the main window: its script replaces the user script.
    void handBackTo(WizardWindow* wizard);
    /// A quick pick window has gone: the selector re-reads its folder, the main window shows.
    void quickPickClosed();

    AppServices& m_services;
    std::unique_ptr<QtFileChooser> m_desktopFiles;
    IFileChooser* m_files = nullptr;
    CadSearchPlaces m_cadPlaces;
    QPointer<JobMenu> m_jobMenu;
    // What the main window and the secondary windows work on, made afresh with the main window.
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<DrawingQueue> m_queue;
    std::unique_ptr<Favourites> m_favourites;
    std::unique_ptr<frmMain> m_main;
    std::optional<BusyPointer> m_busy;
    /// Set while the night run's Create && RUN runs.
    std::unique_ptr<UnattendedBoxes> m_unattended;
    /// The boxes of the action under way (boxes()), for whoever keeps them past this call.
    struct CurrentBoxes final : IMessageBoxes {
        explicit CurrentBoxes(const MainController& owner) : owner(owner) {}
        MsgAnswer show(const MessageBoxRequest& request) override { return owner.boxes().show(request); }
        const MainController& owner;
    } m_currentBoxes{*this};
    std::unique_ptr<UnattendedBoxes> m_restartLog;
    std::unique_ptr<IActionFace> m_restartFace;
    QPointer<frmOptions> m_options;
    QPointer<frmVARSetup> m_userTags;
    QPointer<frmScrComplete> m_complete;
    QPointer<frmNightRun> m_nightRun;
    QPointer<frmTips> m_tips;
    QPointer<frmResetAcadSysVars> m_reset;
    QPointer<PickerWindow> m_outDirSelect;
    QPointer<frmWriteScriptToLoc> m_writeToLoc;
    QPointer<frmPurgeWiz> m_purgeWiz;
    QPointer<frmRepTextWiz> m_repTextWiz;
    QPointer<frmLOGTextWiz> m_logTextWiz;
    QPointer<frmReportLimitsWiz> m_limitsWiz;
    QPointer<frmPageSetupInWiz> m_pageSetupWiz;
    QPointer<frmTBWiz> m_tbWiz;
    bool m_toldFolderUnwritable = false;
    bool m_toldEditorMissing = false;
    QPointer<frmSCREdit> m_editor;
    QPointer<frmLispSelector> m_lispSelector;
    QPointer<frmFileLists> m_fileLists;
    QPointer<frmScrBrowser> m_scrBrowser;
    QPointer<frmcapture> m_capture;
    QPointer<frmDWGPreview> m_preview;
    QPointer<frmDWGRevScan> m_versionScan;
    QPointer<frmQuickPick> m_quickPick;
    QPointer<frmQueueQuickPick> m_queueQuickPick;
    QPointer<frmRunMonitor> m_runMonitor;
    QPointer<frmTrackedRunMonitor> m_trackedMonitor;
    QPointer<frmDirSelector> m_favouritesWindow;
    QPointer<frmDirWideBrowser> m_wideBrowser;
    QPointer<frmDWGFilter> m_filter;
};

} // namespace kestrune
