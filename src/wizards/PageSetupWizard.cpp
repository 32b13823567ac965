/*
 * Builds the page setup import script, refusing any field that a quoted command-line answer cannot
 * hold. Each field is checked for line breaks and double quotes before any script text is made.
 */
#include "wizards/PageSetupWizard.h"

namespace kestrune {

namespace {

QString quoteProblem(const QString& label, const QString& value) {
    if (!value.contains(u'"'))
        return {};
    return QStringLiteral("%1 holds a double quote; AutoCAD would end the answer there.").arg(label);
}

QString quoted(const QString& text) {
    // No escaping is done here; by the time this runs, quoteProblem has already refused any double
    // quote.
    return u'"' + text + u'"';
}

} // namespace

WizardOutput PageSetupScript(const PageSetupFields& fields) {
    const QString drawingLabel = QStringLiteral("\"Source Drawing:\"");
    const QString setupLabel = QStringLiteral("\"PageSetup:\"");
    // The checks run drawing first, then page setup, each line break before quote; the first
    // non-empty message is returned with no script.
    for (QString problem :
         {lineBreakProblem(drawingLabel, fields.sourceDrawing),
          quoteProblem(drawingLabel, fields.sourceDrawing), lineBreakProblem(setupLabel, fields.pageSetup),
          quoteProblem(setupLabel, fields.pageSetup)}) {
        if (!problem.isEmpty())
            return {{}, problem};
    }
    return {WizardScript()
                .separator()
                .add(QStringLiteral("_EXPERT 2"))
                .add(QStringLiteral("_-PSETUPIN"))
                .add(quoted(fields.sourceDrawing))
                .add(quoted(fields.pageSetup))
                .add(QStringLiteral("_EXPERT 0"))
                .finish(),
            {}};
}

} // namespace kestrune
