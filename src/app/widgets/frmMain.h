#pragma once

#include "app/AppServices.h"
#include "app/Settings.h"
#include "app/SettingsIO.h"
#include "app/WorkingState.h"
#include "queue/DrawingQueue.h"

#include <functional>
#include <QLocale>
#include <QMainWindow>

class QLabel;
class QPushButton;
class QTabWidget;

namespace kestrune {

class CompileHandler;
class MainMenus;
class QueuePanel;
class SaveAsTab;
class SaveOptions;
class ScriptPanel;
class SelectorPanel;
class SettingsTab;
class frmScrComplete;

/// What the main window asks of windows that other parts of the program provide. Each hook
/// may stay unset; the main window then skips that step.
struct MainWindowHooks {
    /// Opens the options window: modal from the completion window, not modal after a failed
    /// open of the batch script path.
    std::function<void(bool modal)> showOptions;
    /// Whether the options window is on screen (the completion window then stays away).
    std::function<bool()> optionsVisible;
    /// AutoLaunchEditor: opens the batch script just written in the text editor.
    std::function<void(const QString& path)> viewBatchScript;
    /// DWGPreviewShow at start-up: shows the drawing preview window.
    std::function<void()> showPreviewWindow;
};

/// The main window: owns the settings record, the drawing queue, the user script and the
/// batch blocks for the whole run, and hands each area to a class of its own.
class frmMain : public QMainWindow {
    Q_OBJECT
  public:
    explicit frmMain(AppServices& services, QWidget* parent = nullptr);
    ~frmMain() override;

    /// `LoadSettings`: reads the store and the working state, then puts every value into its
    /// control (each control's own rule runs as for a user change). RefusedRootDirectory
    /// means the program must end at once without saving.
    LoadOutcome loadSettings();
    /// `SaveSettings`: takes the current values from the windows and writes the store and
    /// the working-state files.
    SaveOutcome saveSettings();

    /// `Command1_Compile_Click` with all its effects; true when the batch script was written.
    /// A non-empty completionNote replaces the first paragraph of the completion window for
    /// this compile (Create && RUN explains its own way of running the script).
    bool compile(const QString& completionNote = {});
    /// "&Check Current User Script Syntax": the warning boxes, nothing else.
    void checkScriptSyntax();

    /// `SCROutputPath`: where the next compile writes.
    QString scrOutputPath() const { return m_scrOutputPath; }
    void setScrOutputPath(const QString& path) { m_scrOutputPath = path; }
    /// `FillOutputFormats` for the current R14 setting.
    void fillOutputFormats();
    /// The date and time forms of the script header and the date tags (the system's by default).
    void setScriptLocale(const QLocale& locale);
    /// The resize rules, also run on every change of tab.
    void applyResizeRules();

    Settings& settings() { return m_settings; }
    const AppServices& services() const { return m_services; }
    AppServices& services() { return m_services; }
    MainWindowHooks& hooks() { return m_hooks; }
    DrawingQueue& queue() { return m_queue; }

    MainMenus* menus() const { return m_menus; }
    SelectorPanel* selector() const { return m_selector; }
    QueuePanel* queuePanel() const { return m_queuePanel; }
    ScriptPanel* scriptPanel() const { return m_scriptPanel; }
    SettingsTab* settingsTab() const { return m_settingsTab; }
    SaveAsTab* saveAsTab() const { return m_saveAsTab; }
    SaveOptions* saveOptions() const { return m_saveOptions; }
    QTabWidget* tabs() const { return m_tabs; }
    /// Created on first use and kept for the run.
    frmScrComplete* completionWindow();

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

    /// The working state as the windows hold it now.
    WorkingState currentWorkingState() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildClient();
    void buildMiddleColumn(QWidget* client);
    void wireMenus();
    void onTabChanged(int index);
    QSize clientSize() const;

    AppServices& m_services;
    Settings m_settings;
    WorkingState m_state;
    DrawingQueue m_queue;
    MainWindowHooks m_hooks;
    QString m_scrOutputPath;

    QWidget* m_client = nullptr;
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
    frmScrComplete* m_complete = nullptr;
    CompileHandler* m_compiler = nullptr;
    QRect m_loadedGeometry; ///< place and size (pixels) as loading left them
    int m_previousTab = 0;
    bool m_applyingRules = false;

    friend class MainWindowSettings;
};

} // namespace kestrune
