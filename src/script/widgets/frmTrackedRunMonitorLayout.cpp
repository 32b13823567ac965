/*
 * Declares the fixed control table of the tracked run window and returns it as one static layout
 * named "frmTrackedRunMonitor", 9600 by 6780 twips. Each row gives, in order, a kind, a name, a
 * twips rectangle, a parent, a caption, a tip and flags.
 */
#include "script/widgets/frmTrackedRunMonitor.h"

namespace kestrune {

namespace {
// The five buttons share one row at top 6285 and height 375. The progress bar ends at 120 + 6495 =
// 6615, short of lblRemaining at 6735, whose right edge 6735 + 2745 = 9480 matches the full-width
// rows (120 + 9360).
const ControlRow kControls[] = {
    {ControlKind::Label, "lblSummary", {120, 120, 9360, 255}, nullptr, nullptr, nullptr, PlainText},
    {ControlKind::TreeView,
     "tvwDrawings",
     {120, 450, 9360, 3780},
     nullptr,
     nullptr,
     "The drawings of the run"},
    {ControlKind::ListBox, "lstSessions", {120, 4335, 9360, 780}, nullptr, nullptr, "The CAD sessions of the run"},
    {ControlKind::Label, "lblStop", {120, 5220, 9360, 495}, nullptr, nullptr, nullptr, PlainText | WordWrap},
    {ControlKind::Progress, "prgRun", {120, 5820, 6495, 300}},
    {ControlKind::Label, "lblRemaining", {6735, 5820, 2745, 300}, nullptr, nullptr, nullptr, RightAligned},
    {ControlKind::Button,
     "cmdCancel",
     {120, 6285, 1455, 375},
     nullptr,
     "&Cancel",
     "End the CAD programs of the run"},
    {ControlKind::Button,
     "cmdOpenProgress",
     {1695, 6285, 1455, 375},
     nullptr,
     "Open &Progress",
     "Open the progress file of the selected drawing's session"},
    {ControlKind::Button,
     "cmdSkipAndContinue",
     {3270, 6285, 1815, 375},
     nullptr,
     "S&kip and Continue",
     "Start the CAD program again on the drawings after the one it stopped on",
     FitCaption},
    {ControlKind::Button,
     "cmdQueueRest",
     {5205, 6285, 1575, 375},
     nullptr,
     "&Queue the Rest",
     "Make the drawings not saved the queue",
     FitCaption},
    {ControlKind::Button, "cmdClose", {8025, 6285, 1455, 375}, nullptr, "Cl&ose"},
};
} // namespace

// Built once on first call as a function-local static, so every caller gets the same object;
// kControls is a namespace-scope array and outlives it.
const WindowLayout& frmTrackedRunMonitor::layout() {
    static const WindowLayout layout{"frmTrackedRunMonitor", {9600, 6780}, kControls};
    return layout;
}

} // namespace kestrune
