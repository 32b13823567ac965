/*
 * Assembles wizard script text and checks fields before they are written into it. WizardScript
 * ends each line with CR LF, and finish() adds the closing separator without one. The problem
 * functions return an empty text for a usable field, or else a message naming the field. The
 * first-of variants stop at the first failing pair, in the order the pairs were given.
 */
#include "wizards/WizardScript.h"

#include "wizards/WizardFrame.h"

namespace kestrune {

// A load line passed to the constructor already ends in CR LF, so lines added here follow it
// directly.
WizardScript& WizardScript::add(const QString& line) {
    m_text += line;
    m_text += QStringLiteral("\r\n");
    return *this;
}

WizardScript& WizardScript::separator() {
    return add(wizardframe::kSeparator);
}

QString WizardScript::finish() const {
    // finish() leaves the collected text unchanged, so calling it twice gives the same script.
    return m_text + wizardframe::kSeparator;
}

QString lineBreakProblem(const QString& fieldLabel, const QString& value) {
    if (!value.contains(u'\r') && !value.contains(u'\n'))
        return {};
    return QStringLiteral("%1 holds a line break; a script line cannot carry one.").arg(fieldLabel);
}

QString firstLineBreakProblem(std::initializer_list<std::pair<QString, QString>> fields) {
    for (const auto& [label, value] : fields) {
        if (QString problem = lineBreakProblem(label, value); !problem.isEmpty())
            return problem;
    }
    return {};
}

QString lispAnswerProblem(const QString& fieldLabel, const QString& value) {
    if (QString problem = lineBreakProblem(fieldLabel, value); !problem.isEmpty())
        return problem;
    // Length is counted in code points through toUcs4, so a surrogate pair counts as one
    // character; 132 characters pass and 133 are refused.
    const qsizetype length = value.toUcs4().size();
    if (length <= kLispAnswerLimit)
        return {};
    return QStringLiteral("%1 is %2 characters long; the CAD program takes at most %3 in one answer "
                          "and would drop the rest.")
        .arg(fieldLabel)
        .arg(length)
        .arg(kLispAnswerLimit);
}

QString firstLispAnswerProblem(std::initializer_list<std::pair<QString, QString>> fields) {
    for (const auto& [label, value] : fields) {
        if (QString problem = lispAnswerProblem(label, value); !problem.isEmpty())
            return problem;
    }
    return {};
}

} // namespace kestrune
