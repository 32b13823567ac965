/*
 * Gives the File Filter dialog its list, pattern box and two buttons, and its fixed size in twips.
 */
#include "queue/widgets/frmDWGFilter.h"

namespace kestrune {

namespace {
const ControlRow kControls[] = {
    {ControlKind::ListBox, "List1", {120, 120, 2775, 2400}},
    {ControlKind::TextBox, "tbDWGFilter", {120, 2640, 2775, 285}},
    {ControlKind::Button, "cmdRemove", {120, 3060, 1335, 405}, nullptr, "&Remove"},
    {ControlKind::Button, "cmdAdd", {1560, 3060, 1335, 405}, nullptr, "&Add"},
};
} // namespace

const WindowLayout& frmDWGFilter::layout() {
    // The 3015-wide window leaves 120 twips to the right of the 2775-wide list placed at 120.
    static const WindowLayout layout{"frmDWGFilter", {3015, 3585}, kControls};
    return layout;
}

} // namespace kestrune
