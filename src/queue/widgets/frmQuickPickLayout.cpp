#include "queue/widgets/frmQuickPick.h"

namespace kestrune {

namespace {
// Below the button stays a strip of the window's own area: a click there re-reads the folder.
const ControlRow kControls[] = {
    {ControlKind::ListBox, "File1", {60, 60, 2880, 3720}},
    {ControlKind::Button, "cmdRefresh", {60, 3840, 2880, 375}, nullptr, "Refresh"},
};
} // namespace

const WindowLayout& frmQuickPick::layout() {
    static const WindowLayout layout{"frmQuickPick", {3000, 4500}, kControls};
    return layout;
}

} // namespace kestrune
