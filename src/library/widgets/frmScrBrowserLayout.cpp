/*
 * Control table of the script browser as left, top, width and height; every control but the frame
 * sits within Frame1. The viewer spans 3255 to 3255 + 5865 = 9120 across, and the path list starts
 * at 4650, just below the viewer's bottom at 300 + 4275 = 4575.
 */
#include "library/widgets/frmScrBrowser.h"

namespace kestrune {

namespace {
const ControlRow kControls[] = {
    {ControlKind::Frame,
     "Frame1",
     {120, 60, 9240, 6420},
     nullptr,
     "Script File Selector",
     "Click frame to refresh the file list"},
    {ControlKind::ComboBox, "DriveScrBrowse", {120, 300, 3015, 315}, "Frame1", nullptr, "Select drive"},
    {ControlKind::ListBox,
     "DirScrBrowse",
     {120, 660, 3015, 2535},
     "Frame1",
     nullptr,
     "Double-click a directory to open it"},
    {ControlKind::ListBox,
     "FSelScrBrowse",
     {120, 3270, 3015, 2535},
     "Frame1",
     nullptr,
     "Click a script to view it"},
    {ControlKind::MultiLine, "tbScriptBrowse", {3255, 300, 5865, 4275}, "Frame1"},
    {ControlKind::Button,
     "cmdGetSubScripts",
     {120, 5910, 495, 375},
     "Frame1",
     "+",
     "List every script in this directory and all directories below it"},
    {ControlKind::ListBox,
     "lstSCRPath",
     {3255, 4650, 5865, 1155},
     "Frame1",
     nullptr,
     "Click a script to view it"},
    {ControlKind::Button,
     "cmdCopyToKestrune",
     {5400, 5910, 3720, 375},
     "Frame1",
     "&Copy Script to Kestrune && Close"},
};
} // namespace

const WindowLayout& frmScrBrowser::layout() {
    // Frame1 ends at 120 + 9240 = 9360 across and 60 + 6420 = 6480 down, inside the 9480 by 6600
    // window.
    static const WindowLayout layout{"frmScrBrowser", {9480, 6600}, kControls};
    return layout;
}

} // namespace kestrune
