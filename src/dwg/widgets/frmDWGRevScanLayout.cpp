/*
 * Describes the version-scan window as a table of controls in twips, and layout() hands that table
 * out. Each control is placed relative to its parent frame, or to the client area when it has
 * none. The rows run in the order they are made, which is also the Tab order. First comes the
 * source-directory frame with its drive combo and folder list, then the frame of nine release
 * check boxes, the start button, the results frame with its list, and last the copy button with
 * its append box.
 */
#include "dwg/widgets/frmDWGRevScan.h"

namespace kestrune {

namespace {
// The version boxes follow the order of dwgScanChoices(): the four described releases, then
// the newer formats, three to a row.
const ControlRow kControls[] = {
    {ControlKind::Frame,
     "Frame1",
     {120, 120, 7110, 3015},
     nullptr,
     "Source Directory (Scan will include all SUB-Directories)"},
    {ControlKind::ComboBox, "Drive1", {120, 300, 3255, 315}, "Frame1"},
    {ControlKind::ListBox, "Dir1", {120, 720, 6870, 2175}, "Frame1"},
    {ControlKind::Frame, "Frame2", {120, 3255, 7110, 1515}, nullptr, "Scan for DWG Files of Type:"},
    {ControlKind::CheckBox, "chkR12", {120, 300, 2175, 300}, "Frame2", "R12/LT2"},
    {ControlKind::CheckBox, "chkR13", {2400, 300, 2175, 300}, "Frame2", "R13/LT95"},
    {ControlKind::CheckBox, "chkR14", {4680, 300, 2310, 300}, "Frame2", "R14/LT97/LT98"},
    {ControlKind::CheckBox, "chkR2000", {120, 690, 2175, 300}, "Frame2", "R2000(i)/2002"},
    {ControlKind::CheckBox, "chkR2004", {2400, 690, 2175, 300}, "Frame2", "2004/2005/2006"},
    {ControlKind::CheckBox, "chkR2007", {4680, 690, 2310, 300}, "Frame2", "2007/2008/2009"},
    {ControlKind::CheckBox, "chkR2010", {120, 1080, 2175, 300}, "Frame2", "2010/2011/2012"},
    {ControlKind::CheckBox, "chkR2013", {2400, 1080, 2175, 300}, "Frame2", "2013-2017"},
    {ControlKind::CheckBox, "chkR2018", {4680, 1080, 2310, 300}, "Frame2", "2018 and later"},
    {ControlKind::Button, "cmdStartScan", {120, 4890, 2175, 435}, nullptr, "&Start Scan", nullptr, Default},
    {ControlKind::Frame, "Frame3", {120, 5445, 7110, 2655}, nullptr, "Matching files"},
    {ControlKind::ListBox, "List1", {120, 300, 6870, 2235}, "Frame3"},
    {ControlKind::Button, "cmdCopyToQueue", {120, 8220, 2655, 375}, nullptr, "&Copy list to Queue"},
    {ControlKind::CheckBox, "chkAppendtoQueue", {2955, 8250, 3135, 315}, nullptr, "Append to Existing List"},
};
} // namespace

// The table is wrapped once, on the first call, in a function-local static, so every caller gets
// the same object; the client area it describes is 7350 by 8760 twips.
const WindowLayout& frmDWGRevScan::layout() {
    static const WindowLayout layout{"frmDWGRevScan", {7350, 8760}, kControls};
    return layout;
}

} // namespace kestrune
