#include "app/MainWindowLayout.h"
#include "app/widgets/frmMain.h"

namespace kestrune {

namespace {
// The main window's own controls on its client area. The panels bring their own tables and
// are made between these rows (see frmMain::buildClient): the strip first, then the panels'
// pages and the queue, then the middle column and the bottom row.
const ControlSpec kControls[] = {
    {ControlKind::TabStrip, "SSTab1", {2880, 120, 8955, 3435}},
    {ControlKind::TabPage, "tabUserScript", {0, 0, 8955, 3135}, "SSTab1", "User Script"},

    {ControlKind::Button, "cmdDWGPreviewShow", {2880, 7100, 1065, 315}, nullptr, "&Preview"},
    {ControlKind::Label, "Label3", {3000, 7860, 765, 255}, nullptr, "Totals", nullptr, Centred},
    {ControlKind::Button, "cmdResetCounter", {2880, 8100, 1065, 314}, nullptr, "0", "Click to Reset"},

    {ControlKind::Button,
     "Command1_Compile",
     {4440, 7920, 1935, 495},
     nullptr,
     "&Create Batch Script",
     "Create the \"kestrune.scr\" file only"},
    {ControlKind::Button,
     "cmdCreateAndRun",
     {6360, 7920, 2655, 495},
     nullptr,
     "Create && &RUN Batch Script",
     "Create the \"kestrune.scr\" file then pass it to a new session of AutoCAD"},
    {ControlKind::Button, "cmdQueueQuickPick", {9120, 7920, 1095, 315}, nullptr, "Quic&kPick"},
};
} // namespace

const WindowLayout& frmMain::layout() {
    static const WindowLayout layout{
        "frmMain", {mainlayout::kDesignWidth, mainlayout::kDesignHeight}, kControls};
    return layout;
}

std::span<const ControlSpec> frmMain::layoutRow(MainRow row) {
    const std::span<const ControlSpec> all = layout().controls;
    switch (row) {
    case MainRow::Strip:
        return all.subspan(0, 2);
    case MainRow::MiddleColumn:
        return all.subspan(2, 3);
    case MainRow::BottomRow:
        break;
    }
    return all.subspan(5);
}

} // namespace kestrune
