/*
 * Lays out the error report as one frame holding a wrapped explanation, the path list and three
 * buttons, in a fixed 7800 by 5070 twips window.
 */
#include "queue/widgets/frmFileErrorReport.h"

namespace kestrune {

namespace {
// Every row after the frame names Frame1 as its parent. The list at 855 sits below the label,
// which ends at 795 (300 plus 495). The frame's caption is flagged FitCaption, the label WordWrap,
// and the remove button is the default.
const ControlRow kControls[] = {
    {ControlKind::Frame,
     "Frame1",
     {120, 60, 7560, 4890},
     nullptr,
     "The Following files either no longer exist, are \"in-use\" (locked) by another user, or are marked "
     "\"read-only\".",
     nullptr,
     FitCaption},
    {ControlKind::Label,
     "Label1",
     {120, 300, 7320, 495},
     "Frame1",
     "Your script was still created, but you might want to consider removing these files from the queue, and "
     "re-create your batch script.",
     nullptr,
     WordWrap},
    {ControlKind::ListView, "lstFileErrors", {120, 855, 7320, 3300}, "Frame1"},
    {ControlKind::Button,
     "cmdRemoveFilesfromQueue",
     {120, 4320, 3000, 405},
     "Frame1",
     "&Remove these Files from Queue",
     nullptr,
     Default},
    {ControlKind::Button, "cmdCopytoClip", {3240, 4320, 2160, 405}, "Frame1", "Copy &List to Clipboard"},
    {ControlKind::Button, "cmdClose", {5520, 4320, 1920, 405}, "Frame1", "&Close/Ignore Warning"},
};
} // namespace

const WindowLayout& frmFileErrorReport::layout() {
    static const WindowLayout layout{"frmFileErrorReport", {7800, 5070}, kControls};
    return layout;
}

} // namespace kestrune
