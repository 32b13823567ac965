/*
 * Describes the SAVEAS page as a static table of control rows: kind, name, rectangle, parent
 * frame, caption, tooltip and flags. FormBuilder turns the table into widgets, and
 * `SaveAsTab::build` looks them up by these names, so a renamed row must be renamed there too.
 * Rows that name "Frame4" carry positions that lie inside its 5760 by 1095 box and read as offsets
 * within the frame. The Browse button, for example, ends at 4800 + 795 = 5595.
 */
#include "script/widgets/SaveAsTab.h"

namespace kestrune {

namespace {
// The order of the rows is the order FormBuilder receives them.
const ControlRow kControls[] = {
    {ControlKind::Label,
     "lblOutFormat",
     {120, 180, 1620, 255},
     nullptr,
     "Output Format:",
     "Selects the output format to SAVEAS"},
    // A format the list does not offer may be typed; the compile writes it as typed.
    {ControlKind::ComboBox, "cmbOutFormat", {1800, 120, 2055, 315}, nullptr, nullptr, nullptr, Editable},
    {ControlKind::Frame, "Frame4", {120, 600, 5760, 1095}, nullptr, "Output to:"},
    {ControlKind::Option,
     "optOriginalLocation",
     {120, 270, 1935, 255},
     "Frame4",
     "Original Location",
     "Keeps files in their original directory"},
    {ControlKind::Option,
     "optSpecFolder",
     {120, 630, 1860, 255},
     "Frame4",
     "Specific Folder",
     "SAVEAS files to this specific directory"},
    {ControlKind::TextBox, "tbSpecFolder", {2040, 600, 2655, 315}, "Frame4"},
    {ControlKind::Button, "cmdOUTBrowse", {4800, 585, 795, 345}, "Frame4", "Browse"},
    {ControlKind::CheckBox,
     "chkOverwriteExistingFiles",
     {120, 1800, 3000, 255},
     nullptr,
     "Overwrite existing files",
     "When Kestrune generates a Batch Script, it will look to see if the file already exists, and if it "
     "does, "
     "will automatically add the appropriate code to overwrite the file."},
    {ControlKind::Label, "lblPrefix", {120, 2220, 1980, 255}, nullptr, "Output Name Prefix:"},
    {ControlKind::TextBox, "tbPrefix", {2160, 2190, 1455, 315}, nullptr, nullptr, "Output file Prefix"},
    {ControlKind::Label, "lblSuffix", {3780, 2220, 615, 255}, nullptr, "Suffix:"},
    {ControlKind::TextBox, "tbSuffix", {4425, 2190, 1455, 315}, nullptr, nullptr, "Output file Suffix"},
    {ControlKind::Label, "lblExampleOutput", {120, 2640, 2460, 255}, nullptr, "Example Output Filename:"},
    {ControlKind::TextBox,
     "tbSAVEASExOutput",
     {2625, 2610, 3255, 315},
     nullptr,
     nullptr,
     "Example output file showing Prefix and Suffix",
     ReadOnly},
};
} // namespace

// Built once on the first call and returned by reference; the size matches the Settings page.
const WindowLayout& SaveAsTab::layout() {
    // A page of the main window's tab strip: the strip less its row of tabs.
    static const WindowLayout layout{"tabSaveAs", {8955, 3135}, kControls};
    return layout;
}

} // namespace kestrune
