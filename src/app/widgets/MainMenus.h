#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;

namespace kestrune {

/// The main window's menu bar: "&File", "&Queue", "&Script", "&Tools" and "&Help". Every item
/// is an action with the object name other windows find it by; the windows that act on an
/// item connect to its triggered signal.
class MainMenus : public QObject {
    Q_OBJECT
  public:
    /// Builds the bar on window. queueMenu, when given, is the "&Queue" menu of the queue
    /// panel; otherwise an empty "&Queue" menu holds its place.
    MainMenus(QMainWindow* window, QMenu* queueMenu, QObject* parent = nullptr);

    /// The item of that object name, or null.
    QAction* action(const QString& name) const;
    /// The four "(Requires Lisp)" items of "&Tools".
    QList<QAction*> lispItems() const;
    /// They are disabled while the AutoCAD LT option is on.
    void setLispItemsEnabled(bool enabled);

    QMenu* fileMenu() const { return m_file; }
    QMenu* scriptMenu() const { return m_script; }
    QMenu* toolsMenu() const { return m_tools; }
    QMenu* helpMenu() const { return m_help; }

  private:
    QAction* item(QMenu* menu, const char* name, const QString& caption);
    void separator(QMenu* menu, const char* name);

    QMenu* m_file = nullptr;
    QMenu* m_script = nullptr;
    QMenu* m_tools = nullptr;
    QMenu* m_help = nullptr;
    QHash<QString, QAction*> m_actions;
};

} // namespace kestrune
