#pragma once

#include "shell/MenuCommand.h"
#include "shell/Options.h"

#include <map>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMainWindow;
class QMenu;

namespace kestrune {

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

    /// The item of that command, or null (None is every separator's).
    QAction* action(MenuCommand command) const;
    /// Applies states such as SetMenus() gives.
    template <class States> void applyStates(const States& states) {
        for (const MenuItemState& s : states)
            setItemEnabled(s.command, s.enabled);
    }
    void setItemEnabled(MenuCommand command, bool enabled);
    /// "Recent &Jobs" lists these job files, newest first, as "&1 path"; a file that is not
    /// there is greyed (looked at again each time the submenu opens). No file: the submenu is
    /// greyed.
    void setRecentJobs(const QStringList& paths);
    QMenu* recentJobsMenu() const { return m_recentJobs; }

  signals:
    void commandTriggered(kestrune::MenuCommand command);
    /// An item of "Recent &Jobs".
    void recentJobChosen(const QString& path);

  private:
    std::map<MenuCommand, QAction*> m_actions;
    QMenu* m_recentJobs = nullptr;
    QStringList m_recentPaths;
};

} // namespace kestrune
