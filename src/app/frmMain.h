#pragma once

#include "actions/ActionFace.h"
#include "actions/ActionInputs.h"
#include "actions/SavedJob.h"
#include "settings/AppServices.h"
#include "shell/MainWindowLayout.h"
#include "shell/Options.h"
#include "settings/Settings.h"
#include "settings/SettingsIO.h"
#include "app/MainMenus.h"
#include "settings/WorkingState.h"
#include "gui/ControlRow.h"
#include "queue/DrawingQueue.h"
#include "queue/Favourites.h"
#include "queue/SelectorMove.h"

#include <functional>
#include <map>
#include <optional>
#include <QLocale>
#include <QMainWindow>

class QLabel;
class QPushButton;
class QTabWidget;

namespace kestrune {

class QueuePanel;
class SaveAsTab;
class SaveOptions;
class ScriptPanel;
class SelectorPanel;
class SettingsTab;

/// The main window: owns the settings record, the drawing queue, the user script and the
/// batch blocks for the whole run, and hands each area to a panel of its own. What the user
/// asks of other windows leaves as a signal; the owner of the windows (MainController)
/// answers it through the few operations below.
class frmMain : public QMainWindow {
    Q_OBJECT
  public:
    /// The settings record, the queue and the favourites are the owner's, shared with the
    /// windows that work on them.
    frmMain(AppServices& services, Settings& settings, DrawingQueue& queue, Favourites& favourites,
            QWidget* parent = nullptr);
    ~frmMain() override;

    /// The main window's own controls (the table at the top of frmMain.cpp); the panels have tables of their
    /// own.
    static const WindowLayout& layout();

    /// `LoadSettings`: reads the store and the working state, then puts every value into its
    /// control (each control's own rule runs as for a user change). RefusedRootDirectory
    /// means the program must end at once without saving.
    LoadOutcome loadSettings();
    /// `SaveSettings`: takes the current values from the windows and writes the store and
    /// the working-state files.
    SaveOutcome saveSettings();
    /// Copies what the controls show into s (blocks, save modes, SAVEAS fields, patterns,
    /// mode, folder, Totals); with geometry, also the window's place and size unless it is
    /// minimized. Values that do not fit their field leave it as it was.
    void collect(Settings& s, bool geometry) const;

    /// What an action works on now: the settings as the controls show them (the record itself
    /// changes only on save), the queue and the user script.
    ActionInputs actionInputs() const;
    /// The compile's queue check found `problems`: the report window lets the user take
    /// drawings out. Returns the queue as it is afterwards.
    QStringList reviewQueueProblems(const QStringList& problems);
    /// What the main window shows after a compile wrote its scripts: the selector's folder
    /// joins the favourites (AutoADDFavourites), the Totals grow, the queue's selection
    /// controls are disabled.
    void afterCompile(const CompileReport& report);
    /// "&Check Current User Script Syntax": the warning boxes, nothing else.
    void checkScriptSyntax();
    /// The night run's caption and state for the Create && RUN button.
    void setRunButton(const QString& caption, bool enabled);
    /// The queue becomes `drawings` ("&Queue Failed" of the run monitor).
    void replaceQueue(const QStringList& drawings);
    /// The folder of the drawing file selector's file view.
    QString selectorFolder() const;
    /// The folder chosen after saveAsFolderPickRequested: the SAVEAS tab's specific folder.
    void setSaveAsFolder(const QString& folder);
    /// The pattern of the selector's file view.
    QString selectorPattern() const;
    /// The selector's file view re-reads its folder (a quick pick window closed).
    void refreshSelectorFileView();
    /// The selector's current directory (no trailing separator but for the root).
    QString selectorDirectory() const;
    /// Takes the selector to dir and its drive (the favourites' "&Ok").
    SelectorMove moveSelectorTo(const QString& dir);
    /// The wide browser's steps: the selector follows at once; false when dir is no folder.
    bool setSelectorDirectory(const QString& dir);
    /// A saved filter chosen: the pattern box receives it and the file view follows.
    void setSelectorPattern(const QString& pattern);
    /// `FillOutputFormats` for the current R14 setting.
    void fillOutputFormats();
    /// The date and time forms of the script header and the date tags (the system's by default).
    void setScriptLocale(const QLocale& locale);
    /// The resize rules, also run on every change of tab.
    void applyResizeRules();
    /// A control the resize rules move.
    QWidget* placedControl(MainControl control) const;

    /// The Totals button's caption and the number it shows.
    QString totalsCaption() const;
    void setTotalsCaption(const QString& text);

    /// The compile-button rule: both compile buttons are enabled exactly when the queue has
    /// an entry and the user script is not empty.
    void applyCompileButtonRule();
    /// `AddCurrentDirToFavourites`: the selector's directory joins "Favourites.dat".
    void addCurrentDirToFavourites();
    /// `RefreshQueueControls`.
    void refreshQueueControls();

    /// What the options window changes here: the four blocks, "&Trial Run" and "&No Save"
    /// cleared, the menu states of `SetMenus`.
    void setBlocks(const BlockTexts& blocks);
    void clearTrialRunAndNoSave();
    void applyMenuStates(bool lt);
    /// A wizard's hand-back: the whole user script becomes `script` as an ordinary change
    /// (SCRChanged, the compile-button rule); the script name stays.
    void replaceUserScript(const QString& script);
    /// The UserScript as `Text1` holds it (lines separated by CR LF).
    QString userScript() const;
    /// The script name (`Text2`), as a hand-over from the script browser or the command
    /// capture sets it.
    void setScriptName(const QString& name);

    /// The menu bar (the owner keeps "Recent &Jobs" up to date).
    MainMenus& menus() const { return *m_menus; }
    /// An opened job: its queue and user script replace the window's, and its settings are
    /// put into the controls that show them (blocks, save mode, SAVEAS, debug comments) and
    /// into the record the runs read (the CAD program, console and sessions). Only the
    /// main window's own fields reach the store, at the next save, as any change of them does.
    void loadJob(const SavedJob& job);

    /// The working state as the windows hold it now.
    WorkingState currentWorkingState() const;
    /// What this window changed in the Totals since it last loaded or stored them.
    TotalsChange totalsChange() const;

  signals:
    /// The user script was edited or replaced; whether it is empty now.
    void userScriptEmptyChanged(bool empty);
    /// A menu item was chosen.
    void menuCommand(kestrune::MenuCommand command);
    /// "&Create Batch Script".
    void compileRequested();
    /// "Create && &RUN Batch Script".
    void createAndRunRequested();
    /// "&Editor" or a double-click in the script list: the advanced script editor.
    void scriptEditorRequested();
    /// DWGPreviewShow at start-up: the drawing preview window.
    void previewWindowRequested();
    /// The SAVEAS tab's "Browse": the folder picker; a folder chosen comes back through
    /// setSaveAsFolder.
    void saveAsFolderPickRequested();
    /// "File&Lists" and "&File Lists": the file lists window.
    void fileListsRequested();
    /// "&Browse" of the script panel: the script browser, in the selector's directory.
    void scriptBrowserRequested();
    /// "Capture" of the script panel: the command capture window.
    void commandCaptureRequested();
    /// "&Preview": the preview window shows or hides.
    void previewToggleRequested();
    /// A drawing clicked in the selector's file view or given the queue's focus: the preview
    /// window may show it (`PreviewDrawing`).
    void previewRequested(const QString& path);
    /// The selector's "&QuickPick" and "Quic&kPick" below the queue: the quick pick windows.
    void quickPickRequested();
    void queueQuickPickRequested();
    /// The selector's "&Favourites", "&W" and "Filter" (with the pattern box's text).
    void favouritesRequested();
    void wideBrowserRequested();
    void filterWindowRequested(const QString& pattern);
    /// One `.kjob` file dropped on the window or on the queue.
    void jobDropped(const QString& path);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    /// The rows of the table made between the panels, in the order they are made.
    enum class MainRow { Strip, MiddleColumn, BottomRow };
    static std::span<const ControlRow> layoutRow(MainRow row);
    void buildClient();
    void buildMiddleColumn(QWidget* client);
    void connectPanels(QWidget* scriptPage);
    void applyGeometry();
    void disableQueueControls();
    void onTabChanged(int index);
    QSize clientSize() const;

    AppServices& m_services;
    Settings& m_settings;
    WorkingState m_state;
    DrawingQueue& m_queue;
    Favourites& m_favourites;

    QWidget* m_client = nullptr;
    std::map<MainControl, QWidget*> m_placed;
    SelectorPanel* m_selector = nullptr;
    QueuePanel* m_queuePanel = nullptr;
    ScriptPanel* m_scriptPanel = nullptr;
    SaveOptions* m_saveOptions = nullptr;
    SettingsTab* m_settingsTab = nullptr;
    SaveAsTab* m_saveAsTab = nullptr;
    QTabWidget* m_tabs = nullptr;
    MainMenus* m_menus = nullptr;
    QPushButton* m_compile = nullptr;
    QPushButton* m_createAndRun = nullptr;
    QPushButton* m_totals = nullptr;
    QLocale m_scriptLocale = QLocale::system();
    /// The Totals caption's number when the Counter was last loaded, stored or reset: what
    /// the caption grew by since is this window's own count.
    qint64 m_totalsBase = 0;
    /// The stored Counter at the user's last reset since then, if any.
    std::optional<qint16> m_totalsResetFrom;
    QRect m_loadedGeometry; ///< place and size (pixels) as loading left them
    int m_previousTab = 0;
    bool m_applyingRules = false;
};

} // namespace kestrune
