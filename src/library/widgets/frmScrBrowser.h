#pragma once

#include "settings/AppServices.h"
#include "gui/ControlRow.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

namespace kestrune {

/// "Script Browser": drive, directory and "*.scr" lists, a viewer of the chosen script, "+"
/// collecting every script below the directory, and the hand-over of the viewer's text as the
/// user script. Its close box discards it (the owner makes a fresh one at the next opening);
/// after a hand-over it is only hidden and keeps its viewer and path list.
class frmScrBrowser : public QDialog {
    Q_OBJECT
  public:
    explicit frmScrBrowser(AppServices& services, QWidget* parent = nullptr);

    /// The window's controls (frmScrBrowserLayout.cpp).
    static const WindowLayout& layout();

    /// Whether the main window's user script is empty now; the overwrite question is asked
    /// only over a script that is not.
    void setUserScriptEmpty(bool empty) { m_userScriptEmpty = empty; }

    /// Shows the window modally, centred on the screen.
    void openModal();

    /// The drive list and the directory list move to dir (the drawing selector's, for
    /// "&Browse"); false, and nothing changed, when dir is no directory.
    bool setDirectory(const QString& dir);
    QString directory() const { return m_dir; }

    /// The "*.scr" names the file list shows, in list order.
    QStringList listedScripts() const;
    /// The full paths "+" collected, in list order.
    QStringList collectedPaths() const;
    /// The viewer's text, lines separated by CR LF.
    QString viewerText() const;
    /// The file the viewer shows (empty before the first showing).
    QString shownFile() const { return m_shown; }

    /// Shows a file in the viewer; a file that cannot be read leaves the viewer as it was.
    void showFile(const QString& path);
    /// "+".
    void collectSubScripts();
    /// "&Copy Script to Kestrune && Close".
    void handOver();

  signals:
    /// The viewer's text becomes the user script and `name` the script name.
    void scriptHandedOver(const QString& script, const QString& name);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void fillDirectories();
    void fillFiles();
    void onDriveChosen(int index);

    AppServices& m_services;
    bool m_userScriptEmpty = true;
    QString m_dir;
    QString m_shown;
    QGroupBox* m_frame = nullptr;
    QComboBox* m_drives = nullptr;
    QListWidget* m_dirs = nullptr;
    QListWidget* m_files = nullptr;
    QPlainTextEdit* m_viewer = nullptr;
    QPushButton* m_collect = nullptr;
    QListWidget* m_paths = nullptr;
    QPushButton* m_copy = nullptr;
    bool m_walking = false;
};

} // namespace kestrune
