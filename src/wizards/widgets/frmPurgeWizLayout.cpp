/*
 * Nine option buttons stacked 330 twips apart from 240 down to 2880, followed by the shared button
 * row.
 */
#include "wizards/widgets/frmPurgeWiz.h"

namespace kestrune {

namespace {
// Create starts at 4200 − 240 − 3150 − 120 = 690 and Cancel at 4200 − 240 − 1575 = 2385.
constexpr int kWidth = 4200;

const ControlRow kControls[] = {
    {ControlKind::Option, "optBlocks", {360, 240, 3480, 285}, nullptr, "Purge Unused Blocks"},
    {ControlKind::Option, "optDimstyles", {360, 570, 3480, 285}, nullptr, "Purge Unused Dimstyles"},
    {ControlKind::Option, "optLayers", {360, 900, 3480, 285}, nullptr, "Purge Unused Layers"},
    {ControlKind::Option, "optLineTypes", {360, 1230, 3480, 285}, nullptr, "Purge Unused LineTypes"},
    {ControlKind::Option, "optPlotStyles", {360, 1560, 3480, 285}, nullptr, "Purge Unused PlotStyles"},
    {ControlKind::Option, "optShapes", {360, 1890, 3480, 285}, nullptr, "Purge Unused Shapes"},
    {ControlKind::Option, "optTextStyles", {360, 2220, 3480, 285}, nullptr, "Purge Unused TextStyles"},
    {ControlKind::Option, "optMLineStyles", {360, 2550, 3480, 285}, nullptr, "Purge Unused MLineStyles"},
    {ControlKind::Option, "optALL", {360, 2880, 3480, 285}, nullptr, "Purge All"},
    WizardWindow::createButtonRow(kWidth, 3330, "&Create"),
    WizardWindow::cancelButtonRow(kWidth, 3330),
};
} // namespace

// The height of 4020 leaves room below the buttons, which end at 3330 + 375 = 3705.
const WindowLayout& frmPurgeWiz::layout() {
    static const WindowLayout layout{"frmPurgeWiz", {kWidth, 4020}, kControls};
    return layout;
}

} // namespace kestrune
