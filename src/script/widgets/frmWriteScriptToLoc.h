#pragma once

#include "gui/ControlRow.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrune {

struct AppServices;

/// " Create Script in Another Location": one batch script written to a file the user
/// names, in a folder picked from the drive, folder and file lists.
class frmWriteScriptToLoc : public QDialog {
    Q_OBJECT
  public:
    explicit frmWriteScriptToLoc(AppServices& services, QWidget* parent = nullptr);

    /// The window's controls (frmWriteScriptToLocLayout.cpp).
    static const WindowLayout& layout();

    /// Each time the window becomes active: the selector's folder (`Dir1`, `File1`).
    void follow(const QString& folder);

    /// The folder `Dir1` and `File1` show.
    QString folder() const { return m_folder; }
    void setFolder(const QString& folder);
    /// Reads `File1` again (after a script was written into the folder).
    void refreshFiles() { fillFiles(); }

  signals:
    /// "&Create/Save" with a name: the batch script should be written as `name` in `folder`
    /// (see ScriptToLocation::write, which hides this window before its box).
    void createRequested(const QString& folder, const QString& name);

  private:
    void fillFiles();
    QString selectedFile() const;
    void onCreate();
    void onDelete();

    AppServices& m_services;
    QString m_folder;
    QComboBox* m_drives = nullptr;
    QListWidget* m_dirs = nullptr;
    QLineEdit* m_filter = nullptr;
    QListWidget* m_files = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_create = nullptr;
};

} // namespace kestrune
