/*
 * Builds every window of the program for the window-wide tests, each from a factory in one static
 * list of named entries. A WindowCatalogue holds the doubles the windows are built over: a
 * main-window harness with its services, store, boxes and clock, default settings, a drawing queue
 * and favourites. The main window comes from the harness's start(); each other factory allocates
 * its window and passes it to keep(), so the catalogue owns it until the catalogue itself is
 * destroyed. A test that needs clean logs makes a fresh catalogue, and must keep it alive for as
 * long as it uses the windows it made.
 */
#pragma once

// Every window of the program, built as the program builds it, over doubles only. The
// window-wide tests (access keys, captions that fit) walk this list, so a new window joins
// them with one line here.

#include "settings/AppServices.h"
#include "settings/Settings.h"
#include "shell/widgets/frmAbout.h"
#include "shell/widgets/frmOptions.h"
#include "shell/widgets/frmTips.h"
#include "app/widgets/MainWindowHarness.h"
#include "shell/widgets/PickerWindow.h"
#include "library/widgets/frmcapture.h"
#include "library/widgets/frmScrBrowser.h"
#include "library/widgets/frmSCREdit.h"
#include "queue/DrawingQueue.h"
#include "queue/Favourites.h"
#include "queue/widgets/frmDirSelector.h"
#include "queue/widgets/frmDirWideBrowser.h"
#include "queue/widgets/frmDWGFilter.h"
#include "queue/widgets/frmFileErrorReport.h"
#include "queue/widgets/frmFileListRename.h"
#include "queue/widgets/frmFileLists.h"
#include "dwg/widgets/frmDWGPreview.h"
#include "dwg/widgets/frmDWGRevScan.h"
#include "library/widgets/frmSCREdit.h"
#include "queue/DrawingQueue.h"
#include "queue/widgets/frmFileErrorReport.h"
#include "queue/widgets/frmQueueQuickPick.h"
#include "queue/widgets/frmQuickPick.h"
#include "script/widgets/frmNightRun.h"
#include "script/widgets/frmResetAcadSysVars.h"
#include "script/widgets/frmRunMonitor.h"
#include "script/widgets/frmTrackedRunMonitor.h"
#include "script/widgets/frmScrComplete.h"
#include "script/widgets/frmVARSetup.h"
#include "script/widgets/frmWriteScriptToLoc.h"
#include "wizards/widgets/frmLispSelector.h"
#include "wizards/widgets/frmLOGTextWiz.h"
#include "wizards/widgets/frmPageSetupInWiz.h"
#include "wizards/widgets/frmPurgeWiz.h"
#include "wizards/widgets/frmReportLimitsWiz.h"
#include "wizards/widgets/frmRepTextWiz.h"
#include "wizards/widgets/frmTBWiz.h"

#include <functional>
#include <memory>
#include <QWidget>
#include <vector>

namespace kestrune::test {

/// The main window comes from the start-up sequence; the others are made alone.
class WindowCatalogue {
  public:
    // Settings start from Settings::defaults over a default HostDefaults, so every catalogue
    // begins from the same values.
    WindowCatalogue() : settings(Settings::defaults(HostDefaults{})) {}

    // name is what tests search for; make builds the window over the catalogue it is given.
    struct Entry {
        const char* name;
        std::function<QWidget*(WindowCatalogue&)> make;
        /// A window whose controls carry no access key by design (a picture, plain lists).
        bool noAccessKeys = false;
        /// A window without one caption on its controls.
        bool noCaptions = false;
    };

    // A function-local static, built once on the first call and shared by every catalogue; since
    // each factory takes the catalogue as an argument, one list serves every instance.
    static const QList<Entry>& entries() {
        static const QList<Entry> all = {
            {"frmMain", [](WindowCatalogue& c) -> QWidget* { return c.main.start(); }},
            {"frmOptions",
             [](WindowCatalogue& c) { return c.keep(new frmOptions(c.main.services, c.settings)); }},
            {"frmScrComplete",
             [](WindowCatalogue& c) { return c.keep(new frmScrComplete(c.main.store, c.settings)); }},
            {"frmVARSetup",
             [](WindowCatalogue& c) {
                 return c.keep(new frmVARSetup(c.main.store, c.main.boxes, c.settings));
             }},
            {"frmFileErrorReport",
             [](WindowCatalogue& c) { return c.keep(new frmFileErrorReport(c.main.services, c.queue)); }},
            {"frmNightRun", [](WindowCatalogue& c) { return c.keep(new frmNightRun(c.main.clock)); }},
            {"frmTips",
             [](WindowCatalogue& c) {
                 return c.keep(new frmTips(c.main.store, c.settings, c.main.services.env));
             }},
            {"frmAbout", [](WindowCatalogue& c) { return c.keep(new frmAbout(c.main.services)); }},
            {"frmResetAcadSysVars",
             [](WindowCatalogue& c) { return c.keep(new frmResetAcadSysVars(c.main.services, c.settings)); }},
            {"frmWriteScriptToLoc",
             [](WindowCatalogue& c) { return c.keep(new frmWriteScriptToLoc(c.main.services)); }},
            {"frmRunMonitor", [](WindowCatalogue& c) { return c.keep(new frmRunMonitor(c.main.services)); }},
            {"frmTrackedRunMonitor",
             [](WindowCatalogue& c) { return c.keep(new frmTrackedRunMonitor(c.main.services)); }},
            {"frmAutoCADEXEBrowse",
             [](WindowCatalogue& c) {
                 // One PickerWindow class stands behind four entries, each named after the form
                 // for its Kind.
                 return c.keep(new PickerWindow(PickerWindow::Kind::AutoCADExe, c.main.services));
             }},
            {"frmTXTEDITORDirSelect",
             [](WindowCatalogue& c) {
                 return c.keep(new PickerWindow(PickerWindow::Kind::TextEditor, c.main.services));
             }},
            {"frmOUTDirSelect",
             [](WindowCatalogue& c) {
                 return c.keep(new PickerWindow(PickerWindow::Kind::SaveAsFolder, c.main.services));
             }},
            {"frmSCRDirSelect",
             [](WindowCatalogue& c) {
                 return c.keep(new PickerWindow(PickerWindow::Kind::ScriptFolder, c.main.services));
             }},
            {"frmPurgeWiz", [](WindowCatalogue& c) { return c.keep(new frmPurgeWiz(c.main.boxes)); }},
            {"frmRepTextWiz",
             [](WindowCatalogue& c) { return c.keep(new frmRepTextWiz(c.main.boxes, c.main.services.env)); }},
            {"frmLOGTextWiz",
             [](WindowCatalogue& c) { return c.keep(new frmLOGTextWiz(c.main.boxes, c.main.services.env)); }},
            {"frmReportLimitsWiz",
             [](WindowCatalogue& c) {
                 return c.keep(new frmReportLimitsWiz(c.main.boxes, c.main.services.env));
             }},
            {"frmPageSetupInWiz",
             [](WindowCatalogue& c) { return c.keep(new frmPageSetupInWiz(c.main.boxes)); }},
            {"frmTBWiz",
             [](WindowCatalogue& c) { return c.keep(new frmTBWiz(c.main.services, c.settings)); }},
            {"frmSCREdit",
             [](WindowCatalogue& c) { return c.keep(new frmSCREdit(c.main.store, c.settings)); }},
            {"frmLispSelector", [](WindowCatalogue& c) { return c.keep(new frmLispSelector()); }},
            {"frmFileLists",
             [](WindowCatalogue& c) {
                 return c.keep(new frmFileLists(c.main.services, c.settings, c.queue));
             }},
            {"frmFileListRename",
             [](WindowCatalogue& c) { return c.keep(new frmFileListRename(c.main.services)); }},
            {"frmScrBrowser", [](WindowCatalogue& c) { return c.keep(new frmScrBrowser(c.main.services)); }},
            {"frmcapture", [](WindowCatalogue& c) { return c.keep(new frmcapture(c.main.services)); }},
            {"frmDWGPreview", [](WindowCatalogue& c) { return c.keep(new frmDWGPreview(c.main.store)); },
             true, true},
            {"frmDWGRevScan",
             [](WindowCatalogue& c) {
                 return c.keep(new frmDWGRevScan(c.main.services, c.queue, c.main.drawingsDir()));
             }},
            {"frmQuickPick",
             [](WindowCatalogue& c) {
                 // The trailing true sets noAccessKeys only; noCaptions keeps its default of
                 // false.
                 return c.keep(
                     new frmQuickPick(c.main.services, c.main.drawingsDir(), QStringLiteral("*.dwg")));
             },
             true},
            {"frmQueueQuickPick",
             [](WindowCatalogue& c) {
                 // A one-drawing list gives the window something to show; with both flags set it
                 // is expected to carry neither access keys nor captions.
                 return c.keep(new frmQueueQuickPick(c.main.services, {QStringLiteral("/p/a.dwg")}));
             },
             true, true},
            {"frmDirSelector",
             [](WindowCatalogue& c) { return c.keep(new frmDirSelector(c.main.services, c.favourites)); }},
            {"frmDirWideBrowser",
             [](WindowCatalogue& c) { return c.keep(new frmDirWideBrowser(c.main.services)); }},
            {"frmDWGFilter", [](WindowCatalogue& c) { return c.keep(new frmDWGFilter(c.main.services)); }},
        };
        return all;
    }

    // Members are made in declaration order, so main, and with it main.services.env, exists before
    // favourites is built from it.
    MainWindowHarness main;
    Settings settings;
    DrawingQueue queue;
    Favourites favourites{main.services.env};

  private:
    // Takes ownership of a new window and returns it unchanged, so a factory can hand it back in
    // one expression.
    QWidget* keep(QWidget* w) {
        m_windows.emplace_back(w);
        return w;
    }
    // Each window given to keep() is deleted when the catalogue is destroyed, so tests must not
    // delete it themselves.
    std::vector<std::unique_ptr<QWidget>> m_windows;
};

} // namespace kestrune::test
