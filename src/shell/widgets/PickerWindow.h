#pragma once

#include "gui/ControlRow.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kestrune {

struct AppServices;

/// The options window's three pickers: "Select AutoCAD EXE" (`frmAutoCADEXEBrowse`),
/// "Select Text Editor EXE" (`frmTXTEDITORDirSelect`) and "Select AutoCAD SUPPORT Directory"
/// (`frmSCRDirSelect`), and the SAVEAS tab's "Select Output Directory" (`frmOUTDirSelect`). Each has a drive
/// list `Drive1` and a directory list `Dir1`; the two program pickers add a file list `File1`. They are only
/// hidden when left, so they reopen where they were; the first time they show the current folder of the
/// process.
class PickerWindow : public QDialog {
    Q_OBJECT
  public:
    enum class Kind { AutoCADExe, TextEditor, ScriptFolder, SaveAsFolder };

    PickerWindow(Kind kind, AppServices& services, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    void openModal();

    /// The folder `Dir1` shows (its path).
    QString directory() const { return m_directory; }
    /// Opens a folder in `Dir1` (and lists its files in `File1`).
    void setDirectory(const QString& path);
    /// The file selected in `File1`; empty when none is.
    QString selectedFile() const;

    /// The drive roots `Drive1` offers: "/" first on this host.
    static QStringList driveRoots();
    /// Each kind's controls (PickerWindowLayout.cpp).
    static const WindowLayout& layout(Kind kind);

  signals:
    /// OK: the path built for the options window's box.
    void picked(const QString& result);

  private:
    void onDriveChosen(int index);
    void onDirectoryActivated(QListWidgetItem* item);
    void onFileClicked(QListWidgetItem* item);
    void onOk();
    void fillFiles();

    Kind m_kind;
    AppServices& m_services;
    QString m_directory;
    bool m_shownOnce = false;
    QComboBox* m_drives = nullptr;
    QListWidget* m_dirs = nullptr;
    QListWidget* m_files = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace kestrune
