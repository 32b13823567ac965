#pragma once

#include "shell/Options.h"

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;

namespace kestrune {

/// What a main-menu item asks for. The owner of the windows carries each one out; items whose
/// windows are not there yet ask for nothing.
enum class MenuCommand {
    None,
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
};

/// One row of the menu table: the top-level menu it sits in, its object name, its caption
/// (empty for a separator) and the command it triggers.
struct MenuItemRow {
    const char* menu;
    const char* name;
    const char* caption;
    MenuCommand command;
};

/// Every item of "&File", "&Script", "&Tools" and "&Help", in menu order.
const QList<MenuItemRow>& mainMenuTable();

/// The main window's menu bar: "&File", "&Queue", "&Script", "&Tools" and "&Help", built
/// from mainMenuTable(). A triggered item emits its command.
class MainMenus : public QObject {
    Q_OBJECT
  public:
    /// Builds the bar on window. queueMenu, when given, is the "&Queue" menu of the queue
    /// panel; otherwise an empty "&Queue" menu holds its place.
    MainMenus(QMainWindow* window, QMenu* queueMenu, QObject* parent = nullptr);

    /// The item of that object name, or null.
    QAction* action(const QString& name) const;
    /// Applies states such as SetMenus() gives; false when a name is no item of the bar.
    template <class States> bool applyStates(const States& states) {
        bool allKnown = true;
        for (const MenuItemState& s : states)
            allKnown = setItemEnabled(QString::fromLatin1(s.name), s.enabled) && allKnown;
        return allKnown;
    }
    bool setItemEnabled(const QString& name, bool enabled);

  signals:
    void commandTriggered(kestrune::MenuCommand command);

  private:
    QHash<QString, QAction*> m_actions;
};

} // namespace kestrune
