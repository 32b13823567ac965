#pragma once

#include "settings/AppEnvironment.h"
#include "wizards/ReplaceTextWizard.h"
#include "wizards/widgets/WizardWindow.h"

class QCheckBox;
class QLineEdit;

namespace kestrune {

/// " Search and Replace Text Wizard": REPTEXT answered from the window's fields.
class frmRepTextWiz : public WizardWindow {
    Q_OBJECT
  public:
    frmRepTextWiz(IMessageBoxes& boxes, const AppEnvironment& env, QWidget* parent = nullptr);

    /// The window's controls (frmRepTextWizLayout.cpp).
    static const WindowLayout& layout();

    ReplaceTextFields fields() const;

  protected:
    WizardOutput output() const override;

  private:
    AppEnvironment m_env;
    QLineEdit* m_search = nullptr;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_regText = nullptr;
    QCheckBox* m_dims = nullptr;
    QCheckBox* m_blocks = nullptr;
};

} // namespace kestrune
