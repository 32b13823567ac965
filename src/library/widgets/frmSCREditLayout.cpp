/*
 * Control table of the advanced script editor as left, top, width and height; rows naming Frame3
 * or Frame1 sit within that frame, which comes first. The text box ends at 120 + 9360 = 9480
 * across, inside the 9600 width.
 */
#include "library/widgets/frmSCREdit.h"

namespace kestrune {

namespace {
const ControlRow kControls[] = {
    {ControlKind::MultiLine, "txtSCREdit", {120, 120, 9360, 5700}},
    {ControlKind::Frame, "Frame3", {120, 5940, 1800, 1095}, nullptr, "Click to Insert Code"},
    {ControlKind::Button, "cmdLoadLisp", {120, 420, 1560, 375}, "Frame3", "&Load Lisp"},
    {ControlKind::Frame, "Frame1", {2040, 5940, 4320, 1095}, nullptr, "Click to Insert TAGS"},
    {ControlKind::ComboBox, "Combo1", {120, 420, 2280, 315}, "Frame1"},
    {ControlKind::Button, "cmdSETUPVARS", {2520, 390, 1680, 375}, "Frame1", "Configure &Tags"},
    {ControlKind::Button, "cmdSCRCancel", {6600, 6360, 1335, 375}, nullptr, "&Cancel"},
    {ControlKind::Button, "cmdSCROk", {8040, 6360, 1335, 375}, nullptr, "&Ok"},
};
} // namespace

const WindowLayout& frmSCREdit::layout() {
    static const WindowLayout layout{"frmSCREdit", {9600, 7200}, kControls};
    return layout;
}

} // namespace kestrune
