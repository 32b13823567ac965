#pragma once

#include "settings/AppServices.h"
#include "gui/ControlRow.h"

#include <QDialog>

class QLineEdit;

namespace kestrune {

/// "Rename FileList": a new name for one list of DATA. `tbOldName` shows the name it had,
/// `tbNewName` starts with the same name; "&Ok" renames, the close box dismisses.
class frmFileListRename : public QDialog {
    Q_OBJECT
  public:
    explicit frmFileListRename(AppServices& services, QWidget* parent = nullptr);

    /// The window's controls (frmFileListRenameLayout.cpp).
    static const WindowLayout& layout();

    /// Shows the window modally for the list `fileName` (extension included).
    void openFor(const QString& fileName);

  signals:
    /// The file now has its new name; the list view should be read again.
    void renamed();

  private:
    void onOk();

    AppServices& m_services;
    QLineEdit* m_oldName = nullptr;
    QLineEdit* m_newName = nullptr;
};

} // namespace kestrune
