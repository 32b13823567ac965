/*
 * Gives the Favourites dialog its list, its three buttons and its fixed size in twips, with Ok
 * marked as the default button.
 */
#include "queue/widgets/frmDirSelector.h"

namespace kestrune {

namespace {
// Read as left, top, width and height, the buttons end at 1935, 4095 and 5775, each clear of the
// next.
const ControlRow kControls[] = {
    {ControlKind::ListBox, "DirectoryList", {120, 120, 5655, 2790}},
    {ControlKind::Button, "Command2", {120, 3030, 1815, 405}, nullptr, "&Remove Selected"},
    {ControlKind::Button, "Command1", {2520, 3030, 1575, 405}, nullptr, "&Ok", nullptr, Default},
    {ControlKind::Button, "Command3", {4200, 3030, 1575, 405}, nullptr, "&Cancel"},
};
} // namespace

const WindowLayout& frmDirSelector::layout() {
    static const WindowLayout layout{"frmDirSelector", {5895, 3555}, kControls};
    return layout;
}

} // namespace kestrune
