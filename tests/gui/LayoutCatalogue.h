#pragma once

// Every layout table of the program. The table-wide test walks this list, so a new window
// or panel joins it with one line here.

#include "app/widgets/frmMain.h"
#include "app/widgets/frmOptions.h"
#include "app/widgets/PickerWindow.h"
#include "gui/ControlRow.h"
#include "library/widgets/ScriptPanel.h"
#include "queue/widgets/frmDirSelector.h"
#include "queue/widgets/frmDirWideBrowser.h"
#include "queue/widgets/frmDWGFilter.h"
#include "queue/widgets/frmFileErrorReport.h"
#include "queue/widgets/QueuePanel.h"
#include "queue/widgets/SelectorPanel.h"
#include "script/widgets/frmScrComplete.h"
#include "script/widgets/frmVARSetup.h"
#include "script/widgets/SaveAsTab.h"
#include "script/widgets/SaveOptions.h"
#include "script/widgets/SettingsTab.h"

#include <QList>

namespace kestrune::test {

inline QList<const WindowLayout*> allLayouts() {
    return {
        &frmMain::layout(),
        &frmFileErrorReport::layout(),
        &frmScrComplete::layout(),
        &frmVARSetup::layout(),
        &frmOptions::layout(),
        &PickerWindow::layout(PickerWindow::Kind::AutoCADExe),
        &PickerWindow::layout(PickerWindow::Kind::TextEditor),
        &PickerWindow::layout(PickerWindow::Kind::ScriptFolder),
        &PickerWindow::layout(PickerWindow::Kind::SaveAsFolder),
        &SettingsTab::layout(),
        &SaveAsTab::layout(),
        &SaveOptions::layout(),
        &ScriptPanel::layout(),
        &QueuePanel::layout(),
        &SelectorPanel::layout(),
        &frmDirSelector::layout(),
        &frmDirWideBrowser::layout(),
        &frmDWGFilter::layout(),
    };
}

} // namespace kestrune::test
