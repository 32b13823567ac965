/*
 * Builds the search and log wizard's script: the load line for LOG_TEXT.LSP, then the answers
 * LOG_TEXT expects, or only a problem text when a field cannot be written.
 */
#include "wizards/LogTextWizard.h"

#include "wizards/LispLoadLine.h"

namespace kestrune {

WizardOutput LogTextScript(const LogTextFields& fields, const QString& programDir, PathStyle style) {
    // The first problem found wins, and with one no script is built at all.
    if (QString problem = firstLispAnswerProblem({{QStringLiteral("\"Search for:\""), fields.searchFor},
                                                  {QStringLiteral("\"Report in:\""), fields.output}});
        !problem.isEmpty())
        return {{}, problem};
    return {WizardScript(LispLoadLine(programDir, kLogTextLisp, style))
                .separator()
                .add(QStringLiteral("LOG_TEXT"))
                .add(fields.searchFor)
                .add(QStringLiteral("ALL"))
                .add(QString())
                .add(fields.output)
                .finish(),
            {}};
}

} // namespace kestrune
