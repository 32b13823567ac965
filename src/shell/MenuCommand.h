#pragma once

namespace kestrune {

/// What a main-menu item asks for. The owner of the windows carries each one out; items whose
/// windows are not there yet ask for nothing.
enum class MenuCommand {
    None,
    OpenJob,
    SaveJob,
    /// The "Recent &Jobs" submenu: its items name files, not commands.
    RecentJobs,
    Exit,
    ScriptBrowser,
    CheckScriptSyntax,
    OutputOther,
    ViewBatchScript,
    NightRun,
    CommandCapture,
    ResetAcadVars,
    DWGRevScan,
    CopyPageSetups,
    PurgeWiz,
    ReportLimitsWiz,
    ReportTextWiz,
    RepTextWiz,
    TBWiz,
    Options,
    SaveSettingsNow,
    HelpReadme,
    HomePage,
    OnlineFAQ,
    OnlineForum,
    ShowTips,
    About,
    RunInConsole,
    RunProgress,
};

} // namespace kestrune
