/*
 * Runs the File Lists dialog over the .LST or .TXT files of the data folder. The list widget shows
 * those files, and the buttons save the queue as a new list or view, rename or delete one, while a
 * double-click loads it. refreshView rebuilds the widget from the folder after each change that
 * can alter it. disableFileButtons turns View, Rename and Delete off wherever the selection may be
 * stale, so only a fresh single selection in onSelectionChanged enables them. Loading hides the
 * window and emits listLoaded; the rename window is made on first use and reports back through
 * renamed.
 */
#include "queue/widgets/frmFileLists.h"

#include "platform/BoxTitles.h"
#include "platform/TextEncoding.h"
#include "queue/SkippedNamesMessage.h"

#include "settings/Settings.h"
#include "gui/BusyPointer.h"
#include "gui/FormBuilder.h"
#include "gui/WindowPlace.h"
#include "platform/ProgramStarter.h"
#include "queue/DrawingQueue.h"
#include "queue/FileLists.h"
#include "platform/FileViewFilter.h"
#include "queue/widgets/frmFileListRename.h"
#include "script/Starters.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kestrune {

frmFileLists::frmFileLists(AppServices& services, const Settings& settings, DrawingQueue& queue,
                           QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_settings(settings), m_queue(queue) {
    setObjectName(QStringLiteral("frmFileLists"));
    setWindowTitle(QStringLiteral("File Lists"));
    setModal(true);
    setFixedSize(twipsRect(0, 0, layout().twips.width(), layout().twips.height()).size());

    const FormControls c = FormBuilder(this).build(layout());
    m_listFrame = c.at<QGroupBox>("Frame2");
    // chkClearList is read as the append flag passed to loadFileList.
    m_append = c.at<QCheckBox>("chkClearList");
    m_files = c.at<QListWidget>("File1");
    m_files->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view = c.at<QPushButton>("cmdView");
    m_rename = c.at<QPushButton>("cmdRename");
    m_delete = c.at<QPushButton>("cmdDelete");
    m_showTxt = c.at<QCheckBox>("chkShowTXT");
    m_name = c.at<QLineEdit>("txtbxListName");
    m_saveNew = c.at<QPushButton>("cmdSaveNew");
    m_saveNew->setAutoDefault(true);
    auto* exit = c.at<QPushButton>("cmdExit");

    // The frame is watched so that a double-click on it rereads the folder (see eventFilter).
    m_listFrame->installEventFilter(this);
    connect(m_files, &QListWidget::itemSelectionChanged, this, &frmFileLists::onSelectionChanged);
    connect(m_files, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { load(item->text()); });
    connect(m_showTxt, &QCheckBox::clicked, this, [this] {
        refreshView();
        // refreshView blocks the list's signals, so switching between .LST and .TXT empties the
        // selection without a selection signal; the buttons are turned off here instead.
        disableFileButtons();
    });
    connect(m_saveNew, &QPushButton::clicked, this, &frmFileLists::save);
    connect(m_view, &QPushButton::clicked, this, &frmFileLists::view);
    connect(m_rename, &QPushButton::clicked, this, &frmFileLists::rename);
    connect(m_delete, &QPushButton::clicked, this, &frmFileLists::deleteSelected);
    connect(exit, &QPushButton::clicked, this, [this] {
        hide();
        disableFileButtons();
    });
    // Esc leaves as "&Close" does.
    connect(this, &QDialog::finished, this, &frmFileLists::disableFileButtons);

    disableFileButtons();
    refreshView();
}

void frmFileLists::openModal() {
    // Save is offered only while the queue holds entries, and this is checked on each opening.
    m_saveNew->setEnabled(m_queue.Count() > 0);
    centreOnScreen(this);
    exec();
    // Runs however the modal run ended.
    disableFileButtons();
}

QStringList frmFileLists::listedFiles() const {
    QStringList names;
    for (int row = 0; row < m_files->count(); ++row)
        names.append(m_files->item(row)->text());
    return names;
}

void frmFileLists::refreshView() {
    // Case is ignored as the list files are shared with Windows machines, where it never counted.
    const FileViewFilter filter(m_showTxt->isChecked() ? QStringLiteral("*.TXT") : QStringLiteral("*.LST"));
    const QStringList names =
        QDir(m_services.env.dataDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    // Blocked so clearing fires no itemSelectionChanged, which would otherwise rerun
    // onSelectionChanged.
    const QSignalBlocker block(m_files);
    m_files->clear();
    m_files->addItems(filter.filter(names));
}

void frmFileLists::disableFileButtons() {
    for (QPushButton* b : {m_view, m_rename, m_delete})
        b->setEnabled(false);
}

void frmFileLists::onSelectionChanged() {
    // Single selection mode makes the count 0 or 1, so the buttons follow whether a row is
    // selected.
    const bool one = m_files->selectedItems().size() == 1;
    for (QPushButton* b : {m_view, m_rename, m_delete})
        b->setEnabled(one);
}

QString frmFileLists::selectedFile() const {
    const QList<QListWidgetItem*> selected = m_files->selectedItems();
    // An empty string means no single selection, and view and rename stop on it.
    return selected.size() == 1 ? selected.first()->text() : QString();
}

void frmFileLists::save() {
    BusyPointer busy;
    // The view is reread only when the save reports Saved; the file buttons are turned off either
    // way.
    if (saveFileList(m_services.env, m_name->text(), m_queue.Entries(), m_services.boxes) ==
        FileListSave::Saved)
        refreshView();
    disableFileButtons();
}

void frmFileLists::load(const QString& fileName) {
    bool windows1252 = false;
    QStringList skipped;
    {
        BusyPointer busy;
        // A list gone since the view was read leaves the queue and this window as they were.
        if (!loadFileList(m_services.env, fileName, m_append->isChecked(), m_queue, &skipped, &windows1252))
            return;
    }
    // The encoding notice comes before the window hides, and the skipped names are shown only
    // after listLoaded has gone out.
    if (windows1252)
        m_services.boxes.ok(kAppTitle, windows1252Notice(fileName), MsgIcon::Information);
    hide();
    emit listLoaded();
    if (!skipped.isEmpty())
        m_services.boxes.show(skippedNamesMessage(skipped));
}

void frmFileLists::view() {
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    // dataDir and the name are joined with no separator added here. The callback turns a request
    // from ViewBatchScript into textEditorSetupRequested.
    ViewBatchScript(
        m_services.starter, m_services.boxes, m_settings.text(Key::TextEditor),
        m_services.env.dataDir() + name, [this] { emit textEditorSetupRequested(); }, m_services.env.style);
}

frmFileListRename* frmFileLists::renameWindow() {
    // Created once with this window as its parent, and connected so that a successful rename
    // rereads the folder.
    if (!m_renameWindow) {
        m_renameWindow = new frmFileListRename(m_services, this);
        connect(m_renameWindow, &frmFileListRename::renamed, this, &frmFileLists::refreshView);
    }
    return m_renameWindow;
}

void frmFileLists::rename() {
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    renameWindow()->openFor(name);
    // The rename may have changed the selected name, so the buttons wait for a new selection.
    disableFileButtons();
}

void frmFileLists::deleteSelected() {
    QStringList names;
    for (const QListWidgetItem* item : m_files->selectedItems())
        names.append(item->text());
    if (names.isEmpty())
        return;
    // A failed delete leaves the view and the buttons as they were.
    if (!deleteFileLists(m_services.env, names))
        return;
    refreshView();
    disableFileButtons();
}

bool frmFileLists::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_listFrame && event->type() == QEvent::MouseButtonDblClick)
        refreshView();
    // The event is never consumed here; the base class decides what happens to it.
    return QDialog::eventFilter(watched, event);
}

} // namespace kestrune
