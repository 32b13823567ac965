/*
 * Opens Qt's file dialogs over the stored parent window, returning the chosen path or empty text
 * on cancel.
 */
#include "platform/widgets/QtFileChooser.h"

#include <QDir>
#include <QFileDialog>

namespace kestrune {

QString QtFileChooser::openFile(const FileChoice& choice) {
    return QFileDialog::getOpenFileName(m_parent, choice.title, choice.folder, choice.filter);
}

QString QtFileChooser::saveFile(const FileChoice& choice) {
    // A suggested name is joined onto the folder as the dialog's starting path.
    const QString start = choice.name.isEmpty() ? choice.folder : QDir(choice.folder).filePath(choice.name);
    return QFileDialog::getSaveFileName(m_parent, choice.title, start, choice.filter);
}

} // namespace kestrune
