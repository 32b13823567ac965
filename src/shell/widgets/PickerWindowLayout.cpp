/*
 * Holds the control tables of the four pickers in twips and returns the matching WindowLayout,
 * which PickerWindow's constructor builds and then binds by name. Each table starts with Drive1
 * and Dir1, and the program pickers add File1 below Dir1. The button names differ for each kind
 * and must match the names the constructor asks for. The last button in each table is marked
 * Default, so Enter presses OK.
 */
#include "shell/widgets/PickerWindow.h"

namespace kestrune {

namespace {
// Only this table has no Explorer button, and its buttons are named cmdCancel and cmdOK.
const ControlRow kAutoCADExe[] = {
    {ControlKind::ComboBox, "Drive1", {120, 120, 3495, 315}},
    {ControlKind::ListBox, "Dir1", {120, 480, 3495, 2775}},
    {ControlKind::ListBox, "File1", {120, 3360, 3495, 2655}},
    {ControlKind::Button, "cmdCancel", {120, 6150, 1575, 375}, nullptr, "&Cancel"},
    {ControlKind::Button, "cmdOK", {2040, 6150, 1575, 375}, nullptr, "&Ok", nullptr, Default},
};
const ControlRow kTextEditor[] = {
    {ControlKind::ComboBox, "Drive1", {120, 120, 3375, 315}},
    {ControlKind::ListBox, "Dir1", {120, 480, 3375, 2775}},
    {ControlKind::ListBox, "File1", {120, 3360, 3375, 2655}},
    {ControlKind::Button, "TXTEDITORExplorer", {120, 6270, 1035, 375}, nullptr, "&Explorer"},
    {ControlKind::Button, "TXTEDITORCommandCancel", {1260, 6270, 1035, 375}, nullptr, "&Cancel"},
    {ControlKind::Button, "TXTEDITORCommandOk", {2400, 6270, 1095, 375}, nullptr, "&Ok", nullptr, Default},
};
// With no File1, Dir1 is taller and the buttons sit directly under it.
const ControlRow kScriptFolder[] = {
    {ControlKind::ComboBox, "Drive1", {120, 120, 3375, 315}},
    {ControlKind::ListBox, "Dir1", {120, 480, 3375, 2895}},
    {ControlKind::Button, "SCRSelectExplorer", {120, 3540, 1035, 375}, nullptr, "&Explorer"},
    {ControlKind::Button, "SCRSelectCommandCancel", {1260, 3540, 1035, 375}, nullptr, "&Cancel"},
    {ControlKind::Button, "SCRSelectCommandOk", {2400, 3540, 1095, 375}, nullptr, "&Ok", nullptr, Default},
};
// Same geometry as kScriptFolder, except that Cancel and Explorer change places and the names use
// the OUT prefix.
const ControlRow kSaveAsFolder[] = {
    {ControlKind::ComboBox, "Drive1", {120, 120, 3375, 315}},
    {ControlKind::ListBox, "Dir1", {120, 480, 3375, 2895}},
    {ControlKind::Button, "OUTSelectCommandCancel", {120, 3540, 1035, 375}, nullptr, "&Cancel"},
    {ControlKind::Button, "OUTSelectExplorer", {1260, 3540, 1035, 375}, nullptr, "&Explorer"},
    {ControlKind::Button, "OUTSelectCommandOk", {2400, 3540, 1095, 375}, nullptr, "&Ok", nullptr, Default},
};
} // namespace

// Function-local statics are built on the first call and last for the rest of the program, so the
// returned reference stays valid.
const WindowLayout& PickerWindow::layout(Kind kind) {
    static const WindowLayout autoCad{"frmAutoCADEXEBrowse", {3855, 6720}, kAutoCADExe};
    static const WindowLayout textEditor{"frmTXTEDITORDirSelect", {3735, 6870}, kTextEditor};
    static const WindowLayout scriptFolder{"frmSCRDirSelect", {3735, 4155}, kScriptFolder};
    static const WindowLayout saveAsFolder{"frmOUTDirSelect", {3735, 4155}, kSaveAsFolder};
    // ScriptFolder, and any value outside the enum, reaches the scriptFolder return after the
    // switch.
    switch (kind) {
    case Kind::AutoCADExe:
        return autoCad;
    case Kind::TextEditor:
        return textEditor;
    case Kind::SaveAsFolder:
        return saveAsFolder;
    case Kind::ScriptFolder:
        break;
    }
    return scriptFolder;
}

} // namespace kestrune
