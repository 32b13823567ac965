#pragma once

#include "app/SettingsIO.h"

namespace kestrune {

class Settings;
class frmMain;

/// Moves values between the settings record and the main window's controls: the applying
/// half of `LoadSettings` and the taking half of `SaveSettings`.
class MainWindowSettings {
  public:
    explicit MainWindowSettings(frmMain& window) : m_w(window) {}

    /// Reads the store and the working state, then fills the controls in start-up order.
    LoadOutcome load();
    /// Takes the values from the windows, then writes the store and the working state.
    SaveOutcome save();

    /// Copies what the controls show into `settings` (blocks, save modes, SAVEAS fields,
    /// patterns, mode, folder, Totals); with geometry, also the window's place and size
    /// unless it is minimized. Values that do not fit their field leave it as it was.
    void takeWindowValues(Settings& settings, bool geometry) const;

  private:
    void applyStepOneControls();
    void restoreWorkingState();
    void applyGeometry();
    void applySelector();
    void disableQueueControls();
    void applyBlocksAndModes();

    frmMain& m_w;
};

namespace loadtexts {
inline const QString kNoBigDealTitle = QStringLiteral(" No big deal...");
inline const QString kSourceUnavailable =
    QStringLiteral(" The previously saved working-path is unavailable (possibly renamed)...");
inline const QString kDefaulting = QStringLiteral(" Defaulting to current path.");
} // namespace loadtexts

} // namespace kestrune
