#pragma once

#include "app/AppServices.h"
#include "app/Settings.h"
#include "app/SettingsIO.h"
#include "app/WorkingState.h"

#include <QMainWindow>

namespace kestrune {

/// The main window: owns the settings record and the working state for the whole run.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(AppServices& services, QWidget* parent = nullptr);

    /// Reads the settings and the working state; RefusedRootDirectory means the program
    /// must end at once without saving.
    LoadOutcome loadSettings();
    /// Takes the current values from the window and writes the store and working state.
    SaveOutcome saveSettings();

    Settings& settings() { return m_settings; }
    WorkingState& workingState() { return m_state; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppServices& m_services;
    Settings m_settings;
    WorkingState m_state;
};

} // namespace kestrune
