/*
 * Builds the report-limits user script in one chain. The report path is checked first (no line
 * break, at most kLispAnswerLimit characters); if it passes, LIMITS_OUT.LSP is loaded and
 * LIMITS_OUT is called with the path.
 */
#include "wizards/ReportLimitsWizard.h"

#include "wizards/LispLoadLine.h"

namespace kestrune {

WizardOutput ReportLimitsScript(const ReportLimitsFields& fields, const QString& programDir,
                                PathStyle style) {
    if (QString problem = lispAnswerProblem(QStringLiteral("\"Report in:\""), fields.output);
        !problem.isEmpty())
        return {{}, problem};
    return {WizardScript(LispLoadLine(programDir, kLimitsOutLisp, style))
                .separator()
                .add(QStringLiteral("LIMITS_OUT"))
                .add(fields.output)
                .finish(),
            {}};
}

} // namespace kestrune
