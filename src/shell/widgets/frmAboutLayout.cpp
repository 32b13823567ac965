/*
 * Lists the About window's controls in twips and returns them as one static WindowLayout, from
 * which frmAbout takes both its size and its controls. The four labels inside Frame1 give
 * positions relative to the frame. The window looks up the entries without captions by name, so a
 * renamed entry here must also be renamed there.
 */
#include "shell/widgets/frmAbout.h"

namespace kestrune {

namespace {
// The icon, product and version captions and both addresses are filled in by the window.
const ControlRow kControls[] = {
    {ControlKind::Label, "imgIcon", {240, 240, 720, 720}},
    {ControlKind::Label, "lblProduct", {1080, 240, 4200, 720}, nullptr, "KESTRUNE\u00A9"},
    {ControlKind::Label, "lblTitle", {240, 1080, 7620, 600}, nullptr, "for AutoCAD", nullptr, Centred},
    {ControlKind::Label, "lblVersion", {5400, 240, 2460, 285}, nullptr, nullptr, nullptr, RightAligned},
    {ControlKind::Label,
     "lblCompatible",
     {240, 1800, 7620, 285},
     nullptr,
     "AutoCAD\u00AE 14 / 2000(i) / 2002 & LT Compatible",
     nullptr,
     Centred},
    {ControlKind::Frame, "Frame1", {240, 2280, 7620, 2160}},
    {ControlKind::Label, "lblSupport", {240, 240, 7140, 285}, "Frame1", "Support, Sales & Updates"},
    {ControlKind::Label, "lblWebPage", {240, 600, 7140, 315}, "Frame1"},
    {ControlKind::Label, "lblMailSupport", {240, 1200, 7140, 285}, "Frame1", "E-Mail Support"},
    {ControlKind::Label, "lblEMail", {240, 1560, 7140, 315}, "Frame1"},
    {ControlKind::Label,
     "lblTrademark",
     {240, 4680, 7620, 285},
     nullptr,
     "AutoCAD\u00AE is a registered trademark of AutoDesk Inc.",
     nullptr,
     Centred},
    {ControlKind::Button, "cmdOK", {3240, 5280, 1620, 420}, nullptr, "&Close", nullptr, Default},
};
} // namespace

const WindowLayout& frmAbout::layout() {
    // Built on the first call and kept for the rest of the program, so the constructor can read
    // the size and the controls from the same reference.
    static const WindowLayout layout{"frmAbout", {8100, 6150}, kControls};
    return layout;
}

} // namespace kestrune
