/*
 * Holds the Night Run window's design: six named controls and a 4800 by 2220 twip size, built once
 * into a static on the first layout() call.
 */
#include "script/widgets/frmNightRun.h"

namespace kestrune {

namespace {
// tbRunTime starts with NightRun::kDesignRunTime, put in by the window.
const ControlRow kControls[] = {
    {ControlKind::Label, "Label1", {120, 240, 1320, 285}, nullptr, "Run Script at", nullptr, RightAligned},
    {ControlKind::TextBox, "tbRunTime", {1560, 195, 1560, 315}},
    {ControlKind::Label, "Label2", {3240, 240, 1440, 285}, nullptr, "eg: 9:00:00 PM"},
    {ControlKind::CheckBox, "chkActivate", {1560, 660, 1800, 375}, nullptr, "Activate"},
    {ControlKind::Label, "lblCountDown", {120, 1140, 4560, 420}, nullptr, nullptr, nullptr, Centred},
    {ControlKind::Button, "cmdClose", {3240, 1710, 1440, 375}, nullptr, "&Close"},
};
} // namespace

const WindowLayout& frmNightRun::layout() {
    // The static lives for the whole program, so every window can keep the returned reference;
    // Label2's text only shows an example format for tbRunTime.
    static const WindowLayout layout{"frmNightRun", {4800, 2220}, kControls};
    return layout;
}

} // namespace kestrune
