#pragma once

#include <QImage>
#include <QSize>

namespace kestrune {

/// The preview window's size rules, in twips, so that the window only applies them.
class DwgPreviewLayout {
  public:
    /// Design size of the window; the picture fills it from the top left corner.
    static constexpr QSize kDesignSize{3525, 2190};
    /// The window never gets smaller than this.
    static constexpr QSize kMinimumSize{3640, 2551};

    struct Sizes {
        QSize window;  ///< what the window is set to (unchanged where it was large enough)
        QSize picture; ///< the picture area
    };

    /// After the user resized the window to `window` with the picture area at `picture`: taller
    /// than 2550 gives the picture the height less 375, else the window snaps to 2551 high;
    /// wider than 3639 gives the picture the width less 150, else the window snaps to 3640
    /// wide. Each direction on its own: the picture keeps its size in a direction that snapped.
    static Sizes afterResize(QSize window, QSize picture);

    /// The drawing's picture scaled smoothly into `area`, keeping its aspect ratio; a null
    /// image (no picture, empty path) stays null, so the window shows nothing.
    static QImage fitted(const QImage& picture, QSize area);
};

} // namespace kestrune
