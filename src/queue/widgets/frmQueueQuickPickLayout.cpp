#include "queue/widgets/frmQueueQuickPick.h"

namespace kestrune {

namespace {
// lstPaths is never shown: position k holds the full entry behind position k of lstFileNames.
const ControlRow kControls[] = {
    {ControlKind::ListBox, "lstFileNames", {60, 60, 3480, 4380}},
    {ControlKind::ListBox, "lstPaths", {60, 60, 3480, 600}},
};
} // namespace

const WindowLayout& frmQueueQuickPick::layout() {
    static const WindowLayout layout{"frmQueueQuickPick", {3600, 4500}, kControls};
    return layout;
}

} // namespace kestrune
