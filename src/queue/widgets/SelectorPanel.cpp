#include "queue/widgets/SelectorPanel.h"

#include "shell/LoadTexts.h"
#include "settings/Settings.h"
#include "gui/BusyPointer.h"
#include "gui/DirectoryListBox.h"
#include "gui/FileDropEvents.h"
#include "gui/FormBuilder.h"
#include "platform/ProgramStarter.h"
#include "platform/DriveList.h"
#include "platform/FileViewFilter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStringListModel>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

namespace kestrune {

namespace {

const QString kRoot = QStringLiteral("/");

} // namespace

SelectorPanel::SelectorPanel(AppServices& services, QWidget* host, QObject* parent)
    : QObject(parent), m_services(services) {
    setObjectName(QStringLiteral("SelectorPanel"));
    buildControls(host);
    setDrives(DriveList());
    m_viewPattern = m_pattern->text();
    setCurrentDirectory(QDir::homePath());
}

void SelectorPanel::apply(const Settings& s) {
    const QString source = s.text(Key::Source);
    if (!setCurrentDirectory(source)) {
        m_services.boxes.ok(loadtexts::kNoBigDealTitle,
                            loadtexts::kSourceUnavailable + source + u'\r' + loadtexts::kDefaulting);
        setCurrentDirectory(QDir::currentPath());
    }
    setPattern(s.text(Key::DWGPattern));
}

void SelectorPanel::collect(Settings& s) const {
    s.setText(Key::Source, currentDirectory());
    s.setText(Key::DWGPattern, pattern());
}

SelectorPanel::~SelectorPanel() = default;

void SelectorPanel::buildControls(QWidget* host) {
    const FormControls c = FormBuilder(host).build(layout());
    m_frame = c.at<QGroupBox>("Frame2");
    auto* wide = c.at<QPushButton>("cmdDirWideBrowser");
    auto* favs = c.at<QPushButton>("Command18");
    auto* addFav = c.at<QPushButton>("Command19");
    m_drive = c.at<QComboBox>("Drive1");
    m_tree = c.at<QTreeView>("Dir1");
    m_treeModel = attachFolderTree(m_tree, this);
    m_tree->setAcceptDrops(true);
    m_tree->viewport()->setAcceptDrops(true);
    m_tree->viewport()->installEventFilter(this);
    // Dot-folders stay out of the tree until the user asks for them here.
    m_showHidden = new QAction(QStringLiteral("Show Hidden Folders"), m_tree);
    m_showHidden->setObjectName(QStringLiteral("mnuShowHiddenFolders"));
    m_showHidden->setCheckable(true);
    m_tree->addAction(m_showHidden);
    m_tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_showHidden, &QAction::toggled, this, &SelectorPanel::setHiddenFoldersShown);

    auto* filter = c.at<QPushButton>("cmdFilterFormShow");
    m_pattern = c.at<QLineEdit>("tbDWGFilter");
    m_files = c.at<QListView>("File1");
    m_fileModel = new QStringListModel(this);
    m_files->setModel(m_fileModel);
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_files->setUniformItemSizes(true);
    m_files->installEventFilter(this);

    auto* quick = c.at<QPushButton>("cmdQuickPick");
    auto* explore = c.at<QPushButton>("Command4_explorer");

    m_frame->installEventFilter(this);

    connect(wide, &QPushButton::clicked, this, &SelectorPanel::wideBrowserRequested);
    connect(favs, &QPushButton::clicked, this, &SelectorPanel::favouritesRequested);
    connect(addFav, &QPushButton::clicked, this, &SelectorPanel::addFavouriteRequested);
    connect(filter, &QPushButton::clicked, this, [this] { emit filterWindowRequested(pattern()); });
    connect(quick, &QPushButton::clicked, this, &SelectorPanel::quickPickRequested);
    connect(explore, &QPushButton::clicked, this, [this] {
        // A desktop without a file manager for folders is reported as the queue's
        // "&Open Explorer in Directory" reports it, not passed over in silence.
        if (!openFolder(m_dir))
            m_services.boxes.ok(kAppTitle, QStringLiteral("Error 53 (File not found) in procedure "
                                                          "Command4_explorer_Click of Form frmMain"));
    });
    connect(m_drive, &QComboBox::activated, this, &SelectorPanel::onDriveActivated);
    // The tree's model reads folders in the background: show the current folder again once
    // the folders on its way have been read. The model sorts what it read a moment later, so
    // look a little after the first change. The look is not put off by later changes: in a
    // folder other programs keep writing to, changes never stop, and the highlight would never
    // come back.
    m_revealTimer = new QTimer(this);
    m_revealTimer->setSingleShot(true);
    m_revealTimer->setInterval(100);
    connect(m_revealTimer, &QTimer::timeout, this, &SelectorPanel::revealCurrent);
    const auto revealSoon = [this] {
        if (!m_revealTimer->isActive())
            m_revealTimer->start();
    };
    connect(m_treeModel, &QFileSystemModel::directoryLoaded, this, [this, revealSoon](const QString& loaded) {
        if (loaded == kRoot || m_dir == loaded || m_dir.startsWith(loaded + u'/'))
            revealSoon();
    });
    // Rows dropped and added on the way take the highlighted folder with them without a word
    // from the view, which is then left without a current folder.
    const auto followModel = [this, revealSoon] {
        if (treeFolder() != m_dir)
            revealSoon();
    };
    connect(m_treeModel, &QAbstractItemModel::rowsInserted, this, followModel);
    connect(m_treeModel, &QAbstractItemModel::rowsRemoved, this, followModel);
    connect(m_treeModel, &QAbstractItemModel::layoutChanged, this, followModel);
    connect(m_treeModel, &QAbstractItemModel::modelReset, this, followModel);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &SelectorPanel::onTreeCurrentChanged);
    connect(m_pattern, &QLineEdit::textChanged, this, &SelectorPanel::onPatternEdited);
    connect(m_files->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit fileSelectionChanged(int(m_files->selectionModel()->selectedRows().size())); });
    connect(m_files, &QListView::clicked, this, [this](const QModelIndex& index) {
        emit previewRequested(fileViewDirectory() + index.data().toString());
        // The preview window may have come up over the main window.
        if (QWidget* w = m_files->window()) {
            w->raise();
            w->activateWindow();
        }
    });
    connect(m_files, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { openFile(fileViewDirectory() + index.data().toString()); });
}

void SelectorPanel::setDrives(const QStringList& roots) {
    QStringList list{kRoot};
    for (const QString& r : roots)
        if (!list.contains(r))
            list.append(r);
    const QSignalBlocker block(m_drive);
    m_drive->clear();
    m_drive->addItems(list);
    selectDriveFor(m_dir.isEmpty() ? kRoot : m_dir);
}

QStringList SelectorPanel::drives() const {
    QStringList list;
    for (int i = 0; i < m_drive->count(); ++i)
        list.append(m_drive->itemText(i));
    return list;
}

QString SelectorPanel::currentDrive() const {
    return m_drive->currentText();
}

int SelectorPanel::driveIndexFor(const QString& dir) const {
    // The longest volume root that holds the directory.
    int best = 0;
    qsizetype bestLen = 0;
    for (int i = 0; i < m_drive->count(); ++i) {
        const QString root = m_drive->itemText(i);
        const bool holds =
            root == kRoot || dir == root || dir.startsWith(root.endsWith(u'/') ? root : root + u'/');
        if (holds && root.size() > bestLen) {
            best = i;
            bestLen = root.size();
        }
    }
    return best;
}

void SelectorPanel::selectDriveFor(const QString& dir) {
    const int best = driveIndexFor(dir);
    const QSignalBlocker block(m_drive);
    m_drive->setCurrentIndex(best);
}

void SelectorPanel::onDriveActivated(int index) {
    const QString root = m_drive->itemText(index);
    if (!driveResponds(root)) {
        reportDriveNotResponding();
        return;
    }
    applyDirectory(cleanDirectory(root));
}

void SelectorPanel::reportDriveNotResponding() {
    {
        const QSignalBlocker block(m_drive);
        m_drive->setCurrentIndex(0);
    }
    QApplication::restoreOverrideCursor();
    m_services.boxes.ok(kAlertTitle,
                        QStringLiteral("That Drive is not responding...\rPlease select another drive!"));
    applyDirectory(kRoot);
}

SelectorMove SelectorPanel::goTo(const QString& dir) {
    // A relative entry (one written on another system, such as C:\DWG\) names no folder here.
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir))
        return SelectorMove::DirectoryMissing;
    const QString clean = cleanDirectory(dir);
    if (!driveResponds(m_drive->itemText(driveIndexFor(clean)))) {
        reportDriveNotResponding();
        return SelectorMove::DriveNotResponding;
    }
    // The selector stays where it was rather than going to the drive of a vanished folder:
    // here nearly every folder's drive is "/", which would throw the user's place away.
    return setCurrentDirectory(clean) ? SelectorMove::Moved : SelectorMove::DirectoryMissing;
}

bool SelectorPanel::setCurrentDirectory(const QString& dir) {
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return false;
    applyDirectory(cleanDirectory(dir));
    return true;
}

QString SelectorPanel::treeFolder() const {
    const QString path = m_treeModel->filePath(m_tree->currentIndex());
    return path.isEmpty() ? QString() : cleanDirectory(path);
}

bool SelectorPanel::hiddenFoldersShown() const {
    return m_showHidden->isChecked();
}

void SelectorPanel::setHiddenFoldersShown(bool shown) {
    m_showHidden->setChecked(shown);
    const QDir::Filters base = QDir::AllDirs | QDir::NoDotAndDotDot;
    m_treeModel->setFilter(shown ? base | QDir::Hidden : base);
    revealCurrent();
}

void SelectorPanel::applyDirectory(const QString& dir) {
    const bool changed = dir != m_dir;
    m_dir = dir;
    m_revealRetries = 0;
    // A folder inside a dot-folder can only be highlighted when dot-folders are listed.
    if (!hiddenFoldersShown() && dir.contains(QStringLiteral("/.")))
        setHiddenFoldersShown(true);
    selectDriveFor(dir);
    {
        m_settingTree = true;
        m_tree->setCurrentIndex(m_treeModel->index(dir));
        revealCurrent();
        m_settingTree = false;
    }
    reloadFileView();
    if (changed)
        emit directoryChanged(m_dir);
}

void SelectorPanel::revealCurrent() {
    const QModelIndex index = m_treeModel->index(m_dir);
    // Right after the filter changes the model may not hold the folder yet, and on a busy
    // machine its reading can end before the new filter applies: look again shortly.
    if (!index.isValid() && m_revealRetries < 50) {
        ++m_revealRetries;
        m_revealTimer->start();
    }
    // The model re-reads and re-sorts folders on its own; the highlight stays on the folder
    // the file view shows whatever it did meanwhile.
    if (index.isValid() && m_tree->currentIndex() != index) {
        const bool setting = m_settingTree;
        m_settingTree = true;
        m_tree->setCurrentIndex(index);
        m_settingTree = setting;
    }
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        m_tree->expand(p);
    m_tree->scrollTo(index);
}

void SelectorPanel::onTreeCurrentChanged() {
    if (m_settingTree)
        return;
    const QString path = m_treeModel->filePath(m_tree->currentIndex());
    if (path.isEmpty() || cleanDirectory(path) == m_dir)
        return;
    applyDirectory(cleanDirectory(path));
}

QString SelectorPanel::pattern() const {
    return m_pattern->text();
}

void SelectorPanel::setPattern(const QString& text) {
    m_pattern->setText(text);
}

void SelectorPanel::onPatternEdited(const QString& text) {
    m_viewPattern = text;
    reloadFileView();
    emit patternChanged(text);
}

void SelectorPanel::reloadFileView() {
    const FileViewFilter filter(m_viewPattern);
    const QStringList all =
        filter.isValid()
            ? QDir(m_dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase)
            : QStringList();
    m_fileModel->setStringList(filter.filter(all));
    emit fileViewChanged();
    emit fileSelectionChanged(0);
}

void SelectorPanel::refreshFileView() {
    BusyPointer busy;
    reloadFileView();
}

QStringList SelectorPanel::filesInView() const {
    return m_fileModel->stringList();
}

QStringList SelectorPanel::selectedFilesInView() const {
    QModelIndexList rows = m_files->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList names;
    for (const QModelIndex& i : rows)
        names.append(i.data().toString());
    return names;
}

QString SelectorPanel::fileViewDirectory() const {
    return m_dir.endsWith(u'/') ? m_dir : m_dir + u'/';
}

bool SelectorPanel::openFolder(const QString& dir) {
    return m_services.starter.openWithDefaultHandler(dir);
}

bool SelectorPanel::openFile(const QString& path) {
    return m_services.starter.openWithDefaultHandler(path);
}

bool SelectorPanel::handleTreeDrop(const QStringList& paths) {
    // Only the first dropped path counts, and only when it is a folder.
    if (!paths.isEmpty() && QFileInfo(paths.first()).isDir()) {
        BusyPointer busy;
        applyDirectory(cleanDirectory(paths.first()));
    }
    emit dropHandled();
    return true;
}

bool SelectorPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree->viewport()) {
        if (handleFileDropEvent(event, [this](const QStringList& paths) { handleTreeDrop(paths); }))
            return true;
    } else if (watched == m_files && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Insert) {
            emit addSelectedRequested();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QModelIndex current = m_files->currentIndex();
            if (current.isValid())
                openFile(fileViewDirectory() + current.data().toString());
            return true;
        }
    } else if (watched == m_frame && event->type() == QEvent::MouseButtonRelease) {
        refreshFileView();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kestrune
