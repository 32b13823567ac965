/*
 * Declares the page-setup window's controls in twips for FormBuilder; Text1 and Text2 must match
 * the constructor's lookups.
 */
#include "wizards/widgets/frmPageSetupInWiz.h"

namespace kestrune {

namespace {
// Create starts at 7200 − 240 − 3150 − 120 = 3690 and Cancel at 7200 − 240 − 1575 = 5385.
constexpr int kWidth = 7200;

// Label3 is 735 twips tall and word-wrapped so its two sentences fit across 6720 twips.
const ControlRow kControls[] = {
    {ControlKind::Label,
     "Label3",
     {240, 180, 6720, 735},
     nullptr,
     "Select the source file from which the PageSetup will be copied from, and enter the PageSetup name.  "
     "(Make sure that the source file DOES have the PageSetup name!!)",
     nullptr,
     WordWrap},
    {ControlKind::Label, "Label1", {240, 1080, 1455, 285}, nullptr, "Source Drawing:"},
    {ControlKind::TextBox, "Text1", {1800, 1080, 5160, 285}},
    {ControlKind::Label, "Label2", {240, 1500, 1455, 285}, nullptr, "PageSetup:"},
    {ControlKind::TextBox, "Text2", {1800, 1500, 3000, 285}},
    WizardWindow::createButtonRow(kWidth, 2040, "&Create Script"),
    WizardWindow::cancelButtonRow(kWidth, 2040),
};
} // namespace

const WindowLayout& frmPageSetupInWiz::layout() {
    static const WindowLayout layout{"frmPageSetupInWiz", {kWidth, 2700}, kControls};
    return layout;
}

} // namespace kestrune
