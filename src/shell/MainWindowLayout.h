#pragma once

#include <optional>
#include <QRect>
#include <QString>
#include <vector>

namespace kestrune {

/// The main window keeps its controls usable by refusing to become smaller than this and by
/// stretching the queue, the selector and the bottom row when it grows taller.
namespace mainlayout {
constexpr int kDesignWidth = 11985;
constexpr int kDesignHeight = 8535;
/// A normal window this wide or narrower springs back to kMinWidth.
constexpr int kWidthLimit = 12105;
constexpr int kMinWidth = 12110;
/// A normal window this high or lower springs back to kMinHeight.
constexpr int kHeightLimit = 8899;
constexpr int kMinHeight = 8910;
} // namespace mainlayout

enum class WindowShowState { Normal, Minimized, Maximized };

/// Sizes in twips: the window's own width and height, and the inner width and height of
/// its client area (below the menu bar).
struct MainWindowMetrics {
    WindowShowState state = WindowShowState::Normal;
    int outerWidth = 0;
    int outerHeight = 0;
    int clientWidth = 0;
    int clientHeight = 0;
};

/// Where one control goes, in twips relative to its parent (Frame2 for the selector's
/// file view and its two buttons, the client area otherwise).
struct ControlPlacement {
    QString name;
    QRect twips;
};

struct ResizeDecision {
    /// Set when the window must take this width or height instead (which resizes it again).
    std::optional<int> forcedWidth;
    std::optional<int> forcedHeight;
    /// Filled only when the window is taller than the limit.
    std::vector<ControlPlacement> placements;
};

/// The resize rules, applied on every resize of the main window and on every change of tab.
ResizeDecision decideMainWindowLayout(const MainWindowMetrics& metrics);

} // namespace kestrune
