/*
 * Gives the rename dialog two labelled name boxes and a default Ok button in a 4200 by 1545 twips
 * window.
 */
#include "queue/widgets/frmFileListRename.h"

namespace kestrune {

namespace {
// Each label's top is 15 twips below its box's top, and the boxes and Ok all end at 4080 across.
const ControlRow kControls[] = {
    {ControlKind::Label, "Label1", {120, 165, 1020, 285}, nullptr, "Old Name:"},
    {ControlKind::TextBox, "tbOldName", {1200, 150, 2880, 315}},
    {ControlKind::Label, "Label2", {120, 585, 1020, 285}, nullptr, "New Name:"},
    {ControlKind::TextBox, "tbNewName", {1200, 570, 2880, 315}},
    {ControlKind::Button, "cmdOk", {2880, 1050, 1200, 375}, nullptr, "&Ok", nullptr, Default},
};
} // namespace

const WindowLayout& frmFileListRename::layout() {
    static const WindowLayout layout{"frmFileListRename", {4200, 1545}, kControls};
    return layout;
}

} // namespace kestrune
