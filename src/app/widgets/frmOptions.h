#pragma once

#include "app/Options.h"

#include <functional>
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kestrune {

struct AppServices;
class PickerWindow;
class Settings;

/// What the options window changes in the main window and around it. Each hook may stay
/// unset; the window then skips that effect.
struct OptionsWindowHooks {
    /// The compatibility questions answered Yes: the four blocks of the "Settings" tab.
    std::function<void(const BlockTexts& blocks)> setBlocks;
    /// `FillOutputFormats` for the new R14 value (OK step 4).
    std::function<void()> fillOutputFormats;
    /// The new `SCROutputPath` (OK step 5).
    std::function<void(const QString& path)> setScrOutputPath;
    /// `SetMenus`: the four "(Requires Lisp)" items disabled while LT is on (see SetMenus()).
    std::function<void(bool lt)> setMenus;
    /// OK always clears the main window's "&Trial Run" and "&No Save".
    std::function<void()> clearTrialRunAndNoSave;
    /// "&Configure User Tags": the user tags window, modal.
    std::function<void()> showUserTags;
    /// After "Reset Entire Kestrune Registry": end the program at once, without saving.
    std::function<void()> endWithoutSaving;
    /// "Reset Kestrune App Size/Pos ONLY" (see MoveToResetGeometry()).
    std::function<void()> resetMainWindowGeometry;
    /// "Reset DWG Preview Size/Pos ONLY": whether the preview window shows, and hiding it.
    std::function<bool()> previewShowing;
    std::function<void()> hidePreview;
};

/// Moves a window in its normal state to the reset place and size (frame position, own size,
/// as the stored geometry is read); a minimized or maximized window stays as it is.
void MoveToResetGeometry(QWidget* window);

/// " Kestrune Options": the link to AutoCAD, the preferences and the resets. Created hidden
/// at start-up and afterwards only hidden and shown; "&OK" is the only way out and applies
/// everything shown.
class frmOptions : public QDialog {
    Q_OBJECT
  public:
    frmOptions(AppServices& services, Settings& settings, OptionsWindowHooks hooks,
               QWidget* parent = nullptr);
    ~frmOptions() override;

    /// Opens modally over the opener ("&Options" of the Tools menu, the completion window).
    void openModal();
    /// Opens without blocking (after a failed compile, "Setup Issue", no text editor).
    void openModeless();

    OptionsWindowHooks& hooks() { return m_hooks; }
    /// What the controls hold now.
    OptionsForm form() const;
    /// The three pickers, created on first use (null before).
    PickerWindow* picker(int kind) const;

    void onOk();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override {}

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
    OptionsWindowHooks m_hooks;
    bool m_filling = false;
    bool m_leaving = false;
    PickerWindow* m_pickers[3] = {nullptr, nullptr, nullptr};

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
};

} // namespace kestrune
