/*
 * Maps each purge type both to the answer -PURGE takes and to a word naming it, and builds the
 * purge wizard's script from the chosen type's answer. One table serves both lookups and the list
 * of words.
 */
#include "wizards/PurgeWizard.h"

#include "wizards/WizardScript.h"

#include <array>

namespace kestrune {

namespace {

struct PurgeRow {
    PurgeType type;
    const char16_t* answer;
    const char16_t* word;
};

// The row order is the order purgeTypeNames lists the words in.
constexpr std::array<PurgeRow, 9> kRows{{
    {PurgeType::Blocks, u"B", u"blocks"},
    {PurgeType::Dimstyles, u"D", u"dimstyles"},
    {PurgeType::Layers, u"LA", u"layers"},
    {PurgeType::LineTypes, u"LT", u"linetypes"},
    {PurgeType::PlotStyles, u"P", u"plotstyles"},
    {PurgeType::Shapes, u"SH", u"shapes"},
    {PurgeType::TextStyles, u"ST", u"textstyles"},
    {PurgeType::MLineStyles, u"M", u"mlinestyles"},
    {PurgeType::All, u"A", u"all"},
}};

} // namespace

QString purgeAnswer(PurgeType type) {
    for (const PurgeRow& row : kRows) {
        if (row.type == type)
            return QString::fromUtf16(row.answer);
    }
    // A type that has no row gives an empty answer.
    return {};
}

std::optional<PurgeType> purgeTypeNamed(const QString& word) {
    for (const PurgeRow& row : kRows) {
        // Matching ignores case, so "LAYERS" and "layers" both give PurgeType::Layers; a word with
        // no row gives nullopt.
        if (word.compare(QString::fromUtf16(row.word), Qt::CaseInsensitive) == 0)
            return row.type;
    }
    return std::nullopt;
}

QStringList purgeTypeNames() {
    QStringList names;
    for (const PurgeRow& row : kRows)
        names.append(QString::fromUtf16(row.word));
    return names;
}

QString PurgeScript(const PurgeFields& fields) {
    // After the type's answer come "*" and "N" as the further answers.
    return WizardScript()
        .separator()
        .add(QStringLiteral("-PURGE"))
        .add(purgeAnswer(fields.type))
        .add(QStringLiteral("*"))
        .add(QStringLiteral("N"))
        .finish();
}

} // namespace kestrune
