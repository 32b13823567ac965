/*
 * Gives the wide browser its drive box, its tree and its default Ok button, in a 7935 by 6015
 * twips window.
 */
#include "queue/widgets/frmDirWideBrowser.h"

namespace kestrune {

namespace {
const ControlRow kControls[] = {
    {ControlKind::ComboBox, "Drive1", {120, 120, 7695, 315}},
    {ControlKind::TreeView, "Dir1", {120, 540, 7695, 4815}},
    {ControlKind::Button, "cmdClose", {6240, 5490, 1575, 405}, nullptr, "&Ok", nullptr, Default},
};
} // namespace

const WindowLayout& frmDirWideBrowser::layout() {
    // The Ok button ends at 7815, the same right edge as the box and tree (120 plus 7695).
    static const WindowLayout layout{"frmDirWideBrowser", {7935, 6015}, kControls};
    return layout;
}

} // namespace kestrune
