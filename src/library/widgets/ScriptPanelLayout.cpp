/*
 * Table of the controls on the "User Script" page, read through ScriptPanel::layout. Each row
 * gives a kind, an object name, a rectangle as left, top, width and height, an optional parent
 * frame, an optional caption, an optional tooltip and, for chkProjDir, a smaller face. Rows naming
 * "Frame1" are placed within that frame, and the frame's own row comes before them.
 */
#include "library/widgets/ScriptPanel.h"

namespace kestrune {

namespace {
// Positions step down the page: Text1 ends at 90 + 2340 = 2430, so the buttons below start at
// 2505, and Frame1 starts at 4860, right of Text1's right edge at 90 + 4680 = 4770. Inside the
// frame the offsets start again, so cmdSAVESCR's left of 120 is measured within Frame1.
const ControlRow kControls[] = {
    {ControlKind::MultiLine,
     "Text1",
     {90, 90, 4680, 2340},
     nullptr,
     nullptr,
     "Enter AutoCAD Script (do not include OPEN and QSAVE commands)"},
    {ControlKind::Button,
     "cmdClearSCREditor",
     {90, 2505, 735, 315},
     nullptr,
     "Clear",
     "Clear the current script"},
    {ControlKind::Button, "Command2", {870, 2505, 735, 315}, nullptr, "Undo", "Undo your last Edit"},
    {ControlKind::Option, "optEdit", {1740, 2535, 780, 255}, nullptr, "Edit", "Edit Mode"},
    {ControlKind::Option,
     "optAppend",
     {2580, 2535, 1035, 255},
     nullptr,
     "Append",
     "Append Mode - Append any clicked-on scripts to the currently displayed script"},
    {ControlKind::Button, "cmdSCREditOpen", {3735, 2505, 1035, 315}, nullptr, "&Editor"},
    {ControlKind::Frame,
     "Frame1",
     {4860, 30, 3990, 2820},
     nullptr,
     "User-Script List",
     "Click frame to refresh file list"},
    {ControlKind::Label, "lblScrFilter", {120, 270, 495, 255}, "Frame1", "Filter"},
    {ControlKind::TextBox,
     "scrFilter",
     {660, 255, 3210, 285},
     "Frame1",
     nullptr,
     "Filter your user scripts (? and * are acceptable)"},
    {ControlKind::CheckBox,
     "chkProjDir",
     {120, 585, 3750, 255},
     "Frame1",
     "Display Scripts found in Drawing Directory",
     "User Script directory changes to currently displayed directory in Drawing File Selector",
     SmallerFace},
    {ControlKind::ListView, "File2", {120, 885, 3750, 1035}, "Frame1"},
    {ControlKind::Label, "Label14", {120, 2010, 1650, 255}, "Frame1", "User Script Name:"},
    {ControlKind::TextBox, "Text2", {1800, 1995, 2070, 285}, "Frame1"},
    {ControlKind::Button,
     "cmdSAVESCR",
     {120, 2385, 885, 315},
     "Frame1",
     "&Save",
     "Save the currently displayed script"},
    {ControlKind::Button,
     "cmdDELETEscr",
     {1065, 2385, 885, 315},
     "Frame1",
     "&Delete",
     "Delete the currently selected script"},
    {ControlKind::Button,
     "cmdBrowse",
     {2010, 2385, 885, 315},
     "Frame1",
     "&Browse",
     "Browse your drives for scripts"},
    {ControlKind::Button,
     "cmdCCU",
     {2955, 2385, 915, 315},
     "Frame1",
     "Capture",
     "Start the \"Command Capture Utility\""},
};
} // namespace

const WindowLayout& ScriptPanel::layout() {
    // The "User Script" page of the main window's tab strip: the strip less its row of tabs.
    static const WindowLayout layout{"tabUserScript", {8955, 3135}, kControls};
    // The rows fit the page size: Frame1 reaches 4860 + 3990 = 8850 across and 30 + 2820 = 2850
    // down, inside 8955 by 3135.
    return layout;
}

} // namespace kestrune
