/*
 * The control table and window size of the File Lists window, kept in a function-local static that
 * layout() builds on its first call and returns by reference afterwards.
 */
#include "queue/widgets/frmFileLists.h"

namespace kestrune {

namespace {
// Controls naming "Frame2" or "Frame1" as their parent sit inside that frame, while cmdExit has no
// parent and sits on the window itself. Only cmdSaveNew carries the Default flag, and only Frame2
// has a second text and FitCaption.
const ControlRow kControls[] = {
    {ControlKind::Frame,
     "Frame2",
     {120, 60, 5160, 3975},
     nullptr,
     "Load Existing Drawing File List by Double-Clicking",
     "Double-click the frame to refresh the file list",
     FitCaption},
    {ControlKind::CheckBox,
     "chkClearList",
     {120, 270, 4800, 285},
     "Frame2",
     "&Append to Existing Files in Queue"},
    {ControlKind::ListBox, "File1", {120, 600, 3255, 2895}, "Frame2"},
    {ControlKind::Button, "cmdView", {3495, 600, 1545, 375}, "Frame2", "&View"},
    {ControlKind::Button, "cmdRename", {3495, 1080, 1545, 375}, "Frame2", "&Rename"},
    {ControlKind::Button, "cmdDelete", {3495, 1560, 1545, 375}, "Frame2", "&Delete"},
    {ControlKind::CheckBox, "chkShowTXT", {120, 3570, 3255, 285}, "Frame2", "Show TXT Files"},
    {ControlKind::Frame, "Frame1", {120, 4140, 5160, 855}, nullptr, "New File List Name"},
    {ControlKind::TextBox, "txtbxListName", {120, 330, 3255, 315}, "Frame1"},
    {ControlKind::Button, "cmdSaveNew", {3495, 300, 1545, 375}, "Frame1", "&Save New", nullptr, Default},
    {ControlKind::Button, "cmdExit", {3615, 5115, 1665, 375}, nullptr, "&Close"},
};
} // namespace

// The static is built once, so every call returns the same object and callers may keep the
// reference for the run.
const WindowLayout& frmFileLists::layout() {
    static const WindowLayout layout{"frmFileLists", {5400, 5610}, kControls};
    return layout;
}

} // namespace kestrune
