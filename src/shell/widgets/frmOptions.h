#pragma once

#include "gui/ControlRow.h"
#include "shell/CadPrograms.h"
#include "shell/Options.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kestrune {

struct AppServices;
class PickerWindow;
class Settings;

/// Moves a window in its normal state to the reset place and size (frame position, own size,
/// as the stored geometry is read); a minimized or maximized window stays as it is.
void MoveToResetGeometry(QWidget* window);

/// " Kestrune Options": the link to AutoCAD, the preferences and the resets. Created hidden
/// at start-up and afterwards only hidden and shown; "&OK" is the only way out and applies
/// everything shown.
class frmOptions : public QDialog {
    Q_OBJECT
  public:
    frmOptions(AppServices& services, Settings& settings, QWidget* parent = nullptr);
    ~frmOptions() override;

    /// The window's controls (frmOptionsLayout.cpp).
    static const WindowLayout& layout();

    /// Opens modally over the opener ("&Options" of the Tools menu, the completion window).
    void openModal();
    /// Opens without blocking (after a failed compile, "Setup Issue", no text editor).
    void openModeless();
    /// The boxes a failed start points at: the focus goes into it, on its page.
    enum class Field { ScriptLocation, AutoCADExe, TextEditor };
    void focusField(Field field);

    /// What the controls hold now.
    OptionsForm form() const;
    /// The three pickers, created on first use (null before).
    PickerWindow* picker(int kind) const;

    void onOk();

    /// Where "&Find" looks for CAD programs (this machine's until set).
    void setCadSearchPlaces(const CadSearchPlaces& places) { m_cadPlaces = places; }
    /// "&Find": the CAD programs found, listed to pick from; none: a box saying where it looked.
    void findCadPrograms();
    /// A found program picked: its settings go into the boxes of the CAD settings, kept on OK.
    void pickFoundCad(int row);

  signals:
    /// The compatibility questions answered Yes: the four blocks of the "Settings" tab.
    void blocksChosen(const kestrune::BlockTexts& blocks);
    /// OK step 4: the SAVEAS formats follow the new R14 value.
    void outputFormatsChanged();
    /// OK step 5: the new `SCROutputPath`.
    void scrOutputPathChanged(const QString& path);
    /// `SetMenus` for this LT value (on OK).
    void ltChanged(bool lt);
    /// OK always clears the main window's "&Trial Run" and "&No Save".
    void trialRunAndNoSaveCleared();
    /// "&Configure User Tags": the user tags window, modal.
    void userTagsRequested();
    /// After "Reset Entire Kestrune Registry": the program ends at once, without saving.
    void endWithoutSavingRequested();
    /// "Reset Kestrune App Size/Pos ONLY" (see MoveToResetGeometry()).
    void mainWindowGeometryResetRequested();
    /// "Reset DWG Preview Size/Pos ONLY": the preview window goes away if it shows.
    void previewHideRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Escape: the window closes as it opened; what was typed is put back from the settings.
    void reject() override;

  private:
    void fill();
    void connectControls();
    void onCompatibility(bool r14);
    void checkSwitches();
    void onResetRegistry();
    void onResetPreviewPosition();
    void openPicker(int kind);
    void onPicked(int kind, const QString& result);

    AppServices& m_services;
    Settings& m_settings;
    bool m_filling = false;
    bool m_leaving = false;
    PickerWindow* m_pickers[3] = {nullptr, nullptr, nullptr};
    CadSearchPlaces m_cadPlaces;
    QList<CadProfile> m_foundCad;
    QListWidget* m_foundCadList = nullptr;

    QTabWidget* m_tabs = nullptr;
    QRadioButton* m_a2k = nullptr;
    QRadioButton* m_r14 = nullptr;
    QCheckBox* m_lt = nullptr;
    QLineEdit* m_acadExe = nullptr;
    QLineEdit* m_switches = nullptr;
    QRadioButton* m_normal = nullptr;
    QRadioButton* m_alt = nullptr;
    QLineEdit* m_outputNorm = nullptr;
    QLineEdit* m_outputAlt = nullptr;
    QLineEdit* m_textEditor = nullptr;
    QCheckBox* m_showPreview = nullptr;
    QCheckBox* m_autoMinimize = nullptr;
    QCheckBox* m_launchEditor = nullptr;
    QLineEdit* m_trialRunDelay = nullptr;
    QCheckBox* m_verifyFiles = nullptr;
    QCheckBox* m_warnDoubleSpace = nullptr;
    QCheckBox* m_warnBlankLine = nullptr;
    QCheckBox* m_warnSpaceInBlank = nullptr;
    QCheckBox* m_warnLineEndsWithSpace = nullptr;
    QCheckBox* m_favourites = nullptr;
    QLineEdit* m_consoleExe = nullptr;
    QLineEdit* m_consoleArgs = nullptr;
    QLineEdit* m_consoleTimeout = nullptr;
    QLineEdit* m_consoleJobs = nullptr;
    QLineEdit* m_sessions = nullptr;
    QLineEdit* m_scriptSwitch = nullptr;
    QLineEdit* m_cadPathMap = nullptr;
    QLabel* m_lispTrust = nullptr;
    QCheckBox* m_trustLispFolder = nullptr;
    QCheckBox* m_discardByDbmod = nullptr;
    QComboBox* m_encoding = nullptr;
    QCheckBox* m_trackProgress = nullptr;
    QLineEdit* m_drawingTimeOut = nullptr;
    QCheckBox* m_goOnAfterStop = nullptr;
    QLineEdit* m_goOnRestarts = nullptr;

    void showLispTrust();
};

} // namespace kestrune
