/*
 * Describes the tip window as rows of control kind, name, place in twips and caption; frmTips
 * builds its controls from these rows by name.
 */
#include "shell/widgets/frmTips.h"

namespace kestrune {

namespace {
const ControlRow kControls[] = {
    {ControlKind::MultiLine, "Text1", {240, 240, 6375, 3015}, nullptr, nullptr, nullptr, ReadOnly},
    {ControlKind::Button, "cmdPreviousTip", {2640, 3480, 615, 375}, nullptr, "<<"},
    {ControlKind::Button, "cmdNextTip", {3720, 3480, 615, 375}, nullptr, ">>"},
    {ControlKind::Label, "lblTipNum", {5160, 3360, 1575, 255}},
    {ControlKind::CheckBox, "Check1", {1560, 4080, 3735, 255}, nullptr, "Show Tip of the Day at Startup"},
    {ControlKind::Button, "cmdClose", {5640, 3960, 975, 375}, nullptr, "&Close", nullptr, Default},
};
} // namespace

const WindowLayout& frmTips::layout() {
    // Built on the first call and kept; its 6840 by 4515 twips become the window's fixed size.
    static const WindowLayout layout{"frmTips", {6840, 4515}, kControls};
    return layout;
}

} // namespace kestrune
