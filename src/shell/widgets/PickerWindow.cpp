/*
 * Builds one of four folder or program pickers from its twips layout and binds the controls its
 * Kind names. File1 and the rule for enabling OK exist only for the program kinds. setDirectory()
 * is the one way the window changes folder: it normalises the path, selects the matching root in
 * Drive1, then refills Dir1 and File1. OK turns the folder and the selection into a result, emits
 * picked() and hides the window. The same instance therefore keeps its folder for the next
 * openModal().
 */
#include "shell/widgets/PickerWindow.h"

#include "settings/AppServices.h"
#include "shell/Options.h"
#include "gui/DirectoryListBox.h"
#include "gui/FormBuilder.h"
#include "gui/WindowPlace.h"
#include "platform/DriveList.h"
#include "script/Starters.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

namespace kestrune {


QStringList PickerWindow::driveRoots() {
    return DriveList();
}

PickerWindow::PickerWindow(Kind kind, AppServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_kind(kind),
      m_services(services) {
    const WindowLayout& designed = layout(kind);
    setObjectName(QString::fromLatin1(designed.name));
    // The fixed size comes from the layout's twips through pixels(), so the window matches the
    // control positions FormBuilder uses.
    setFixedSize(pixels(designed.twips.width()), pixels(designed.twips.height()));
    const FormControls c = FormBuilder(this).build(designed);
    m_drives = c.at<QComboBox>("Drive1");
    m_drives->addItems(driveRoots());
    connect(m_drives, &QComboBox::activated, this, &PickerWindow::onDriveChosen);
    m_dirs = c.at<QListWidget>("Dir1");

    QPushButton* cancel = nullptr;
    QPushButton* explorer = nullptr;
    // Each case binds the button names of its own layout. The folder kinds leave m_files null, and
    // AutoCADExe leaves explorer null; the checks below rely on both.
    switch (kind) {
    case Kind::AutoCADExe:
        setWindowTitle(QStringLiteral("Select AutoCAD EXE"));
        m_files = c.at<QListWidget>("File1");
        cancel = c.at<QPushButton>("cmdCancel");
        m_ok = c.at<QPushButton>("cmdOK");
        // OK stays disabled until onFileClicked accepts a clicked file as a program choice.
        m_ok->setEnabled(false);
        break;
    case Kind::TextEditor:
        setWindowTitle(QStringLiteral("Select Text Editor EXE"));
        m_files = c.at<QListWidget>("File1");
        explorer = c.at<QPushButton>("TXTEDITORExplorer");
        cancel = c.at<QPushButton>("TXTEDITORCommandCancel");
        m_ok = c.at<QPushButton>("TXTEDITORCommandOk");
        // Only the text editor picker treats a double-click on a file as OK.
        connect(m_files, &QListWidget::itemDoubleClicked, this, [this] { onOk(); });
        break;
    case Kind::ScriptFolder:
        setWindowTitle(QStringLiteral("Select AutoCAD SUPPORT Directory"));
        explorer = c.at<QPushButton>("SCRSelectExplorer");
        cancel = c.at<QPushButton>("SCRSelectCommandCancel");
        m_ok = c.at<QPushButton>("SCRSelectCommandOk");
        break;
    case Kind::SaveAsFolder:
        setWindowTitle(QStringLiteral("Select Output Directory"));
        explorer = c.at<QPushButton>("OUTSelectExplorer");
        cancel = c.at<QPushButton>("OUTSelectCommandCancel");
        m_ok = c.at<QPushButton>("OUTSelectCommandOk");
        break;
    }
    connect(m_ok, &QPushButton::clicked, this, &PickerWindow::onOk);
    // Cancel only hides the window, so picked() is not emitted and the folder is still there at
    // the next opening.
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    connect(m_dirs, &QListWidget::itemActivated, this, &PickerWindow::onDirectoryActivated);
    if (m_files)
        connect(m_files, &QListWidget::itemClicked, this, &PickerWindow::onFileClicked);
    if (explorer) {
        connect(explorer, &QPushButton::clicked, this,
                [this] { ExploreFolder(m_services.starter, m_directory); });
    }
    // The first folder is the process's current directory. Later openings show whatever folder was
    // last set.
    setDirectory(QDir::currentPath());
}

void PickerWindow::openModal() {
    // The window is centred only the first time, so a reopened picker comes back where it was
    // left.
    if (!m_shownOnce) {
        m_shownOnce = true;
        centreOnScreen(this);
    }
    exec();
}

void PickerWindow::setDirectory(const QString& path) {
    m_directory = QDir::cleanPath(QDir(path).absolutePath());

    // The mount root of the folder selects the Drive1 entry. When QStorageInfo gives no root, the
    // filesystem root is looked up instead. A root that is not in the list leaves Drive1
    // unchanged.
    const QString root = QStorageInfo(m_directory).rootPath();
    const int driveIndex = m_drives->findText(root.isEmpty() ? QDir::rootPath() : root);
    if (driveIndex >= 0)
        m_drives->setCurrentIndex(driveIndex);

    // Dir1 is filled before File1. Both read m_directory, which was set above.
    fillDirectoryListBox(m_dirs, m_directory);
    fillFiles();
}

void PickerWindow::fillFiles() {
    if (!m_files)
        return;
    m_files->clear();
    m_files->addItems(ProgramFilesIn(m_directory, hostPathStyle()));
}

QString PickerWindow::selectedFile() const {
    // A current item that is not selected counts as no file, so a cleared selection gives an empty
    // result.
    if (!m_files || !m_files->currentItem() || !m_files->currentItem()->isSelected())
        return {};
    return m_files->currentItem()->text();
}

void PickerWindow::onDriveChosen(int index) {
    const QString root = m_drives->itemText(index);
    // An unreadable or missing root shows a warning and falls back to the first entry, and the
    // folder changes to that entry.
    if (!QFileInfo(root).isReadable() || !QDir(root).exists()) {
        m_services.boxes.ok(kAlertTitle, optionsTexts::kDriveText);
        m_drives->setCurrentIndex(0);
        setDirectory(m_drives->itemText(0));
        return;
    }
    setDirectory(root);
}

void PickerWindow::onDirectoryActivated(QListWidgetItem* item) {
    if (item)
        setDirectory(item->data(kDirectoryPathRole).toString());
}

void PickerWindow::onFileClicked(QListWidgetItem* item) {
    if (m_kind != Kind::AutoCADExe || !item)
        return;
    const QFileInfo info(QDir(m_directory).filePath(item->text()));
    // This only ever enables OK. A later click on a file that is not a program leaves OK enabled.
    if (IsProgramChoice(item->text(), info.isExecutable(), hostPathStyle()))
        m_ok->setEnabled(true);
}

void PickerWindow::onOk() {
    QString result;
    // For SaveAsFolder, cleanPath has already removed any trailing slash except on "/", so /home/u
    // becomes /home/u/ while "/" stays "/".
    if (m_kind == Kind::ScriptFolder)
        result = PickedScriptPath(m_directory, hostPathStyle());
    else if (m_kind == Kind::SaveAsFolder)
        result = m_directory.endsWith(u'/') ? m_directory : m_directory + u'/';
    else
        result = PickedFilePath(m_directory, selectedFile(), hostPathStyle());
    // picked() is emitted before hide(), so the receiver fills its box while the picker is still
    // open.
    emit picked(result);
    hide();
}

} // namespace kestrune
