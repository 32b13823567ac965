/*
 * Fixed control table for the Lisp file picker, in twips. The names Drive1, Dir1, File1, cmdCancel
 * and cmdOk must match the constructor's lookups, and cmdOk is the default button.
 */
#include "wizards/widgets/frmLispSelector.h"

namespace kestrune {

namespace {
const ControlRow kControls[] = {
    {ControlKind::ComboBox, "Drive1", {120, 120, 2880, 315}},
    {ControlKind::ListBox, "Dir1", {120, 540, 2880, 3120}},
    {ControlKind::ListBox, "File1", {3240, 120, 3000, 3540}},
    {ControlKind::Button, "cmdCancel", {3240, 3780, 1380, 375}, nullptr, "&Cancel"},
    {ControlKind::Button, "cmdOk", {4860, 3780, 1380, 375}, nullptr, "&Ok", nullptr, Default},
};
} // namespace

const WindowLayout& frmLispSelector::layout() {
    // One shared layout whose 6360 × 4320 size the constructor also uses to fix the window.
    static const WindowLayout layout{"frmLispSelector", {6360, 4320}, kControls};
    return layout;
}

} // namespace kestrune
