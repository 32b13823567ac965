/*
 * Moves a title-block set between its fields, the 81-line template file and a TB_WIZ1 user script.
 * templateBytes and applyTemplateText use the same order (block name, the 40 names, then the 40
 * values), so a set written and read back keeps its fields.
 */
#include "wizards/TitleBlockSet.h"

#include "platform/TextFile.h"
#include "wizards/LispLoadLine.h"

namespace kestrune {

void TitleBlockSet::clearRows() {
    names.fill(QString());
    values.fill(QString());
}

QByteArray TitleBlockSet::templateBytes() const {
    QStringList lines;
    lines.reserve(kTemplateLines);
    lines.append(blockName);
    for (const QString& name : names)
        lines.append(name);
    for (const QString& value : values)
        lines.append(value);
    return encodeText(joinLinesCrLf(lines));
}

void TitleBlockSet::applyTemplateText(const QString& content) {
    const QStringList lines = splitLines(content);
    for (qsizetype i = 0; i < lines.size() && i < kTemplateLines; ++i) {
        if (i == 0)
            blockName = lines.at(i);
        else if (i <= kRows)
            names[std::size_t(i - 1)] = lines.at(i);
        else
            values[std::size_t(i - 1 - kRows)] = lines.at(i);
    }
}

WizardOutput TitleBlockScript(const TitleBlockSet& set, const QString& programDir, PathStyle style) {
    if (QString problem = lispAnswerProblem(QStringLiteral("\"Block Name:\""), set.blockName);
        !problem.isEmpty())
        return {{}, problem};
    WizardScript script(LispLoadLine(programDir, kTbWizLisp, style));
    for (std::size_t i = 0; i < set.names.size(); ++i) {
        const QString& name = set.names[i];
        const QString& value = set.values[i];
        // Only rows where both fields are empty are left out; a row with just a name or just a
        // value still gets its TB_WIZ1 block.
        if (name.isEmpty() && value.isEmpty())
            continue;
        // Rows are labelled from 1 in messages, so index 0 is reported as "Row 1".
        const QString row = QStringLiteral("Row %1").arg(i + 1);
        if (QString problem = firstLispAnswerProblem(
                {{row + QStringLiteral(" attribute name"), name}, {row + QStringLiteral(" value"), value}});
            !problem.isEmpty())
            return {{}, problem};
        script.separator().add(QStringLiteral("TB_WIZ1")).add(set.blockName).add(name).add(value);
    }
    return {script.add(QStringLiteral("REGEN")).finish(), {}};
}

} // namespace kestrune
