#include "script/widgets/SettingsTab.h"

namespace kestrune {

namespace {
// The batch in the order AutoCAD meets it; the boxes sit beside the items they fill, and the
// two rules mark items 2 to 6, which run once per drawing.
const ControlRow kControls[] = {
    {ControlKind::Label, "lblItem1", {120, 150, 2340, 255}, nullptr, "1. PreBatch Command"},
    {ControlKind::Label, "lblItem2", {120, 570, 2340, 255}, nullptr, "2. OPEN [Filename]"},
    {ControlKind::Label, "lblItem3", {120, 930, 2340, 255}, nullptr, "3. PreUserScript"},
    {ControlKind::Label, "lblItem4", {120, 1410, 2340, 255}, nullptr, "4. [User Script]"},
    {ControlKind::Label, "lblItem5", {120, 1710, 2340, 255}, nullptr, "5. QSAVE (Optional)"},
    {ControlKind::Label, "lblItem6", {120, 2070, 2340, 255}, nullptr, "6. PostUserScript"},
    {ControlKind::Label, "lblItem7", {120, 2610, 2340, 255}, nullptr, "7. PostBatch Command"},
    {ControlKind::Line, "Line1", {2970, 690, 60, 630}},
    {ControlKind::Label,
     "lblLooped",
     {2490, 1335, 1020, 480},
     nullptr,
     "This gets Looped",
     nullptr,
     WordWrap | Centred},
    {ControlKind::Line, "Line2", {2970, 1830, 60, 360}},
    {ControlKind::MultiLine, "tbPreBatch", {3570, 60, 2640, 435}},
    {ControlKind::MultiLine, "tbPreUserScript", {3570, 780, 2640, 540}},
    {ControlKind::MultiLine, "tbPostUserScript", {3570, 1980, 2640, 435}},
    {ControlKind::MultiLine, "tbPostBatch", {3570, 2520, 2640, 435}},
    {ControlKind::CheckBox,
     "cbIncludeDebugComments",
     {6300, 90, 2520, 375},
     nullptr,
     "Include Debug Comments (1-7)",
     "Include comments in script which identify each of the parts shown on the left",
     FitCaption},
    {ControlKind::Frame, "Frame5", {6300, 600, 2520, 2340}, nullptr, "Default Settings"},
    {ControlKind::Button, "cmdSDIDefault", {120, 360, 2280, 375}, "Frame5", "Use SDI on/off"},
    {ControlKind::Button, "cmdCloseDefault", {120, 840, 2280, 375}, "Frame5", "Use _CLOSE"},
    {ControlKind::Button, "cmdR14Default", {120, 1320, 2280, 375}, "Frame5", "AutoCAD R14"},
    {ControlKind::Button, "cmdClear", {120, 1800, 2280, 375}, "Frame5", "Clear"},
};
} // namespace

const WindowLayout& SettingsTab::layout() {
    // A page of the main window's tab strip: the strip less its row of tabs.
    static const WindowLayout layout{"tabSettings", {8955, 3135}, kControls};
    return layout;
}

} // namespace kestrune
