/*
 * Gives the queue list and its six middle-column buttons one fixed place table, handed out as a
 * single layout with the main window's design width and height. Each row of kControls names a
 * control's kind, object name, rectangle, caption and tool tip.
 */
#include "shell/MainWindowLayout.h"
#include "queue/widgets/QueuePanel.h"

namespace kestrune {

namespace {
// The object names are the keys the built controls are known by; renaming a row changes what a
// lookup by name finds.
const ControlRow kControls[] = {
    {ControlKind::ListView, "List1", {4080, 3600, 6135, 4200}, nullptr, nullptr, nullptr, FixedFace},
    {ControlKind::Button,
     "cmdAddAll",
     {2880, 3660, 735, 315},
     nullptr,
     "Add All",
     "Add all files currently shown in the file selector to queue"},
    {ControlKind::Button,
     "cmdAddAllSub",
     {3600, 3660, 345, 315},
     nullptr,
     "+",
     "Add all files from sub-directories matching the filter to queue"},
    {ControlKind::Button,
     "cmdAddDwg",
     {2880, 4020, 1065, 315},
     nullptr,
     "Add -->",
     "Add selected files to queue"},
    {ControlKind::Button,
     "cmdRemoveDwg",
     {2880, 4380, 1065, 315},
     nullptr,
     "<-- Remove",
     "Remove selected files from queue"},
    {ControlKind::Button,
     "cmdRemoveAllDwg",
     {2880, 4740, 1065, 315},
     nullptr,
     "Clear All",
     "Remove all files from queue"},
    {ControlKind::Button,
     "cmdFileList",
     {2880, 5280, 1065, 315},
     nullptr,
     "File&Lists",
     "Manage your \"File Lists\""},
};
} // namespace

// The function-local static is built on the first call, and every later call returns that same
// object.
const WindowLayout& QueuePanel::layout() {
    // The queue and its buttons sit on the main window's client area.
    static const WindowLayout layout{
        "QueuePanel", {mainlayout::kDesignWidth, mainlayout::kDesignHeight}, kControls};
    return layout;
}

} // namespace kestrune
