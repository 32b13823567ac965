/*
 * Names the main-window controls and decides each resize from the window's twip sizes. A normal
 * window that is too narrow or too low gets a forced size. A window taller than the limit gets new
 * control placements that stretch with its client and outer sizes. A forced size makes the window
 * resize again, which asks decideMainWindowLayout again.
 */
#include "shell/MainWindowLayout.h"

namespace kestrune {

// The switch covers every MainControl. The empty name after it is reached only for a value outside
// the enum.
QString objectNameOf(MainControl control) {
    switch (control) {
    case MainControl::QueueList:
        return QStringLiteral("List1");
    case MainControl::SelectorFrame:
        return QStringLiteral("Frame2");
    case MainControl::FileView:
        return QStringLiteral("File1");
    case MainControl::ExplorerButton:
        return QStringLiteral("Command4_explorer");
    case MainControl::QuickPick:
        return QStringLiteral("cmdQuickPick");
    case MainControl::Compile:
        return QStringLiteral("Command1_Compile");
    case MainControl::CreateAndRun:
        return QStringLiteral("cmdCreateAndRun");
    case MainControl::QueueQuickPick:
        return QStringLiteral("cmdQueueQuickPick");
    case MainControl::TotalsLabel:
        return QStringLiteral("Label3");
    case MainControl::ResetCounter:
        return QStringLiteral("cmdResetCounter");
    }
    return {};
}

ResizeDecision decideMainWindowLayout(const MainWindowMetrics& m) {
    using namespace mainlayout;
    ResizeDecision d;
    // Minimized and maximized windows are never forced back to a minimum size. Their controls are
    // still placed when they are tall enough.
    const bool normal = m.state == WindowShowState::Normal;
    if (normal && m.outerWidth <= kWidthLimit)
        d.forcedWidth = kMinWidth;

    // Placements depend on height alone, so a narrow window can get both a forced width and
    // placements. For example, with a client area of 12000×9500 and an outer height of 10200, the
    // queue list is 12000-4200 = 7800 wide and 9500-4400 = 5100 tall. In the same case the file
    // view is 10200-4700 = 5500 tall.
    if (m.outerHeight > kHeightLimit) {
        const int w = m.clientWidth;
        const int h = m.clientHeight;
        const int oh = m.outerHeight;
        d.placements = {
            {MainControl::QueueList, QRect(4067, 3645, w - 4200, h - 4400)},
            {MainControl::SelectorFrame, QRect(60, 66, 2747, h - 100)},
            {MainControl::FileView, QRect(120, 3480, 2475, oh - 4700)},
            {MainControl::ExplorerButton, QRect(1450, oh - 1200, 1100, 310)},
            {MainControl::QuickPick, QRect(200, oh - 1200, 1200, 310)},
            {MainControl::Compile, QRect(4500, h - 650, 2500, 547)},
            {MainControl::CreateAndRun, QRect(7080, h - 650, 2500, 547)},
            {MainControl::QueueQuickPick, QRect(10500, h - 650, 1100, 375)},
            {MainControl::TotalsLabel, QRect(2890, h - 650, 1169, 282)},
            {MainControl::ResetCounter, QRect(2914, h - 385, 1050, 320)},
        };
    } else if (normal) {
        // A normal window at or below 8899 twips is forced to 8910 and gets no placements this
        // time. The resize that follows exceeds the limit and places the controls.
        d.forcedHeight = kMinHeight;
    }
    return d;
}

} // namespace kestrune
