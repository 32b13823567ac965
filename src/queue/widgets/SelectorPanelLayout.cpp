/*
 * Describes the drawing file selector's controls as one static table, which
 * SelectorPanel::layout() wraps in a WindowLayout. Each row gives a control kind, object name,
 * rectangle, parent name, caption and tooltip. Every control after the first names "Frame2" as its
 * parent, so they all sit inside the "Drawing File Selector" frame.
 */
#include "shell/MainWindowLayout.h"
#include "queue/widgets/SelectorPanel.h"

namespace kestrune {

namespace {
// Read as left, top, width and height in twips, the rectangles of a row do not overlap:
// cmdDirWideBrowser runs from 120 to 495 across, clear of Command18 at 540. Rows with no caption
// pass nullptr, and tbDWGFilter's caption slot holds "*.*".
const ControlRow kControls[] = {
    {ControlKind::Frame,
     "Frame2",
     {60, 60, 2715, 8355},
     nullptr,
     "Drawing File Selector",
     "Click frame to refresh file list"},
    {ControlKind::Button,
     "cmdDirWideBrowser",
     {120, 240, 375, 315},
     "Frame2",
     "&W",
     "\"Wide\" Directory Selector"},
    {ControlKind::Button,
     "Command18",
     {540, 240, 1395, 315},
     "Frame2",
     "&Favourites",
     "Manage your \"Favourite\" directories"},
    {ControlKind::Button,
     "Command19",
     {2010, 240, 555, 315},
     "Frame2",
     "&Add",
     "Add the currently shown directory to your \"Favourites\""},
    {ControlKind::ComboBox, "Drive1", {120, 600, 2475, 315}, "Frame2", nullptr, "Select drive"},
    {ControlKind::TreeView,
     "Dir1",
     {120, 900, 2475, 2115},
     "Frame2",
     nullptr,
     "Manually Select directory or DRAG and DROP Directory from Windows EXPLORER"},
    {ControlKind::Button,
     "cmdFilterFormShow",
     {120, 3090, 795, 315},
     "Frame2",
     "Filter",
     "Store your filters"},
    {ControlKind::TextBox,
     "tbDWGFilter",
     {1080, 3105, 1395, 285},
     "Frame2",
     "*.*",
     "Enter wildcards such as ? and *"},
    {ControlKind::ListView,
     "File1",
     {120, 3480, 2475, 4185},
     "Frame2",
     nullptr,
     "Select files using Drag, SHIFT and CTRL"},
    {ControlKind::Button,
     "cmdQuickPick",
     {180, 7920, 1035, 315},
     "Frame2",
     "&QuickPick",
     "Open \"QuickPick\" Box for Files Listed Above"},
    {ControlKind::Button,
     "Command4_explorer",
     {1755, 7920, 840, 315},
     "Frame2",
     "E&xplore",
     "Launch Explorer in the directory selected above."},
};
} // namespace

// Built on the first call and returned by reference for the rest of the run. Its size is the main
// window's design size, not the frame's.
const WindowLayout& SelectorPanel::layout() {
    // The selector frame sits on the main window's client area.
    static const WindowLayout layout{
        "SelectorPanel", {mainlayout::kDesignWidth, mainlayout::kDesignHeight}, kControls};
    return layout;
}

} // namespace kestrune
