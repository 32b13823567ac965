#pragma once

#include "wizards/PurgeWizard.h"
#include "wizards/widgets/WizardWindow.h"

#include <array>

class QRadioButton;

namespace kestrune {

/// " Purge Wizard": nine option buttons, one purge command for every drawing.
class frmPurgeWiz : public WizardWindow {
    Q_OBJECT
  public:
    explicit frmPurgeWiz(IMessageBoxes& boxes, QWidget* parent = nullptr);

    /// The window's controls (frmPurgeWizLayout.cpp).
    static const WindowLayout& layout();

    /// The option buttons as they stand now.
    PurgeFields fields() const;

  protected:
    WizardOutput output() const override;

  private:
    std::array<QRadioButton*, 9> m_options{};
};

} // namespace kestrune
