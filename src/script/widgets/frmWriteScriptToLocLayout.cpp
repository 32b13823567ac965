/*
 * Declares the control table of the script location window and returns it as one static layout,
 * 7320 by 5160 twips. tbFilter starts as "*.scr", the pattern fillFiles reads. cmdCreate carries
 * Default, so Enter presses it.
 */
#include "script/widgets/frmWriteScriptToLoc.h"

namespace kestrune {

namespace {
// Drive1 is filled with the drive list, Dir1 and File1 with the folder shown, by the window.
const ControlRow kControls[] = {
    {ControlKind::ComboBox, "Drive1", {120, 120, 3375, 315}},
    {ControlKind::ListBox, "Dir1", {120, 480, 3375, 3375}},
    {ControlKind::TextBox, "tbFilter", {3720, 120, 3375, 315}, nullptr, "*.scr"},
    {ControlKind::ListBox, "File1", {3720, 480, 3375, 2895}},
    {ControlKind::Button,
     "cmdDeleteSCR",
     {3720, 3480, 1215, 375},
     nullptr,
     "&Delete",
     "Delete Selected File"},
    {ControlKind::Label, "Label1", {120, 4020, 1935, 285}, nullptr, "Output Script Filename:"},
    {ControlKind::TextBox, "tbFilename", {2160, 3990, 4935, 315}},
    {ControlKind::Button,
     "cmdCreate",
     {3720, 4560, 1575, 375},
     nullptr,
     "&Create/Save",
     "Create/Save Batch Script to user defined location",
     Default},
    {ControlKind::Button, "cmdCancel", {5520, 4560, 1575, 375}, nullptr, "Cancel"},
};
} // namespace

// Built once on first call; kControls is a namespace-scope array and outlives it.
const WindowLayout& frmWriteScriptToLoc::layout() {
    static const WindowLayout layout{"frmWriteScriptToLoc", {7320, 5160}, kControls};
    return layout;
}

} // namespace kestrune
