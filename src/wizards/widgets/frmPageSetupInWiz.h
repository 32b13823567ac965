#pragma once

#include "wizards/PageSetupWizard.h"
#include "wizards/widgets/WizardWindow.h"

class QLineEdit;

namespace kestrune {

/// " PageSetup Wizard (Copies PageSetups from another DWG file)": -PSETUPIN with quoted answers.
class frmPageSetupInWiz : public WizardWindow {
    Q_OBJECT
  public:
    explicit frmPageSetupInWiz(IMessageBoxes& boxes, QWidget* parent = nullptr);

    /// The window's controls (frmPageSetupInWizLayout.cpp).
    static const WindowLayout& layout();

    PageSetupFields fields() const;

  protected:
    WizardOutput output() const override;

  private:
    QLineEdit* m_drawing = nullptr;
    QLineEdit* m_pageSetup = nullptr;
};

} // namespace kestrune
