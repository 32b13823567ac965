#pragma once

#include <array>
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

/// The controls the resize rules move. The selector's file view and its two buttons sit in
/// the selector frame; the others in the client area.
enum class MainControl {
    QueueList,
    SelectorFrame,
    FileView,
    ExplorerButton,
    QuickPick,
    Compile,
    CreateAndRun,
    QueueQuickPick,
    TotalsLabel,
    ResetCounter,
};
inline constexpr std::array kMainControls = {
    MainControl::QueueList,  MainControl::SelectorFrame, MainControl::FileView,
    MainControl::ExplorerButton, MainControl::QuickPick, MainControl::Compile,
    MainControl::CreateAndRun, MainControl::QueueQuickPick, MainControl::TotalsLabel,
    MainControl::ResetCounter};

/// The object name the window gives the control.
QString objectNameOf(MainControl control);

/// Where one control goes, in twips relative to its parent.
struct ControlPlacement {
    MainControl control;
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
