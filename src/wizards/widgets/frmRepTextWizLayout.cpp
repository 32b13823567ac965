/*
 * Declares the search-and-replace window's controls in twips; the text box and check box names
 * must match the constructor's lookups.
 */
#include "wizards/widgets/frmRepTextWiz.h"

namespace kestrune {

namespace {
// Create starts at 5400 − 240 − 3150 − 120 = 1890 and Cancel at 5400 − 240 − 1575 = 3585.
constexpr int kWidth = 5400;

const ControlRow kControls[] = {
    {ControlKind::Label, "Label1", {240, 240, 1335, 285}, nullptr, "Search for:"},
    {ControlKind::TextBox, "tbSearchFor", {1680, 240, 3480, 285}},
    {ControlKind::Label, "Label2", {240, 660, 1335, 285}, nullptr, "Replace with:"},
    {ControlKind::TextBox, "tbReplaceText", {1680, 660, 3480, 285}},
    {ControlKind::CheckBox, "chkRegText", {240, 1140, 4920, 285}, nullptr, "Process regular TEXT Entities"},
    {ControlKind::CheckBox, "chkDims", {240, 1500, 4920, 285}, nullptr, "Process DIMENSION"},
    {ControlKind::CheckBox, "chkBlocks", {240, 1860, 4920, 285}, nullptr, "Process BLOCKS"},
    WizardWindow::createButtonRow(kWidth, 2340, "&Create"),
    WizardWindow::cancelButtonRow(kWidth, 2340),
};
} // namespace

const WindowLayout& frmRepTextWiz::layout() {
    static const WindowLayout layout{"frmRepTextWiz", {kWidth, 2940}, kControls};
    return layout;
}

} // namespace kestrune
