/*
 * Holds the reset dialog's design: a word-wrapped explanation above three buttons, with Reset
 * carrying the Default flag so that Enter runs the reset.
 */
#include "script/widgets/frmResetAcadSysVars.h"

namespace kestrune {

namespace {
const ControlRow kControls[] = {
    {ControlKind::Label,
     "Label1",
     {120, 120, 5520, 1815},
     nullptr,
     "Sometimes AutoCADs system variables may not get properly reset due to various reasons.  Pressing "
     "\"RESET\" below will run the RESET.SCR script in your Kestrune directory, by launching AutoCAD, "
     "running "
     "the script, then shutting AutoCAD down with the corrected settings.   You can edit/view the script by "
     "pressing the \"EDIT\" button.",
     nullptr,
     WordWrap},
    {ControlKind::Button, "cmdEdit", {120, 2100, 1215, 375}, nullptr, "&Edit"},
    {ControlKind::Button, "cmdReset", {2280, 2100, 1575, 375}, nullptr, "&Reset", nullptr, Default},
    {ControlKind::Button, "cmdCancel", {4425, 2100, 1215, 375}, nullptr, "&Cancel"},
};
} // namespace

const WindowLayout& frmResetAcadSysVars::layout() {
    // Built on the first call and kept; cmdEdit, cmdReset and cmdCancel must keep these names,
    // since the constructor looks them up by name.
    static const WindowLayout layout{"frmResetAcadSysVars", {5760, 2700}, kControls};
    return layout;
}

} // namespace kestrune
