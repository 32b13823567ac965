/*
 * Drives the version scan dialog: the user picks a folder with the drive box and folder list,
 * checks version boxes, starts a DwgVersionScan and copies its list to the drawing queue. The scan
 * runs on the GUI thread and pumps events at each folder. m_scanning and setControlsEnabled
 * therefore stop the user from starting a second scan, changing folder, copying or closing while
 * it runs. m_copyEnabled and m_appendEnabled remember what the copy button and append box should
 * show once the controls come back.
 */
#include "dwg/widgets/frmDWGRevScan.h"

#include "shell/Options.h"
#include "dwg/DwgRelease.h"
#include "gui/BusyPointer.h"
#include "gui/DirectoryListBox.h"
#include "gui/FormBuilder.h"
#include "queue/DrawingQueue.h"
#include "platform/DriveList.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

namespace kestrune {


frmDWGRevScan::frmDWGRevScan(AppServices& services, DrawingQueue& queue, const QString& folder,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_queue(queue), m_scan(services.boxes, services.env.style) {
    setObjectName(QStringLiteral("frmDWGRevScan"));
    setWindowTitle(QStringLiteral(" Scan for DWG files by AutoCAD Version"));
    setModal(true);
    // Qt deletes the dialog once it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(pixels(layout().twips.width()), pixels(layout().twips.height()));

    const FormControls c = FormBuilder(this).build(layout());
    m_drives = c.at<QComboBox>("Drive1");
    m_drives->addItems(DriveList());
    m_dirs = c.at<QListWidget>("Dir1");
    for (const DwgScanChoice& choice : dwgScanChoices()) {
        // Boxes and texts are appended at the same index, so checkedVersionTexts can pair them by
        // position.
        auto* box = c.at<QCheckBox>(choice.objectName.toLatin1().constData());
        box->setChecked(choice.checkedAtStart);
        connect(box, &QCheckBox::clicked, this, &frmDWGRevScan::updateStartButton);
        m_versionBoxes.append(box);
        m_versionTexts.append(choice.versionText);
    }
    m_start = c.at<QPushButton>("cmdStartScan");
    m_list = c.at<QListWidget>("List1");
    m_copy = c.at<QPushButton>("cmdCopyToQueue");
    m_append = c.at<QCheckBox>("chkAppendtoQueue");

    m_copy->setEnabled(false);
    m_append->setChecked(true);
    // Appending is offered only when the queue already holds entries; the box starts checked
    // either way.
    m_appendEnabled = m_queue.Count() > 0;
    m_append->setEnabled(m_appendEnabled);
    updateStartButton();

    connect(m_drives, &QComboBox::activated, this, &frmDWGRevScan::onDriveChosen);
    connect(m_dirs, &QListWidget::itemActivated, this, &frmDWGRevScan::onDirectoryActivated);
    connect(m_start, &QPushButton::clicked, this, &frmDWGRevScan::startScan);
    connect(m_copy, &QPushButton::clicked, this, &frmDWGRevScan::copyToQueue);
    // Called last, because it needs the drive box and folder list set up above.
    setDirectory(folder);
}

void frmDWGRevScan::setDirectory(const QString& path) {
    m_directory = QDir::cleanPath(QDir(path).absolutePath());

    const QString root = QStorageInfo(m_directory).rootPath();
    // A path whose root is not among the drive names falls back to the first drive entry.
    const int driveIndex = m_drives->findText(root.isEmpty() ? QDir::rootPath() : root);
    m_drives->setCurrentIndex(driveIndex >= 0 ? driveIndex : 0);

    fillDirectoryListBox(m_dirs, m_directory);
}

void frmDWGRevScan::onDriveChosen(int index) {
    const QString root = m_drives->itemText(index);
    // An unreadable or missing drive resets the choice to the first entry and its folder before
    // the alert box is shown.
    if (!QFileInfo(root).isReadable() || !QDir(root).exists()) {
        m_drives->setCurrentIndex(0);
        setDirectory(m_drives->itemText(0));
        m_services.boxes.ok(kAlertTitle, optionsTexts::kDriveText);
        return;
    }
    setDirectory(root);
}

void frmDWGRevScan::onDirectoryActivated(QListWidgetItem* item) {
    // The folder stays fixed while a scan walks, even if an activation arrives through pumped
    // events.
    if (item && !m_scanning)
        setDirectory(item->data(kDirectoryPathRole).toString());
}

QStringList frmDWGRevScan::checkedVersionTexts() const {
    QStringList texts;
    for (int i = 0; i < m_versionBoxes.size(); ++i) {
        if (m_versionBoxes[i]->isChecked())
            texts.append(m_versionTexts[i]);
    }
    return texts;
}

void frmDWGRevScan::updateStartButton() {
    m_start->setEnabled(DwgVersionScan::canStart(checkedVersionTexts()));
}

void frmDWGRevScan::setControlsEnabled(bool enabled) {
    // While the walk lets events run, nothing may start a second walk, change the folder or
    // copy a list that is still growing.
    m_drives->setEnabled(enabled);
    m_dirs->setEnabled(enabled);
    for (QCheckBox* box : m_versionBoxes)
        box->setEnabled(enabled);
    if (enabled) {
        updateStartButton();
        m_copy->setEnabled(m_copyEnabled);
        m_append->setEnabled(m_appendEnabled);
    } else {
        m_start->setEnabled(false);
        m_copy->setEnabled(false);
        m_append->setEnabled(false);
    }
}

void frmDWGRevScan::showNewEntries() {
    const QStringList& found = m_scan.list();
    // Adds only the rows past those already shown: with 3 rows shown and 5 found, entries 3 and 4
    // are added. This relies on the widget and the scan list being emptied together at the start
    // of a scan.
    for (qsizetype i = m_list->count(); i < found.size(); ++i)
        m_list->addItem(found[i]);
}

void frmDWGRevScan::startScan() {
    const QStringList versions = checkedVersionTexts();
    // The guard is needed because processEvents inside the walk can deliver another click.
    if (m_scanning || !DwgVersionScan::canStart(versions))
        return;
    m_scanning = true;
    m_list->clear();
    m_copyEnabled = false;
    setControlsEnabled(false);
    {
        BusyPointer busy;
        // The walk runs on this thread and lets the window paint at every folder; found
        // drawings appear as it goes.
        m_scan.start(m_directory, versions, [this](const QString&) {
            showNewEntries();
            QCoreApplication::processEvents();
        });
    }
    // The callback runs on entering a folder, before that folder's files are read, so drawings
    // from the last folder appear only here.
    showNewEntries();
    m_scanning = false;
    // Copy is allowed after the scan only when it found drawings.
    m_copyEnabled = m_scan.canCopy();
    setControlsEnabled(true);
}

QStringList frmDWGRevScan::listed() const {
    QStringList items;
    for (int i = 0; i < m_list->count(); ++i)
        items.append(m_list->item(i)->text());
    return items;
}

void frmDWGRevScan::copyToQueue() {
    if (m_scanning)
        return;
    // A checked append box adds the list after the queue's entries; an unchecked box replaces
    // them.
    const qint64 copied = m_scan.copyToQueue(m_queue, m_append->isChecked());
    emit queueCopied(copied);
}

void frmDWGRevScan::closeEvent(QCloseEvent* event) {
    // The walk still uses this window; closing waits until it ends.
    if (m_scanning) {
        // Ignoring the event keeps the dialog alive, and with it the objects the walk's callback
        // uses.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmDWGRevScan::reject() {
    // Escape does nothing during a scan, for the same reason.
    if (!m_scanning)
        QDialog::reject();
}

} // namespace kestrune
