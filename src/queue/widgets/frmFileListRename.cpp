/*
 * Runs the rename dialog for one file list. openFor fills both name boxes and runs the dialog
 * modally. onOk passes both names to renameFileList, and it closes and emits renamed only when
 * that reports Renamed.
 */
#include "queue/widgets/frmFileListRename.h"

#include "gui/FormBuilder.h"
#include "queue/FileLists.h"

#include <QLineEdit>
#include <QPushButton>

namespace kestrune {

frmFileListRename::frmFileListRename(AppServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_services(services) {
    setObjectName(QStringLiteral("frmFileListRename"));
    setWindowTitle(QStringLiteral("Rename FileList"));
    setModal(true);
    setFixedSize(twipsRect(0, 0, layout().twips.width(), layout().twips.height()).size());

    const FormControls c = FormBuilder(this).build(layout());
    m_oldName = c.at<QLineEdit>("tbOldName");
    // The old name is shown but cannot be edited, so onOk renames the file that openFor was given.
    m_oldName->setEnabled(false);
    m_newName = c.at<QLineEdit>("tbNewName");
    auto* ok = c.at<QPushButton>("cmdOk");
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmFileListRename::onOk);
}

void frmFileListRename::openFor(const QString& fileName) {
    m_oldName->setText(fileName);
    m_newName->setText(fileName);
    m_newName->setFocus();
    // Selecting the whole new name lets typing replace it at once.
    m_newName->selectAll();
    exec();
}

void frmFileListRename::onOk() {
    // Any other outcome keeps the window open for another try.
    if (renameFileList(m_services.env, m_oldName->text(), m_newName->text(), m_services.boxes) !=
        FileListRename::Renamed)
        return;
    emit renamed();
    hide();
}

} // namespace kestrune
