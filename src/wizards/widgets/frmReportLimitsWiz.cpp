#include "wizards/widgets/frmReportLimitsWiz.h"

#include "gui/FormBuilder.h"

#include <QLineEdit>

namespace kestrune {

frmReportLimitsWiz::frmReportLimitsWiz(IMessageBoxes& boxes, const AppEnvironment& env, QWidget* parent)
    : WizardWindow(boxes, "frmReportLimitsWiz", QStringLiteral(" Report Limits Wizard"), 5400, 1500, parent),
      m_env(env) {
    const ReportLimitsFields initial;
    FormBuilder f(this);
    f.label("Label1", QRect(240, 240, 1215, 285), QStringLiteral("Report in:"));
    m_output = f.textBox("tbOutput", QRect(1560, 240, 3600, 285), initial.output);
    addCreateAndCancel(f, 780, QStringLiteral("&Create"));
}

ReportLimitsFields frmReportLimitsWiz::fields() const {
    return {m_output->text()};
}

WizardOutput frmReportLimitsWiz::output() const {
    return withLispFolder(m_env, [this](const QString& dir, PathStyle style) {
        return ReportLimitsScript(fields(), dir, style);
    });
}

} // namespace kestrune
