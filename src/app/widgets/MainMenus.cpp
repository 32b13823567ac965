/*
 * Builds the main menu bar in a fixed order: File, Queue, Script, Tools, Help. Every menu, item
 * and separator gets an object name so other code can find it. Items go through item(), which also
 * records each in the name-to-action hash; separators are named but not recorded, so action()
 * never returns one. The four Lisp items are looked up by name from a fixed table each time they
 * are asked for.
 */
#include "app/widgets/MainMenus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace kestrune {

namespace {
// These names must match the object names given to the Tools items below, because lispItems
// resolves each one through the hash and the enable loop uses every result.
const char* const kLispItems[] = {"mnuReportLimitsWiz", "mnuReportTextWiz", "mnuRepTextWiz", "mnuTBWiz"};

QMenu* topMenu(QMenuBar* bar, const char* name, const QString& caption) {
    // Both the menu and its menu-bar action carry the name, so a search by object name can reach
    // either the QMenu or the action that shows it in the bar.
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}
} // namespace

MainMenus::MainMenus(QMainWindow* window, QMenu* queueMenu, QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MainMenus"));
    QMenuBar* bar = window->menuBar();

    m_file = topMenu(bar, "mnuFile", QStringLiteral("&File"));
    item(m_file, "mnuExit", QStringLiteral("E&xit"));

    // The queue panel's own menu is placed as it is, with its own name and items; without one, an
    // empty placeholder keeps Queue in second place.
    if (queueMenu) {
        bar->addMenu(queueMenu);
    } else {
        topMenu(bar, "mnuQueue", QStringLiteral("&Queue"));
    }

    m_script = topMenu(bar, "mnuScript", QStringLiteral("&Script"));
    item(m_script, "mnuScriptBrowser", QStringLiteral("Script &Browser"));
    separator(m_script, "mnublank005");
    item(m_script, "mnuCheckScriptSyntax", QStringLiteral("&Check Current User Script Syntax"));
    separator(m_script, "mnublank006");
    item(m_script, "mnuOutputOther", QStringLiteral("&Create Batch Script in a different location"));
    item(m_script, "mnuViewBatchScript", QStringLiteral("&View Previous Batch Script"));

    m_tools = topMenu(bar, "mnuTools", QStringLiteral("&Tools"));
    item(m_tools, "mnuNightRun", QStringLiteral("Night Run"));
    item(m_tools, "mnuCommandCapture", QStringLiteral("&Capture AutoCAD\u00AE Commands to Script"));
    item(m_tools, "mnuResetAcadVars", QStringLiteral("&Reset AutoCAD\u00AE System Variables"));
    item(m_tools, "mnuDWGRevScan", QStringLiteral("&Scan for DWG files by Versions"));
    separator(m_tools, "mnublank007");
    item(m_tools, "mnuCopyPageSetups", QStringLiteral("&Import Page Setup (R2000+)"));
    item(m_tools, "mnuPurgeWiz", QStringLiteral("&Purge"));
    item(m_tools, "mnuReportLimitsWiz", QStringLiteral("&Report Limits to file (Requires Lisp)"));
    item(m_tools, "mnuReportTextWiz", QStringLiteral("Search and &LOG Text (Requires Lisp)"));
    item(m_tools, "mnuRepTextWiz", QStringLiteral("&Search and Replace Text (Requires Lisp)"));
    item(m_tools, "mnuTBWiz", QStringLiteral("&Title-Block Update (Requires Lisp)"));
    separator(m_tools, "mnublank008");
    item(m_tools, "mnuOptions", QStringLiteral("&Options"));
    item(m_tools, "mnuSaveSettingsNow", QStringLiteral("&Save Settings Now"));

    m_help = topMenu(bar, "mnuHelp", QStringLiteral("&Help"));
    item(m_help, "mnuHelpReadme", QStringLiteral("&HELP (Readme.html)"));
    item(m_help, "mnuHomePage", QStringLiteral("Kestrune &Home Page"));
    item(m_help, "mnuOnlineFAQ", QStringLiteral("&Online FAQ"));
    item(m_help, "mnuOnlineForum", QStringLiteral("Online &Forum"));
    separator(m_help, "mnublank009");
    item(m_help, "mnuShowTips", QStringLiteral("&Show Tip of the Day"));
    item(m_help, "mnuAbout", QStringLiteral("&About Kestrune"));
}

QAction* MainMenus::item(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    // QHash::insert replaces an earlier entry with the same key, so two items given one name would
    // leave only the later action reachable.
    m_actions.insert(action->objectName(), action);
    return action;
}

void MainMenus::separator(QMenu* menu, const char* name) {
    QAction* action = menu->addSeparator();
    action->setObjectName(QString::fromLatin1(name));
}

QAction* MainMenus::action(const QString& name) const {
    // QHash::value gives a null pointer for a name that was never recorded, for example a
    // separator's name.
    return m_actions.value(name);
}

QList<QAction*> MainMenus::lispItems() const {
    QList<QAction*> items;
    // Order follows kLispItems, and the list is rebuilt from the hash on every call rather than
    // stored.
    for (const char* name : kLispItems)
        items.append(action(QString::fromLatin1(name)));
    return items;
}

void MainMenus::setLispItemsEnabled(bool enabled) {
    // Runs on every call with the LT flag inverted, so the four items track the option each time
    // menu states are applied.
    for (QAction* a : lispItems())
        a->setEnabled(enabled);
}

} // namespace kestrune
