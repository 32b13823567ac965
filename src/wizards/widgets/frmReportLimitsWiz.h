#pragma once

#include "settings/AppEnvironment.h"
#include "wizards/ReportLimitsWizard.h"
#include "wizards/widgets/WizardWindow.h"

class QLineEdit;

namespace kestrune {

/// " Report Limits Wizard": LIMITS_OUT with the report file.
class frmReportLimitsWiz : public WizardWindow {
    Q_OBJECT
  public:
    frmReportLimitsWiz(IMessageBoxes& boxes, const AppEnvironment& env, QWidget* parent = nullptr);

    /// The window's controls (frmReportLimitsWizLayout.cpp).
    static const WindowLayout& layout();

    ReportLimitsFields fields() const;

  protected:
    WizardOutput output() const override;

  private:
    AppEnvironment m_env;
    QLineEdit* m_output = nullptr;
};

} // namespace kestrune
