/*
 * Holds the Run in Console design: a summary line, the drawing table, a progress bar with the
 * time-left label beside it, and a row of six buttons, built once on the first layout() call.
 */
#include "script/widgets/frmRunMonitor.h"

namespace kestrune {

namespace {
// The constructor finds every control here by name with c.at<>(), so renaming a row needs the same
// change there. The text after each caption describes the control; lblSummary is PlainText, so
// counts are shown as written, and lblRemaining is right-aligned against the progress bar.
const ControlRow kControls[] = {
    {ControlKind::Label, "lblSummary", {120, 120, 9360, 255}, nullptr, nullptr, nullptr, PlainText},
    {ControlKind::TreeView,
     "tvwDrawings",
     {120, 450, 9360, 4380},
     nullptr,
     nullptr,
     "The drawings of the run"},
    {ControlKind::Progress, "prgRun", {120, 4950, 6495, 300}},
    {ControlKind::Label, "lblRemaining", {6735, 4950, 2745, 300}, nullptr, nullptr, nullptr, RightAligned},
    {ControlKind::Button,
     "cmdCancel",
     {120, 5415, 1455, 375},
     nullptr,
     "&Cancel",
     "End the running drawings"},
    {ControlKind::Button,
     "cmdOpenLog",
     {1695, 5415, 1455, 375},
     nullptr,
     "Open &Log",
     "Open the output of the selected drawing"},
    {ControlKind::Button,
     "cmdRerunFailed",
     {3270, 5415, 1455, 375},
     nullptr,
     "&Rerun Failed",
     "Run the failed and timed-out drawings again"},
    {ControlKind::Button,
     "cmdQueueFailed",
     {4845, 5415, 1455, 375},
     nullptr,
     "&Queue Failed",
     "Make the failed and timed-out drawings the queue"},
    {ControlKind::Button,
     "cmdStartRun",
     {6420, 5415, 1455, 375},
     nullptr,
     "&Start Run",
     "Run the queue with the user script in the console"},
    {ControlKind::Button, "cmdClose", {8025, 5415, 1455, 375}, nullptr, "Cl&ose"},
};
} // namespace

const WindowLayout& frmRunMonitor::layout() {
    // The static is built once and the same reference is returned to every caller.
    static const WindowLayout layout{"frmRunMonitor", {9600, 5910}, kControls};
    return layout;
}

} // namespace kestrune
