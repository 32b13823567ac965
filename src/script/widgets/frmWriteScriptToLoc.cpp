/*
 * Runs the window that picks a folder and a file name for a batch script and hands them on.
 * Choosing a drive or activating a folder goes through setFolder, which sets m_folder, selects the
 * matching drive and refills the folder and file lists; the filter box refills only the file list.
 * Clicking a file copies its name into the name box, and any text there enables Create. Create
 * only emits createRequested with the folder and name, so the writing is left to its receiver.
 * Delete removes the selected file through ScriptToLocation and rereads the list.
 */
#include "script/widgets/frmWriteScriptToLoc.h"

#include "settings/AppServices.h"
#include "gui/DirectoryListBox.h"
#include "gui/FormBuilder.h"
#include "platform/DriveList.h"
#include "script/ScriptToLocation.h"
#include "script/Starters.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

namespace kestrune {

frmWriteScriptToLoc::frmWriteScriptToLoc(AppServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_services(services) {
    setObjectName(QStringLiteral("frmWriteScriptToLoc"));
    setWindowTitle(QStringLiteral(" Create Script in Another Location"));
    setModal(true);
    // The size comes from the layout's twips converted by pixels, and a fixed size keeps the
    // window from being resized.
    setFixedSize(pixels(layout().twips.width()), pixels(layout().twips.height()));

    const FormControls c = FormBuilder(this).build(layout());
    m_drives = c.at<QComboBox>("Drive1");
    // Drive1's items are matched by their text against a folder's root in setFolder.
    m_drives->addItems(DriveList());
    m_dirs = c.at<QListWidget>("Dir1");
    m_filter = c.at<QLineEdit>("tbFilter");
    m_files = c.at<QListWidget>("File1");
    auto* remove = c.at<QPushButton>("cmdDeleteSCR");
    m_name = c.at<QLineEdit>("tbFilename");
    m_create = c.at<QPushButton>("cmdCreate");
    // Create stays off until the name box has text; the textChanged connection below turns it on.
    m_create->setEnabled(false);
    auto* cancel = c.at<QPushButton>("cmdCancel");

    // activated fires only on a user's choice and passes the drive's text on as the new folder.
    connect(m_drives, &QComboBox::activated, this,
            [this](int index) { setFolder(m_drives->itemText(index)); });
    // Each folder item carries its full path under kDirectoryPathRole; its visible text is not
    // used.
    connect(m_dirs, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setFolder(item->data(kDirectoryPathRole).toString()); });
    connect(m_filter, &QLineEdit::textChanged, this, &frmWriteScriptToLoc::fillFiles);
    connect(m_files, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_name->setText(item->text()); });
    // A double click hands the file's full path, built from m_folder and the item's text, to
    // OpenWithShell.
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        OpenWithShell(m_services.starter, QDir(m_folder).filePath(item->text()));
    });
    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_create->setEnabled(!text.isEmpty()); });
    connect(remove, &QPushButton::clicked, this, &frmWriteScriptToLoc::onDelete);
    connect(m_create, &QPushButton::clicked, this, &frmWriteScriptToLoc::onCreate);
    // Cancel hides rather than closes, so the window and its folder are kept for the next showing.
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);

    // Starts in the process's working folder until follow or setFolder moves it.
    setFolder(QDir::currentPath());
}

void frmWriteScriptToLoc::follow(const QString& folder) {
    setFolder(folder);
}

void frmWriteScriptToLoc::setFolder(const QString& folder) {
    // A relative path resolves against the working folder and ".." parts are removed: "a/../b"
    // with working folder C:/x gives C:/x/b.
    m_folder = QDir::cleanPath(QDir(folder).absolutePath());
    const QString root = QStorageInfo(m_folder).rootPath();
    // When no root is found, the system root is tried. If neither matches an item, the drive box
    // keeps its current choice.
    const int drive = m_drives->findText(root.isEmpty() ? QDir::rootPath() : root);
    if (drive >= 0)
        m_drives->setCurrentIndex(drive);

    fillDirectoryListBox(m_dirs, m_folder);
    fillFiles();
}

void frmWriteScriptToLoc::fillFiles() {
    m_files->clear();
    // The pattern ignores case, as the scripts written here end in ".SCR".
    QDir dir(m_folder);
    // Several patterns may be separated by ";", for example "*.scr;*.txt". An empty filter sets no
    // patterns, so every file is listed.
    dir.setNameFilters(m_filter->text().split(u';', Qt::SkipEmptyParts));
    // Names are listed sorted without regard to case.
    m_files->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QString frmWriteScriptToLoc::selectedFile() const {
    const QListWidgetItem* item = m_files->currentItem();
    // A current item that is not selected counts as none, and then Delete does nothing.
    return item && item->isSelected() ? item->text() : QString();
}

void frmWriteScriptToLoc::onDelete() {
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    // The list is reread only when deleteListed returns true.
    if (ScriptToLocation::deleteListed(m_folder, name, m_services.boxes))
        fillFiles();
}

void frmWriteScriptToLoc::onCreate() {
    emit createRequested(m_folder, m_name->text());
}

} // namespace kestrune
