#pragma once

#include <QList>
#include <QString>

namespace kestrune {

/// One face the windows were designed with and the face that stands in for it here.
struct FontMapping {
    QString designed; ///< "MS Sans Serif", "Arial", "Courier New"
    QString metric;   ///< the metric-compatible face that takes its place
    bool installed;   ///< false: the face is missing and the desktop's face stays
};

/// The faces the windows were laid out with, mapped onto metric-compatible faces (same
/// advance widths) so that captions fit the designed rectangles.
QList<FontMapping> windowFontMappings();

/// Maps each designed face onto its stand-in where that is installed, and makes "MS Sans
/// Serif" 8 pt the face of every control. Where a stand-in is missing nothing is mapped and
/// the desktop's own face stays. Run once, before the first window. Returns the mappings
/// with their `installed` state.
QList<FontMapping> installWindowFonts();

} // namespace kestrune
