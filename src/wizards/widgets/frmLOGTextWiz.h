#pragma once

#include "settings/AppEnvironment.h"
#include "wizards/LogTextWizard.h"
#include "wizards/widgets/WizardWindow.h"

class QLineEdit;

namespace kestrune {

/// " Search and LOG Text Wizard": LOG_TEXT with a wildcard pattern and a report file.
class frmLOGTextWiz : public WizardWindow {
    Q_OBJECT
  public:
    frmLOGTextWiz(IMessageBoxes& boxes, const AppEnvironment& env, QWidget* parent = nullptr);

    /// The window's controls (frmLOGTextWizLayout.cpp).
    static const WindowLayout& layout();

    LogTextFields fields() const;

  protected:
    WizardOutput output() const override;

  private:
    AppEnvironment m_env;
    QLineEdit* m_search = nullptr;
    QLineEdit* m_output = nullptr;
};

} // namespace kestrune
