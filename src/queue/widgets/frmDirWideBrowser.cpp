/*
 * Runs the wide directory browser: a drive combo box and a folder tree over a QFileSystemModel,
 * with m_dir holding the folder last shown. setDirectory and showFor move the tree without
 * signalling. A user's move in the tree or the drive box goes through moveTo, which emits
 * directoryChanged only when the folder differs from m_dir. m_settingTree marks tree changes made
 * by code, so the tree's currentChanged handler does not take them for the user's.
 */
#include "queue/widgets/frmDirWideBrowser.h"

#include "gui/DirectoryListBox.h"
#include "gui/FormBuilder.h"
#include "gui/WindowPlace.h"
#include "platform/DriveList.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeView>

namespace kestrune {

namespace {

const QString kRoot = QStringLiteral("/");

} // namespace

frmDirWideBrowser::frmDirWideBrowser(AppServices& services, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_services(services) {
    setObjectName(QStringLiteral("frmDirWideBrowser"));
    setWindowTitle(QStringLiteral(" Wide Directory Browser"));
    setModal(true);
    setFixedSize(pixels(layout().twips.width()), pixels(layout().twips.height()));

    const FormControls c = FormBuilder(this).build(layout());
    m_drive = c.at<QComboBox>("Drive1");
    m_tree = c.at<QTreeView>("Dir1");
    m_model = attachFolderTree(m_tree, this);
    auto* ok = c.at<QPushButton>("cmdClose");

    // Drives are read once here; showFor does not refresh them.
    setDrives(DriveList());
    connect(m_drive, &QComboBox::activated, this, &frmDirWideBrowser::onDriveActivated);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &frmDirWideBrowser::onTreeCurrentChanged);
    connect(ok, &QPushButton::clicked, this, &QDialog::hide);
    // The tree starts at the home folder, so m_dir is set before the first show.
    setDirectory(QDir::homePath());
}

void frmDirWideBrowser::setDrives(const QStringList& roots) {
    // "/" goes first and duplicates are dropped, so a roots list that also holds "/" still shows
    // it once.
    QStringList list{kRoot};
    for (const QString& r : roots)
        if (!list.contains(r))
            list.append(r);
    // Blocked so that clearing and refilling the box sends no signals.
    const QSignalBlocker block(m_drive);
    m_drive->clear();
    m_drive->addItems(list);
}

void frmDirWideBrowser::showFor(const QString& selectorDir) {
    setDirectory(selectorDir);
    exec();
}

void frmDirWideBrowser::showEvent(QShowEvent* event) {
    if (!m_shownOnce) {
        m_shownOnce = true;
        centreOnScreen(this);
    }
    QDialog::showEvent(event);
}

void frmDirWideBrowser::setDirectory(const QString& dir) {
    // Empty paths and anything that is not an existing folder leave the tree and m_dir unchanged.
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return;
    m_dir = cleanDirectory(dir);
    showInTree(m_dir);
}

void frmDirWideBrowser::showInTree(const QString& dir) {
    // A folder inside a dot-folder can only be shown when dot-folders are listed.
    if (dir.contains(QStringLiteral("/.")))
        m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    const QModelIndex index = m_model->index(dir);
    // The currentChanged this causes is ignored by onTreeCurrentChanged while the flag is set.
    m_settingTree = true;
    m_tree->setCurrentIndex(index);
    m_settingTree = false;
    // Each ancestor is expanded so the folder is visible, not only current.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        m_tree->expand(p);
    m_tree->scrollTo(index);
}

void frmDirWideBrowser::moveTo(const QString& dir) {
    const bool changed = dir != m_dir;
    m_dir = dir;
    showInTree(dir);
    if (changed)
        emit directoryChanged(dir);
}

void frmDirWideBrowser::onTreeCurrentChanged() {
    if (m_settingTree)
        return;
    const QString path = m_model->filePath(m_tree->currentIndex());
    // An invalid index gives an empty path, which is ignored.
    if (path.isEmpty())
        return;
    moveTo(cleanDirectory(path));
}

void frmDirWideBrowser::onDriveActivated(int index) {
    const QString root = m_drive->itemText(index);
    // On a drive that does not respond, the box goes back to its first entry, "/", without
    // signalling, and the override cursor is restored before the message is shown.
    if (!driveResponds(root)) {
        {
            const QSignalBlocker block(m_drive);
            m_drive->setCurrentIndex(0);
        }
        QApplication::restoreOverrideCursor();
        m_services.boxes.ok(kAlertTitle,
                            QStringLiteral("That Drive is not responding...\rPlease select another drive!"));
        // Going back to the first drive is a drive change of its own.
        moveTo(kRoot);
        return;
    }
    moveTo(cleanDirectory(root));
}

} // namespace kestrune
