/*
 * Runs a modal browser for ".scr" files and hands the viewed script back to its owner.
 * setDirectory moves the drive list, directory list and file list together; drive picks and
 * directory double-clicks go through it. Clicking a file or a collected path loads it into the
 * viewer through showFile, which also remembers the path for the script name. "+" walks the tree
 * into the path list, and the copy button, enabled only while the viewer holds text, emits
 * scriptHandedOver and hides the window.
 */
#include "library/widgets/frmScrBrowser.h"

#include "gui/BusyPointer.h"
#include "gui/DirectoryListBox.h"
#include "gui/FormBuilder.h"
#include "gui/WindowPlace.h"
#include "library/ScriptBrowser.h"
#include "platform/DriveList.h"
#include "platform/FileViewFilter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTextDocument>

namespace kestrune {

namespace {

// The viewer keeps its lines apart with its own separator; scripts end their lines in CR LF.
QString fromViewer(const QPlainTextEdit* viewer) {
    // toRawText keeps U+2029 between blocks; each becomes CR LF, so viewer lines "a" and "b" come
    // back as "a\r\nb".
    QString text = viewer->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

} // namespace

frmScrBrowser::frmScrBrowser(AppServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_services(services) {
    setObjectName(QStringLiteral("frmScrBrowser"));
    setWindowTitle(ScriptBrowser::kCaption);
    setModal(true);
    setFixedSize(twipsRect(0, 0, layout().twips.width(), layout().twips.height()).size());

    const FormControls c = FormBuilder(this).build(layout());
    m_frame = c.at<QGroupBox>("Frame1");
    m_drives = c.at<QComboBox>("DriveScrBrowse");
    m_drives->addItems(DriveList());
    m_dirs = c.at<QListWidget>("DirScrBrowse");
    m_files = c.at<QListWidget>("FSelScrBrowse");
    m_viewer = c.at<QPlainTextEdit>("tbScriptBrowse");
    m_collect = c.at<QPushButton>("cmdGetSubScripts");
    m_paths = c.at<QListWidget>("lstSCRPath");
    m_copy = c.at<QPushButton>("cmdCopyToKestrune");

    m_frame->installEventFilter(this);
    connect(m_drives, &QComboBox::activated, this, &frmScrBrowser::onDriveChosen);
    // Double-click or Enter opens a directory; the path comes from the item's kDirectoryPathRole
    // data, not its shown text.
    connect(m_dirs, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setDirectory(item->data(kDirectoryPathRole).toString()); });
    connect(m_files, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showFile(ScriptBrowser::fileListPath(m_dir, item->text())); });
    connect(m_paths, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showFile(item->text()); });
    // The copy button follows the viewer: enabled only while it holds text.
    connect(m_viewer, &QPlainTextEdit::textChanged, this,
            [this] { m_copy->setEnabled(!m_viewer->document()->isEmpty()); });
    connect(m_collect, &QPushButton::clicked, this, &frmScrBrowser::collectSubScripts);
    connect(m_copy, &QPushButton::clicked, this, &frmScrBrowser::handOver);

    m_viewer->clear();
    m_copy->setEnabled(false);
    // Starts on the process's current directory; if that fails setDirectory's check, the lists
    // stay empty.
    setDirectory(QDir::currentPath());
}

void frmScrBrowser::openModal() {
    centreOnScreen(this);
    exec();
}

bool frmScrBrowser::setDirectory(const QString& dir) {
    // An empty or non-directory path returns false before anything changes.
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return false;
    // Stored absolute and cleaned, so "C:/a/../b/" becomes "C:/b".
    m_dir = QDir::cleanPath(QDir(dir).absolutePath());
    const QString root = QStorageInfo(m_dir).rootPath();
    // The drive entry is matched by root path, falling back to the file system root; with no match
    // the drive list keeps its choice.
    const int drive = m_drives->findText(root.isEmpty() ? QDir::rootPath() : root);
    if (drive >= 0)
        m_drives->setCurrentIndex(drive);
    fillDirectories();
    fillFiles();
    return true;
}

void frmScrBrowser::fillDirectories() {
    fillDirectoryListBox(m_dirs, m_dir);
}

void frmScrBrowser::fillFiles() {
    // "*.scr" without regard to case, as the script list of the main window.
    const FileViewFilter filter(QStringLiteral("*.scr"));
    m_files->clear();
    // Hidden and system files are included and sorted by name without regard to case before the
    // filter keeps the scripts.
    m_files->addItems(filter.filter(
        QDir(m_dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase)));
}

void frmScrBrowser::onDriveChosen(int index) {
    const QString root = m_drives->itemText(index);
    // A volume that cannot be listed keeps the lists where they were.
    if (!QFileInfo(root).isReadable() || !setDirectory(root)) {
        // An unreadable root is not even tried; either failure puts the drive list back on m_dir's
        // drive, or on the first entry if that root is not listed.
        const int here = m_drives->findText(QStorageInfo(m_dir).rootPath());
        m_drives->setCurrentIndex(here >= 0 ? here : 0);
    }
}

QStringList frmScrBrowser::listedScripts() const {
    QStringList names;
    for (int row = 0; row < m_files->count(); ++row)
        names.append(m_files->item(row)->text());
    return names;
}

QStringList frmScrBrowser::collectedPaths() const {
    QStringList paths;
    for (int row = 0; row < m_paths->count(); ++row)
        paths.append(m_paths->item(row)->text());
    return paths;
}

QString frmScrBrowser::viewerText() const {
    return fromViewer(m_viewer);
}

void frmScrBrowser::showFile(const QString& path) {
    const auto text = ScriptBrowser::viewerTextOf(path);
    // An unreadable file returns here, leaving the viewer and m_shown unchanged.
    if (!text)
        return;
    m_viewer->clear();
    m_viewer->setPlainText(*text);
    // m_shown gives the script name at the hand-over.
    m_shown = path;
}

void frmScrBrowser::collectSubScripts() {
    // The walk lets events run, so a second click could otherwise start another walk.
    if (m_walking)
        return;
    // The flag and the disabled button both guard the walk until it ends.
    m_walking = true;
    m_collect->setEnabled(false);
    QStringList found;
    qint64 added = 0;
    {
        // BusyPointer lives only for this block, so the pointer is restored before the message box
        // appears.
        BusyPointer busy;
        WalkCallbacks callbacks;
        // Events run as each directory is entered, so the window keeps painting during a long
        // walk.
        callbacks.enteringDirectory = [](const QString&) { QCoreApplication::processEvents(); };
        added = ScriptBrowser::collectSubScripts(m_dir, found, callbacks);
        // New paths go after those of earlier walks; the list is never cleared here.
        m_paths->addItems(found);
    }
    m_collect->setEnabled(true);
    m_walking = false;
    // The count shown is the value ScriptBrowser::collectSubScripts returned.
    m_services.boxes.show(ScriptBrowser::scanCompleteMessage(added));
}

void frmScrBrowser::handOver() {
    // Over a non-empty user script any answer but Yes stops the hand-over.
    if (!m_userScriptEmpty && m_services.boxes.show(ScriptBrowser::overwriteQuestion()) != MsgAnswer::Yes)
        return;
    emit scriptHandedOver(viewerText(), ScriptBrowser::scriptNameOf(m_shown));
    // Hidden, not deleted, so the viewer and path list survive to the next opening.
    hide();
}

bool frmScrBrowser::eventFilter(QObject* watched, QEvent* event) {
    // A release over the frame re-reads the file list; the event still goes on to the base class.
    if (watched == m_frame && event->type() == QEvent::MouseButtonRelease)
        fillFiles();
    return QDialog::eventFilter(watched, event);
}

void frmScrBrowser::closeEvent(QCloseEvent* event) {
    // The close box discards the window: the next opening starts with an empty viewer and
    // path list. The owner holds it through a guarded pointer.
    event->accept();
    // deleteLater lets the close event finish before the object goes.
    deleteLater();
}

} // namespace kestrune
