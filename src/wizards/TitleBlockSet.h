#pragma once

#include "platform/PathStyle.h"
#include "wizards/WizardScript.h"

#include <array>
#include <QByteArray>

namespace kestrune {

/// The title-block wizard's fields: a block name and 40 rows of attribute name and value,
/// values kept as typed with their tags unexpanded.
struct TitleBlockSet {
    static constexpr int kRows = 40;
    /// A template file holds the block name, the 40 names and the 40 values, one a line.
    static constexpr int kTemplateLines = 1 + 2 * kRows;

    QString blockName;
    std::array<QString, kRows> names;
    std::array<QString, kRows> values;

    /// "C&lear": every row emptied, the block name kept.
    void clearRows();

    /// The template file: the 81 fields in order, each followed by CR LF, in the locale's encoding.
    QByteArray templateBytes() const;
    /// Fills the fields from a template file's text in the same order; lines beyond the 81st
    /// are ignored, and fields without a line keep their values.
    void applyTemplateText(const QString& content);

    bool operator==(const TitleBlockSet&) const = default;
};

inline const QString kTbWizLisp = QStringLiteral("TB_WIZ1.LSP");

/// The load line of TB_WIZ1.LSP; then for every row whose name or value is set, in index
/// order: ";-------------", "TB_WIZ1", the block name, the name and the value; then "REGEN"
/// and ";-------------". Refused when a field holds a line break (no template file can hold
/// one, but a caller might).
WizardOutput TitleBlockScript(const TitleBlockSet& set, const QString& programDir,
                              PathStyle style = hostPathStyle());

} // namespace kestrune
