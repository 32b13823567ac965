#include "dwg/widgets/frmDWGPreview.h"

namespace kestrune {

namespace {
// The picture fills the window from the top left corner; the resize rule gives it the
// window's size less the border and the caption.
const ControlRow kControls[] = {
    {ControlKind::Label, "DwgThumbnail1", {0, 0, 3375, 1815}, nullptr, nullptr, nullptr, PlainText},
};
} // namespace

const WindowLayout& frmDWGPreview::layout() {
    static const WindowLayout layout{"frmDWGPreview", {3525, 2190}, kControls};
    return layout;
}

} // namespace kestrune
