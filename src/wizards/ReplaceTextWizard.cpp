/*
 * Builds the search-and-replace user script. Both texts are first checked as Lisp answers, so
 * neither may hold a line break or run past kLispAnswerLimit characters. Only then are
 * REPTEXT.LSP's load line, a separator-framed REPTEXT call with the texts and the Y/N answers, and
 * the closing separator collected through WizardScript.
 */
#include "wizards/ReplaceTextWizard.h"

#include "wizards/LispLoadLine.h"

namespace kestrune {

namespace {

QString yesNo(bool on) {
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

WizardOutput ReplaceTextScript(const ReplaceTextFields& fields, const QString& programDir, PathStyle style) {
    if (QString problem = firstLispAnswerProblem({{QStringLiteral("\"Search for:\""), fields.searchFor},
                                                  {QStringLiteral("\"Replace with:\""), fields.replaceWith}});
        !problem.isEmpty())
        return {{}, problem};
    WizardScript script(LispLoadLine(programDir, kRepTextLisp, style));
    script.separator()
        .add(QStringLiteral("REPTEXT"))
        .add(fields.searchFor)
        .add(fields.replaceWith)
        .add(yesNo(fields.regularText))
        .add(yesNo(fields.dims));
    // The blocks answer takes two lines when on ("Y", "Y") and a single "N" when off.
    if (fields.blocks)
        script.add(QStringLiteral("Y")).add(QStringLiteral("Y"));
    else
        script.add(QStringLiteral("N"));
    // An empty line follows "ALL"; finish() then adds the closing separator.
    script.add(QStringLiteral("ALL")).add(QString());
    return {script.finish(), {}};
}

} // namespace kestrune
