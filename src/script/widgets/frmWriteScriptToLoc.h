#pragma once

#include "gui/ControlRow.h"
#include "script/ScriptToLocation.h"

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

    /// The main window's part of Create/Save: SCROutputPath and the compile.
    void setCompile(std::function<QString()> scrOutputPath,
                    std::function<void(const QString&)> setScrOutputPath, std::function<bool()> compile);
    /// Each time the window becomes active: the selector's folder (`Dir1`, `File1`).
    void follow(const QString& folder);

    /// The folder `Dir1` and `File1` show.
    QString folder() const { return m_folder; }
    void setFolder(const QString& folder);

  private:
    void fillFiles();
    QString selectedFile() const;
    void onCreate();
    void onDelete();

    AppServices& m_services;
    ScriptToLocation::Hooks m_hooks;
    QString m_folder;
    QComboBox* m_drives = nullptr;
    QListWidget* m_dirs = nullptr;
    QLineEdit* m_filter = nullptr;
    QListWidget* m_files = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_create = nullptr;
};

} // namespace kestrune
