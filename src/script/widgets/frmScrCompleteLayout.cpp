/*
 * Holds the completion message's design: explaining labels around lblOutputPathAndFile, an Options
 * and an OK button, and the show-again check box, built once on the first layout() call.
 */
#include "script/widgets/frmScrComplete.h"

namespace kestrune {

namespace {
// Label3's caption is also what designFirstParagraph() reads back, so changing it changes that
// text too. lblOutputPathAndFile has no caption because setOutputPath() fills it; it and Label3
// are PlainText, so a path or paragraph set later is shown as written. Command2, Options, carries
// the Default flag, Command1 is OK, and Check1 is the show-again box; the constructor finds them
// by these names.
const ControlRow kControls[] = {
    {ControlKind::Label,
     "Label1",
     {240, 180, 6120, 255},
     nullptr,
     "Kestrune Batch Script has been sucessfully created in:",
     nullptr,
     WordWrap},
    {ControlKind::Label,
     "lblOutputPathAndFile",
     {480, 480, 5880, 495},
     nullptr,
     nullptr,
     nullptr,
     WordWrap | PlainText | Bold},
    {ControlKind::Label,
     "Label4",
     {240, 1080, 6120, 255},
     nullptr,
     "To run your Batch Script, either:",
     nullptr,
     WordWrap},
    {ControlKind::Label,
     "Label3",
     {480, 1380, 5880, 975},
     nullptr,
     "1) Alt-Tab into AutoCAD and click on the Kestrune toolbar button to run your Batch Script.  If this "
     "Toolbar doesn't exist in your AutoCAD session, please read the Kestrune instructions on how to load "
     "the "
     "\"kestrune.mnu\" file using the MENULOAD command.",
     nullptr,
     WordWrap | PlainText},
    {ControlKind::Label, "Label5", {240, 2400, 6120, 255}, nullptr, "OR", nullptr, Centred},
    {ControlKind::Label,
     "Label6",
     {480, 2700, 5880, 735},
     nullptr,
     "2) Use the \"Create and RUN Batch\" button instead.  AutoCAD will boot and the script will be run "
     "automatically.  This will save you from having to configure a toolbar button.",
     nullptr,
     WordWrap},
    {ControlKind::Label,
     "Label2",
     {240, 3540, 6120, 735},
     nullptr,
     "Also, until you are sure as to your settings are 100%,  you may want to change or confirm some of "
     "Kestrunes Options... Please see the menu View-->Options in Kestrune.  Or click the button below...",
     nullptr,
     WordWrap},
    {ControlKind::Button, "Command2", {2520, 4380, 1455, 375}, nullptr, "O&ptions", nullptr, Default},
    {ControlKind::CheckBox,
     "Check1",
     {240, 4980, 6120, 315},
     nullptr,
     "Show this box everytime a Kestrune script is created"},
    {ControlKind::Button, "Command1", {5040, 4380, 1335, 375}, nullptr, "&OK"},
};
} // namespace

const WindowLayout& frmScrComplete::layout() {
    // Built on the first call and kept for every later window.
    static const WindowLayout layout{"frmScrComplete", {6600, 5460}, kControls};
    return layout;
}

} // namespace kestrune
