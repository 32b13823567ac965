/*
 * Declares the search-and-log window as a constant table of controls in twips, which FormBuilder
 * turns into widgets. layout() serves that table to both the constructor and the base class. The
 * names tbSearchFor and tbOutput must stay equal to the ones the constructor looks up.
 */
#include "wizards/widgets/frmLOGTextWiz.h"

namespace kestrune {

namespace {
// Window width, which the button rows right-align against: Create starts at 8400 − 240 − 2·1575 −
// 120 = 4890 and Cancel at 8400 − 240 − 1575 = 6585, leaving a 120-twip gap between them.
constexpr int kWidth = 8400;

const ControlRow kControls[] = {
    {ControlKind::Label,
     "Label1",
     {240, 180, 7920, 285},
     nullptr,
     "This Wizard creates scripts that search through TEXT entities only!"},
    {ControlKind::Label, "Label2", {240, 600, 1215, 285}, nullptr, "Search for:"},
    {ControlKind::TextBox, "tbSearchFor", {1560, 600, 3480, 285}},
    {ControlKind::Label, "Label3", {5160, 600, 1800, 285}, nullptr, "(CaSe SeNsItIvE)"},
    {ControlKind::Label, "Label4", {240, 1020, 1215, 285}, nullptr, "Report in:"},
    {ControlKind::TextBox, "tbOutput", {1560, 1020, 6600, 285}},
    {ControlKind::Label, "Label5", {240, 1500, 7920, 285}, nullptr, "Remember to use Wildcards such as:"},
    // The wildcard help is shown as written, never read as markup.
    {ControlKind::Label,
     "Label6",
     {480, 1800, 7680, 285},
     nullptr,
     "* (asterisk) - matches any character sequence",
     nullptr,
     PlainText},
    {ControlKind::Label,
     "Label7",
     {480, 2100, 7680, 285},
     nullptr,
     "? (question mark) - matches any single character",
     nullptr,
     PlainText},
    {ControlKind::Label,
     "Label8",
     {480, 2400, 7680, 285},
     nullptr,
     "~ (tilde) - if this is the first character, it matches anything except the matchstring",
     nullptr,
     PlainText},
    {ControlKind::Label,
     "Label9",
     {480, 2700, 7680, 285},
     nullptr,
     "@ (at) - matches any single alphabetic character",
     nullptr,
     PlainText},
    {ControlKind::Label,
     "Label10",
     {480, 3000, 7680, 285},
     nullptr,
     "# (pound) - matches any single numeric digit",
     nullptr,
     PlainText},
    WizardWindow::createButtonRow(kWidth, 3480, "&Create"),
    WizardWindow::cancelButtonRow(kWidth, 3480),
};
} // namespace

const WindowLayout& frmLOGTextWiz::layout() {
    // Function-local static, built on the first call and returned to every caller after that; the
    // height of 4140 leaves a margin below the buttons, which end at 3480 + 375 = 3855.
    static const WindowLayout layout{"frmLOGTextWiz", {kWidth, 4140}, kControls};
    return layout;
}

} // namespace kestrune
