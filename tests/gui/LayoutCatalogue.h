/*
 * Gathers the layout table of every window and panel into one list of pointers for the table-wide
 * tests to walk. Each entry is the address of what that class's layout() returns; PickerWindow
 * takes a Kind and yields a separate table for each, so all four kinds appear. Adding a window
 * means adding its header above and one line to the list; a table left out is simply never checked
 * by those tests.
 */
#pragma once

// Every layout table of the program. The table-wide test walks this list, so a new window
// or panel joins it with one line here.

#include "shell/widgets/frmAbout.h"
#include "app/frmMain.h"
#include "shell/widgets/frmOptions.h"
#include "shell/widgets/frmTips.h"
#include "shell/widgets/PickerWindow.h"
#include "dwg/widgets/frmDWGPreview.h"
#include "dwg/widgets/frmDWGRevScan.h"
#include "gui/ControlRow.h"
#include "library/widgets/frmSCREdit.h"
#include "library/widgets/frmcapture.h"
#include "library/widgets/frmScrBrowser.h"
#include "library/widgets/ScriptPanel.h"
#include "queue/widgets/frmDirSelector.h"
#include "queue/widgets/frmDirWideBrowser.h"
#include "queue/widgets/frmDWGFilter.h"
#include "queue/widgets/frmFileErrorReport.h"
#include "queue/widgets/frmFileListRename.h"
#include "queue/widgets/frmFileLists.h"
#include "queue/widgets/frmQueueQuickPick.h"
#include "queue/widgets/frmQuickPick.h"
#include "queue/widgets/QueuePanel.h"
#include "queue/widgets/SelectorPanel.h"
#include "script/widgets/frmNightRun.h"
#include "script/widgets/frmResetAcadSysVars.h"
#include "script/widgets/frmRunMonitor.h"
#include "script/widgets/frmTrackedRunMonitor.h"
#include "script/widgets/frmScrComplete.h"
#include "script/widgets/frmVARSetup.h"
#include "script/widgets/frmWriteScriptToLoc.h"
#include "script/widgets/SaveAsTab.h"
#include "script/widgets/SaveOptions.h"
#include "script/widgets/SettingsTab.h"
#include "wizards/widgets/frmLispSelector.h"
#include "wizards/widgets/frmLOGTextWiz.h"
#include "wizards/widgets/frmPageSetupInWiz.h"
#include "wizards/widgets/frmPurgeWiz.h"
#include "wizards/widgets/frmReportLimitsWiz.h"
#include "wizards/widgets/frmRepTextWiz.h"
#include "wizards/widgets/frmTBWiz.h"

#include <QList>

namespace kestrune::test {

// A new QList is built on each call; the tests shown check each table on its own, so the order of
// entries carries no meaning.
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
        &frmAbout::layout(),
        &frmTips::layout(),
        &frmNightRun::layout(),
        &frmResetAcadSysVars::layout(),
        &frmWriteScriptToLoc::layout(),
        &frmPurgeWiz::layout(),
        &frmRepTextWiz::layout(),
        &frmLOGTextWiz::layout(),
        &frmReportLimitsWiz::layout(),
        &frmPageSetupInWiz::layout(),
        &frmTBWiz::layout(),
        &frmLispSelector::layout(),
        &frmSCREdit::layout(),
        &frmFileLists::layout(),
        &frmFileListRename::layout(),
        &frmScrBrowser::layout(),
        &frmcapture::layout(),
        &frmDWGPreview::layout(),
        &frmDWGRevScan::layout(),
        &frmQuickPick::layout(),
        &frmQueueQuickPick::layout(),
        &frmRunMonitor::layout(),
        &frmTrackedRunMonitor::layout(),
        &frmDirSelector::layout(),
        &frmDirWideBrowser::layout(),
        &frmDWGFilter::layout(),
    };
}

} // namespace kestrune::test
