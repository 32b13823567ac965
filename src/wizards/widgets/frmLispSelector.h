#pragma once

#include "settings/Settings.h"
#include "gui/ControlRow.h"
#include "platform/MessageBoxes.h"
#include "platform/PathStyle.h"

#include <functional>
#include <QDialog>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kestrune {

/// " Select LSP File": picks a Lisp file and hands back the line that loads it.
class frmLispSelector : public QDialog {
    Q_OBJECT
  public:
    /// startDir: the folder shown first (the program's LISP folder); empty: the home folder.
    explicit frmLispSelector(const QString& startDir = {}, PathStyle style = hostPathStyle(),
                             QWidget* parent = nullptr);

    /// The window's controls (frmLispSelectorLayout.cpp).
    static const WindowLayout& layout();

    /// Shows `dir` in the directory list and its Lisp files in the file list.
    void setDirectory(const QString& dir);
    QString directory() const { return m_dir; }
    /// The file names the file list shows.
    QStringList files() const;

    void onOk();

    /// The settings record whose CAD path map each Ok reads, and where a folder outside the
    /// map is reported. Unset: the empty map.
    void setSettings(const Settings& settings, IMessageBoxes& boxes) {
        m_settings = &settings;
        m_boxes = &boxes;
    }

  signals:
    /// `cmdOk`: the load line, CR LF included, for the end of the editor's text.
    void lineChosen(const QString& line);

  protected:
    // No close box: Cancel and Ok are the ways out.
    void closeEvent(QCloseEvent* event) override;

  private:
    void fillDrives();
    void onFileClicked(QListWidgetItem* item);

    PathStyle m_style;
    const Settings* m_settings = nullptr;
    IMessageBoxes* m_boxes = nullptr;
    QString m_dir;
    QComboBox* m_drives = nullptr;
    QListWidget* m_dirs = nullptr;
    QListWidget* m_files = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace kestrune
