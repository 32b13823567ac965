#pragma once

#include "gui/ControlRow.h"

#include <QDialog>

namespace kestrune {

struct AppServices;
class Settings;

/// " Reset AutoCAD System Variables": starts AutoCAD on DATA/reset.scr, or opens that script
/// in the text editor. Stays open after either; "&Cancel" hides it.
class frmResetAcadSysVars : public QDialog {
    Q_OBJECT
  public:
    frmResetAcadSysVars(AppServices& services, const Settings& settings, QWidget* parent = nullptr);

    /// The window's controls (frmResetAcadSysVarsLayout.cpp).
    static const WindowLayout& layout();

  signals:
    /// The options window, not modal, for the AutoCAD program (true) or the text editor.
    void optionsRequested(bool autoCadExe);

  private:
    AppServices& m_services;
    const Settings& m_settings;
};

} // namespace kestrune
