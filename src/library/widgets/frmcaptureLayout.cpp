/*
 * Describes the capture window as a table of controls: a captioned input box and a captioned
 * script box side by side, and four buttons to get text from the clipboard, capture the commands,
 * hand the script over and exit, and clear. layout() joins that table with the window's name and
 * size into one WindowLayout, built on the first call and shared by every later caller.
 */
#include "library/widgets/frmcapture.h"

namespace kestrune {

namespace {
const ControlRow kControls[] = {
    {ControlKind::Label, "Label1", {120, 60, 4800, 255}, nullptr, "Text from AutoCAD \"Text Window\""},
    {ControlKind::MultiLine, "Text1", {120, 360, 4800, 4935}},
    {ControlKind::Label, "Label2", {5280, 60, 4800, 255}, nullptr, "Captured Script Commands"},
    {ControlKind::MultiLine, "Text2", {5280, 360, 4800, 4935}},
    {ControlKind::Button,
     "cmdPastefromClip",
     {120, 5415, 4800, 375},
     nullptr,
     "&Get AutoCAD \"Text Window\" commands from Clipboard",
     nullptr,
     FitCaption},
    {ControlKind::Button, "cmdParseScr", {120, 5850, 4800, 375}, nullptr, "Capture &AutoCAD Commands --->"},
    {ControlKind::Button,
     "cmdCopyToKestrune",
     {5280, 5415, 3480, 375},
     nullptr,
     "Paste in &Kestrune && Exit"},
    {ControlKind::Button, "cmdClear", {8880, 5415, 1200, 375}, nullptr, "&Clear"},
};
} // namespace

const WindowLayout& frmcapture::layout() {
    static const WindowLayout layout{"frmcapture", {10200, 6345}, kControls};
    return layout;
}

} // namespace kestrune
