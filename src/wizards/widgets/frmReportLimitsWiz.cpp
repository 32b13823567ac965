/*
 * Builds the report-limits window with a single report-file box. output() passes that box to
 * ReportLimitsScript through withLispFolder, so a folder the CAD program cannot reach yields a
 * reason instead of a script.
 */
#include "wizards/widgets/frmReportLimitsWiz.h"

#include "gui/FormBuilder.h"

#include <QLineEdit>

namespace kestrune {

frmReportLimitsWiz::frmReportLimitsWiz(IMessageBoxes& boxes, const AppEnvironment& env, QWidget* parent)
    : WizardWindow(boxes, layout(), QStringLiteral(" Report Limits Wizard"), parent), m_env(env) {
    const FormControls c = FormBuilder(this).build(layout());
    m_output = c.at<QLineEdit>("tbOutput");
    // The starting text comes from a default-constructed ReportLimitsFields.
    m_output->setText(ReportLimitsFields{}.output);
    connectCreateAndCancel(c);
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
