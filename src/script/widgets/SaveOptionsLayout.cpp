/*
 * Places Frame3 and its three check boxes on the main window under the names SaveOptions looks up;
 * each box lies within the frame's 1215 by 1200 box, the lowest ending at 900 + 255 = 1155.
 */
#include "shell/MainWindowLayout.h"
#include "script/widgets/SaveOptions.h"

namespace kestrune {

namespace {
const ControlRow kControls[] = {
    {ControlKind::Frame, "Frame3", {2820, 5700, 1215, 1200}, nullptr, "Save Options"},
    {ControlKind::CheckBox,
     "chkSaveAS",
     {60, 300, 1095, 255},
     "Frame3",
     "&SAVEAS",
     "Use the settings on the \"SAVEAS Options Tab"},
    {ControlKind::CheckBox,
     "TrialRunChk",
     {60, 600, 1095, 255},
     "Frame3",
     "&Trial Run",
     "Create script without saving the results (debug mode)"},
    {ControlKind::CheckBox,
     "chkNoSave",
     {60, 900, 1095, 255},
     "Frame3",
     "&No Save",
     "Suppress the QSAVE command at the end of the Command String (eg. plot files without resaving)"},
};
} // namespace

// Sized to the main window's design size, unlike the tab pages; built once and returned by
// reference.
const WindowLayout& SaveOptions::layout() {
    // The frame sits on the main window's client area.
    static const WindowLayout layout{
        "SaveOptions", {mainlayout::kDesignWidth, mainlayout::kDesignHeight}, kControls};
    return layout;
}

} // namespace kestrune
