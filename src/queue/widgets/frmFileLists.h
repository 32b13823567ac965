#pragma once

#include "settings/AppServices.h"
#include "gui/ControlRow.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrune {

class DrawingQueue;
class Settings;
class frmFileListRename;

/// "File Lists": saves the queue as a named list in DATA, loads one back (replacing the queue
/// or appending to it) by a double-click, shows one in the text editor, renames and deletes
/// lists. Made once and only hidden, so its check boxes keep their state for the run.
class frmFileLists : public QDialog {
    Q_OBJECT
  public:
    /// The queue and the settings (TextEditor) must outlive the window.
    frmFileLists(AppServices& services, const Settings& settings, DrawingQueue& queue,
                 QWidget* parent = nullptr);

    /// The window's controls (frmFileListsLayout.cpp).
    static const WindowLayout& layout();

    /// "File&Lists" and "&File Lists": "&Save New" follows the queue, then the window shows
    /// modally.
    void openModal();

    /// The names the file view lists, in view order.
    QStringList listedFiles() const;
    /// The file view reads DATA again (a double-click on the frame).
    void refreshView();

    /// The rename window, made on first use.
    frmFileListRename* renameWindow();

  signals:
    /// A list was loaded into the queue: the queue's controls follow it.
    void listLoaded();
    /// "&View" found no text editor set up: the options window should offer to pick one.
    void textEditorSetupRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void disableFileButtons();
    void onSelectionChanged();
    QString selectedFile() const;
    void save();
    void load(const QString& fileName);
    void view();
    void rename();
    void deleteSelected();

    AppServices& m_services;
    const Settings& m_settings;
    DrawingQueue& m_queue;
    QGroupBox* m_listFrame = nullptr;
    QCheckBox* m_append = nullptr;
    QListWidget* m_files = nullptr;
    QPushButton* m_view = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_delete = nullptr;
    QCheckBox* m_showTxt = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_saveNew = nullptr;
    frmFileListRename* m_renameWindow = nullptr;
};

} // namespace kestrune
