/*
 * Builds the main window's menu bar from one static table of rows, each giving its top-level menu,
 * object name, caption and command. The constructor walks the top menus in bar order and adds
 * every matching row as an action or a separator. It stores each captioned action by command, so
 * that action() and setItemEnabled() can find it, and connects it to commandTriggered. "Recent
 * Jobs" becomes a submenu that setRecentJobs rebuilds from the stored path list, both when it is
 * called and each time the submenu opens. The queue menu goes in right after File.
 */
#include "app/MainMenus.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace kestrune {

namespace {
// The name here is matched against MenuItemRow::menu, so each row must spell its menu's name
// exactly as it appears in kTopMenus.
struct TopMenu {
    const char* name;
    const char* caption;
};
// "&Queue" (mnuQueue) comes from the queue panel and sits between "&File" and "&Script".
constexpr TopMenu kTopMenus[] = {
    {"mnuFile", "&File"}, {"mnuScript", "&Script"}, {"mnuTools", "&Tools"}, {"mnuHelp", "&Help"}};

// The object name goes on both the menu and its menu action, so either one can be found by name.
QMenu* topMenu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}
} // namespace

// Built once on the first call. A row with an empty caption is a separator and carries
// MenuCommand::None.
const QList<MenuItemRow>& mainMenuTable() {
    using C = MenuCommand;
    static const QList<MenuItemRow> table = {
        {"mnuFile", "mnuOpenJob", "&Open Job...", C::OpenJob},
        {"mnuFile", "mnuSaveJob", "&Save Job...", C::SaveJob},
        {"mnuFile", "mnuRecentJobs", "Recent &Jobs", C::RecentJobs},
        {"mnuFile", "mnublank004", "", C::None},
        {"mnuFile", "mnuExit", "E&xit", C::Exit},
        {"mnuScript", "mnuScriptBrowser", "Script &Browser", C::ScriptBrowser},
        {"mnuScript", "mnublank005", "", C::None},
        {"mnuScript", "mnuCheckScriptSyntax", "&Check Current User Script Syntax", C::CheckScriptSyntax},
        {"mnuScript", "mnublank006", "", C::None},
        {"mnuScript", "mnuOutputOther", "Create Batch Script in a &different location", C::OutputOther},
        {"mnuScript", "mnuViewBatchScript", "&View Previous Batch Script", C::ViewBatchScript},
        {"mnuScript", "mnuRunInConsole", "&Run in Console...", C::RunInConsole},
        {"mnuScript", "mnuRunProgress", "Run &Progress...", C::RunProgress},
        {"mnuTools", "mnuNightRun", "Night Run", C::NightRun},
        {"mnuTools", "mnuCommandCapture", "&Capture AutoCAD\u00AE Commands to Script", C::CommandCapture},
        {"mnuTools", "mnuResetAcadVars", "&Reset AutoCAD\u00AE System Variables", C::ResetAcadVars},
        {"mnuTools", "mnuDWGRevScan", "&Scan for DWG files by Versions", C::DWGRevScan},
        {"mnuTools", "mnublank007", "", C::None},
        {"mnuTools", "mnuCopyPageSetups", "&Import Page Setup (R2000+)", C::CopyPageSetups},
        {"mnuTools", "mnuPurgeWiz", "&Purge", C::PurgeWiz},
        {"mnuTools", "mnuReportLimitsWiz", "Report Li&mits to file (Requires Lisp)", C::ReportLimitsWiz},
        {"mnuTools", "mnuReportTextWiz", "Search and &LOG Text (Requires Lisp)", C::ReportTextWiz},
        {"mnuTools", "mnuRepTextWiz", "Search &and Replace Text (Requires Lisp)", C::RepTextWiz},
        {"mnuTools", "mnuTBWiz", "&Title-Block Update (Requires Lisp)", C::TBWiz},
        {"mnuTools", "mnublank008", "", C::None},
        {"mnuTools", "mnuOptions", "&Options", C::Options},
        {"mnuTools", "mnuSaveSettingsNow", "Sa&ve Settings Now", C::SaveSettingsNow},
        {"mnuHelp", "mnuHelpReadme", "&HELP (Readme.html)", C::HelpReadme},
        {"mnuHelp", "mnuHomePage", "Kestrune Home &Page", C::HomePage},
        {"mnuHelp", "mnuOnlineFAQ", "&Online FAQ", C::OnlineFAQ},
        {"mnuHelp", "mnuOnlineForum", "Online &Forum", C::OnlineForum},
        {"mnuHelp", "mnublank009", "", C::None},
        {"mnuHelp", "mnuShowTips", "&Show Tip of the Day", C::ShowTips},
        {"mnuHelp", "mnuAbout", "&About Kestrune", C::About},
    };
    return table;
}

MainMenus::MainMenus(QMainWindow* window, QMenu* queueMenu, QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MainMenus"));
    QMenuBar* bar = window->menuBar();

    for (const TopMenu& top : kTopMenus) {
        QMenu* menu = topMenu(bar, top.name, QString::fromUtf8(top.caption));
        // The whole table is scanned for each top menu, so items keep table order within their
        // menu. A row whose menu is in no kTopMenus entry is never added.
        for (const MenuItemRow& row : mainMenuTable()) {
            if (qstrcmp(row.menu, top.name) != 0)
                continue;
            // RecentJobs becomes a submenu rather than an action, so it never enters m_actions and
            // action(RecentJobs) returns null.
            if (row.command == MenuCommand::RecentJobs) {
                m_recentJobs = menu->addMenu(QString::fromUtf8(row.caption));
                m_recentJobs->setObjectName(QString::fromLatin1(row.name));
                m_recentJobs->menuAction()->setObjectName(QString::fromLatin1(row.name));
                // A file may have come or gone since the list was made.
                connect(m_recentJobs, &QMenu::aboutToShow, this, [this] { setRecentJobs(m_recentPaths); });
                // This must come after m_recentJobs is set, because setRecentJobs dereferences it.
                // An empty list leaves the submenu greyed until paths are given.
                setRecentJobs({});
                continue;
            }
            QAction* action =
                *row.caption ? menu->addAction(QString::fromUtf8(row.caption)) : menu->addSeparator();
            action->setObjectName(QString::fromLatin1(row.name));
            // Separators are not stored, so action(None) returns null.
            if (!*row.caption)
                continue;
            // If a command appeared twice, emplace would keep the first action.
            m_actions.emplace(row.command, action);
            // Copied so that each lambda captures its own command by value.
            const MenuCommand command = row.command;
            connect(action, &QAction::triggered, this, [this, command] { emit commandTriggered(command); });
        }
        if (qstrcmp(top.name, "mnuFile") == 0) {
            if (queueMenu)
                bar->addMenu(queueMenu);
            else
                topMenu(bar, "mnuQueue", QStringLiteral("&Queue"));
        }
    }
}

QAction* MainMenus::action(MenuCommand command) const {
    const auto it = m_actions.find(command);
    // Null for any command without a stored action.
    return it == m_actions.end() ? nullptr : it->second;
}

void MainMenus::setRecentJobs(const QStringList& paths) {
    // Stored so that the aboutToShow handler can rebuild from the same list and recheck which
    // files exist.
    m_recentPaths = paths;
    // Removes the previous items together with their triggered connections before the list is
    // rebuilt.
    m_recentJobs->clear();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString& path = paths.at(i);
        QString shown = QDir::toNativeSeparators(path);
        // Doubled so that an "&" in a path shows literally instead of marking a mnemonic.
        shown.replace(u'&', QStringLiteral("&&"));
        // For example, i = 0 and "C:/a.kjob" give "&1 C:\a.kjob" on Windows, with 1 as the access
        // key.
        QAction* item = m_recentJobs->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        item->setObjectName(QStringLiteral("mnuRecentJob%1").arg(i + 1));
        // A job on a drive that is not there now comes back when the drive does.
        const bool there = QFileInfo(path).isFile();
        item->setEnabled(there);
        if (!there)
            item->setToolTip(QStringLiteral("Not found: %1").arg(shown));
        // The path is captured by value, so the signal carries the path as it was when the item
        // was built.
        connect(item, &QAction::triggered, this, [this, path] { emit recentJobChosen(path); });
    }
    // With no paths the whole submenu is greyed, not just left empty.
    m_recentJobs->menuAction()->setEnabled(!paths.isEmpty());
}

// Does nothing for commands that have no action, such as separators and RecentJobs.
void MainMenus::setItemEnabled(MenuCommand command, bool enabled) {
    if (QAction* a = action(command))
        a->setEnabled(enabled);
}

} // namespace kestrune
