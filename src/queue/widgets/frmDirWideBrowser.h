#pragma once

#include "settings/AppServices.h"
#include "gui/ControlRow.h"

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QTreeView;

namespace kestrune {

/// " Wide Directory Browser": a larger directory tree that steers the drawing file selector.
/// Every folder the tree moves to, and every drive chosen, goes to the selector at once.
class frmDirWideBrowser : public QDialog {
    Q_OBJECT
  public:
    explicit frmDirWideBrowser(AppServices& services, QWidget* parent = nullptr);

    /// The window's controls (frmDirWideBrowserLayout.cpp).
    static const WindowLayout& layout();

    /// "&W": the tree shows `selectorDir` (the drive list is left as it is), then the window
    /// is shown modally.
    void showFor(const QString& selectorDir);

    /// The folder the tree shows (absolute, no trailing separator but for the root).
    QString directory() const { return m_dir; }
    /// Moves the tree to dir without telling the selector.
    void setDirectory(const QString& dir);
    /// Replaces the drive list (mounted volume roots); "/" is always first.
    void setDrives(const QStringList& roots);

  signals:
    /// The selector's current directory becomes dir.
    void directoryChanged(const QString& dir);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void onDriveActivated(int index);
    void onTreeCurrentChanged();
    void moveTo(const QString& dir);
    void showInTree(const QString& dir);

    AppServices& m_services;
    QComboBox* m_drive = nullptr;
    QTreeView* m_tree = nullptr;
    QFileSystemModel* m_model = nullptr;
    QString m_dir;
    bool m_settingTree = false;
    bool m_shownOnce = false;
};

} // namespace kestrune
