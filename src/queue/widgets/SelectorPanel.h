#pragma once

#include "settings/AppServices.h"
#include "gui/ControlRow.h"
#include "queue/SelectorMove.h"

#include <functional>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;
class QTimer;
class QTreeView;
class QFileSystemModel;
class QWidget;

namespace kestrune {

class Settings;

/// The drawing file selector: the frame `Frame2` with the drive list, the directory tree,
/// the pattern box and the file view, built on a host widget of the main window.
/// The drive list shows the mounted volumes, "/" first; the file view lists the files of
/// the current directory whose names match the pattern without regard to case.
class SelectorPanel : public QObject {
    Q_OBJECT
  public:
    /// Creates every control of the column on host at its designed place.
    SelectorPanel(AppServices& services, QWidget* host, QObject* parent = nullptr);
    ~SelectorPanel() override;

    /// The selector frame's controls on the main window (SelectorPanelLayout.cpp).
    static const WindowLayout& layout();

    QGroupBox* frame() const { return m_frame; }

    /// The current directory: absolute, "/" for the root, no trailing separator otherwise.
    QString currentDirectory() const { return m_dir; }
    /// Moves the tree and the file view to dir (and its volume); false, and nothing
    /// changed, when dir is not an existing directory.
    bool setCurrentDirectory(const QString& dir);
    /// A favourite's "&Ok": the drive holding dir, then dir. A drive that does not respond
    /// shows the drive box (as choosing it in the drive list does); a folder that is gone
    /// leaves the selector where it was.
    SelectorMove goTo(const QString& dir);

    /// LoadSettings: the stored Source (the current folder, with a box, when it is gone)
    /// and DWGPattern. SaveSettings takes both back.
    void apply(const Settings& s);
    void collect(Settings& s) const;

    /// Whether the tree lists dot-folders (off at start; the tree's context menu switches it,
    /// and moving into a dot-folder switches it on).
    bool hiddenFoldersShown() const;
    void setHiddenFoldersShown(bool shown);
    /// The folder the tree highlights (empty when none).
    QString treeFolder() const;

    /// The pattern box text.
    QString pattern() const;
    /// Puts text into the pattern box; the pattern change runs as for typing, and not at
    /// all when the text is the same.
    void setPattern(const QString& text);

    /// File names shown in the file view, in view order.
    QStringList filesInView() const;
    /// File names selected in the file view, in view order.
    QStringList selectedFilesInView() const;
    /// The file view's directory followed by one separator.
    QString fileViewDirectory() const;
    /// Busy pointer, re-reads the file view (as a click on the frame does).
    void refreshFileView();

    /// Replaces the drive list (mounted volume roots); "/" is always kept first.
    void setDrives(const QStringList& roots);
    QStringList drives() const;
    /// The root of the volume holding the current directory, as the drive list shows it.
    QString currentDrive() const;

    /// How "E&xplore" and a double-click/Enter in the file view reach the desktop: open a
    /// folder, open a file; a hook returns false when the desktop could not do it. Unset, the program starter
    /// of the services is used when there is one, else the desktop's default handler.

  signals:
    /// The current directory changed (the file view follows it).
    void directoryChanged(const QString& dir);
    /// The file view shows another set of files (directory, pattern or a re-read).
    void fileViewChanged();
    /// The selection in the file view changed; count is the number of selected files.
    void fileSelectionChanged(int count);
    /// A file of the view was clicked: the preview may show it.
    void previewRequested(const QString& path);
    /// Insert in the file view: "Add -->".
    void addSelectedRequested();
    /// A drop on the directory tree was handled (the queue controls are refreshed after it).
    void dropHandled();
    /// The pattern text changed (DWGPattern follows it).
    void patternChanged(const QString& pattern);
    /// Buttons whose windows come later: "&W", "&Favourites", "&Add", "Filter", "&QuickPick".
    void wideBrowserRequested();
    void favouritesRequested();
    void addFavouriteRequested();
    void filterWindowRequested(const QString& pattern);
    void quickPickRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls(QWidget* host);
    void onDriveActivated(int index);
    void onTreeCurrentChanged();
    void onPatternEdited(const QString& text);
    void reloadFileView();
    bool openFolder(const QString& dir);
    bool openFile(const QString& path);
    bool handleTreeDrop(const QStringList& paths);
    void selectDriveFor(const QString& dir);
    int driveIndexFor(const QString& dir) const;
    void reportDriveNotResponding();
    void applyDirectory(const QString& dir);
    void revealCurrent();

    AppServices& m_services;
    QGroupBox* m_frame = nullptr;
    QComboBox* m_drive = nullptr;
    QTreeView* m_tree = nullptr;
    QFileSystemModel* m_treeModel = nullptr;
    QTimer* m_revealTimer = nullptr;
    int m_revealRetries = 0;
    QLineEdit* m_pattern = nullptr;
    QListView* m_files = nullptr;
    QStringListModel* m_fileModel = nullptr;
    QString m_dir;
    QString m_viewPattern;
    bool m_settingTree = false;
    QAction* m_showHidden = nullptr;
};

} // namespace kestrune
