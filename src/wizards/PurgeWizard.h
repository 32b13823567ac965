#pragma once

#include <optional>
#include <QString>
#include <QStringList>

namespace kestrune {

/// The purge wizard's option buttons in the window's top-to-bottom order.
enum class PurgeType {
    Blocks,
    Dimstyles,
    Layers,
    LineTypes,
    PlotStyles,
    Shapes,
    TextStyles,
    MLineStyles,
    All
};

/// What the purge wizard's window holds; a new value is the window as it first opens.
struct PurgeFields {
    PurgeType type = PurgeType::All;
};

/// The object-type answer of -PURGE: "B", "D", "LA", "LT", "P", "SH", "ST", "M" or "A".
QString purgeAnswer(PurgeType type);

/// The word kestrune-cli takes for a type ("all", "blocks", "dimstyles", ...), matched
/// without regard to case; nullopt for any other word.
std::optional<PurgeType> purgeTypeNamed(const QString& word);
/// Those words in the window's order.
QStringList purgeTypeNames();

/// ";-------------", "-PURGE", the answer, "*", "N", ";-------------".
QString PurgeScript(const PurgeFields& fields);

} // namespace kestrune
