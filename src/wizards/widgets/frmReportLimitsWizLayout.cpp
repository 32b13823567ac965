/*
 * Declares the report-limits window's single label, text box and button row, in twips.
 */
#include "wizards/widgets/frmReportLimitsWiz.h"

namespace kestrune {

namespace {
// The buttons land at 1890 and 3585, the same places as in the replace-text window, because both
// windows are 5400 wide.
constexpr int kWidth = 5400;

const ControlRow kControls[] = {
    {ControlKind::Label, "Label1", {240, 240, 1215, 285}, nullptr, "Report in:"},
    {ControlKind::TextBox, "tbOutput", {1560, 240, 3600, 285}},
    WizardWindow::createButtonRow(kWidth, 780, "&Create"),
    WizardWindow::cancelButtonRow(kWidth, 780),
};
} // namespace

const WindowLayout& frmReportLimitsWiz::layout() {
    static const WindowLayout layout{"frmReportLimitsWiz", {kWidth, 1500}, kControls};
    return layout;
}

} // namespace kestrune
