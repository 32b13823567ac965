#include "shell/MainWindowLayout.h"

namespace kestrune {

ResizeDecision decideMainWindowLayout(const MainWindowMetrics& m) {
    using namespace mainlayout;
    ResizeDecision d;
    const bool normal = m.state == WindowShowState::Normal;
    if (normal && m.outerWidth <= kWidthLimit)
        d.forcedWidth = kMinWidth;

    if (m.outerHeight > kHeightLimit) {
        const int w = m.clientWidth;
        const int h = m.clientHeight;
        const int oh = m.outerHeight;
        d.placements = {
            {QStringLiteral("List1"), QRect(4067, 3645, w - 4200, h - 4400)},
            {QStringLiteral("Frame2"), QRect(60, 66, 2747, h - 100)},
            {QStringLiteral("File1"), QRect(120, 3480, 2475, oh - 4700)},
            {QStringLiteral("Command4_explorer"), QRect(1450, oh - 1200, 1100, 310)},
            {QStringLiteral("cmdQuickPick"), QRect(200, oh - 1200, 1200, 310)},
            {QStringLiteral("Command1_Compile"), QRect(4500, h - 650, 2500, 547)},
            {QStringLiteral("cmdCreateAndRun"), QRect(7080, h - 650, 2500, 547)},
            {QStringLiteral("cmdQueueQuickPick"), QRect(10500, h - 650, 1100, 375)},
            {QStringLiteral("Label3"), QRect(2890, h - 650, 1169, 282)},
            {QStringLiteral("cmdResetCounter"), QRect(2914, h - 385, 1050, 320)},
        };
    } else if (normal) {
        d.forcedHeight = kMinHeight;
    }
    return d;
}

} // namespace kestrune
