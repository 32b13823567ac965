#include "script/widgets/frmWriteScriptToLoc.h"

#include "app/AppServices.h"
#include "gui/FormBuilder.h"
#include "queue/DriveList.h"
#include "script/Starters.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

namespace kestrune {

namespace {
constexpr int kPathRole = Qt::UserRole;

QListWidget* list(QWidget* parent, const char* name, QRect twips) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(l, twips.x(), twips.y(), twips.width(), twips.height());
    return l;
}
} // namespace

frmWriteScriptToLoc::frmWriteScriptToLoc(AppServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_services(services) {
    setObjectName(QStringLiteral("frmWriteScriptToLoc"));
    setWindowTitle(QStringLiteral(" Create Script in Another Location"));
    setModal(true);
    setFixedSize(twipsRect(0, 0, 7320, 5160).size());

    FormBuilder f(this);
    m_drives = f.comboBox("Drive1", QRect(120, 120, 3375, 315));
    m_drives->addItems(DriveList());
    m_dirs = list(this, "Dir1", QRect(120, 480, 3375, 3375));
    m_filter = f.textBox("tbFilter", QRect(3720, 120, 3375, 315), QStringLiteral("*.scr"));
    m_files = list(this, "File1", QRect(3720, 480, 3375, 2895));
    auto* remove = f.button("cmdDeleteSCR", QRect(3720, 3480, 1215, 375), QStringLiteral("&Delete"),
                            QStringLiteral("Delete Selected File"));
    f.label("Label1", QRect(120, 4020, 1935, 285), QStringLiteral("Output Script Filename:"));
    m_name = f.textBox("tbFilename", QRect(2160, 3990, 4935, 315));
    m_create = f.button("cmdCreate", QRect(3720, 4560, 1575, 375), QStringLiteral("&Create/Save"),
                        QStringLiteral("Create/Save Batch Script to user defined location"));
    m_create->setDefault(true);
    m_create->setEnabled(false);
    auto* cancel = f.button("cmdCancel", QRect(5520, 4560, 1575, 375), QStringLiteral("Cancel"));

    connect(m_drives, &QComboBox::activated, this,
            [this](int index) { setFolder(m_drives->itemText(index)); });
    connect(m_dirs, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setFolder(item->data(kPathRole).toString()); });
    connect(m_filter, &QLineEdit::textChanged, this, &frmWriteScriptToLoc::fillFiles);
    connect(m_files, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_name->setText(item->text()); });
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        OpenWithShell(m_services.starter, QDir(m_folder).filePath(item->text()));
    });
    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_create->setEnabled(!text.isEmpty()); });
    connect(remove, &QPushButton::clicked, this, &frmWriteScriptToLoc::onDelete);
    connect(m_create, &QPushButton::clicked, this, &frmWriteScriptToLoc::onCreate);
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);

    m_hooks.refreshFiles = [this] { fillFiles(); };
    m_hooks.hide = [this] { hide(); };
    setFolder(QDir::currentPath());
}

void frmWriteScriptToLoc::setCompile(std::function<QString()> scrOutputPath,
                                     std::function<void(const QString&)> setScrOutputPath,
                                     std::function<bool()> compile) {
    m_hooks.scrOutputPath = std::move(scrOutputPath);
    m_hooks.setScrOutputPath = std::move(setScrOutputPath);
    m_hooks.compile = std::move(compile);
}

void frmWriteScriptToLoc::follow(const QString& folder) {
    setFolder(folder);
}

void frmWriteScriptToLoc::setFolder(const QString& folder) {
    m_folder = QDir::cleanPath(QDir(folder).absolutePath());
    const QString root = QStorageInfo(m_folder).rootPath();
    const int drive = m_drives->findText(root.isEmpty() ? QDir::rootPath() : root);
    if (drive >= 0)
        m_drives->setCurrentIndex(drive);

    // A folder list box: the folders from the root down to this one, then its subfolders.
    m_dirs->clear();
    QStringList chain;
    for (QDir d(m_folder);;) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& path : chain) {
        auto* item = new QListWidgetItem(
            QString(depth * 2, u' ') + (depth == 0 ? path : QFileInfo(path).fileName()), m_dirs);
        item->setData(kPathRole, path);
        ++depth;
    }
    m_dirs->setCurrentRow(m_dirs->count() - 1);
    for (const QString& sub :
         QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(QString(depth * 2, u' ') + sub, m_dirs);
        item->setData(kPathRole, QDir(m_folder).filePath(sub));
    }
    fillFiles();
}

void frmWriteScriptToLoc::fillFiles() {
    m_files->clear();
    // The pattern ignores case, as the scripts written here end in ".SCR".
    QDir dir(m_folder);
    dir.setNameFilters(m_filter->text().split(u';', Qt::SkipEmptyParts));
    m_files->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QString frmWriteScriptToLoc::selectedFile() const {
    const QListWidgetItem* item = m_files->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void frmWriteScriptToLoc::onDelete() {
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    if (ScriptToLocation::deleteListed(m_folder, name, m_services.boxes))
        fillFiles();
}

void frmWriteScriptToLoc::onCreate() {
    if (!m_hooks.compile)
        return;
    ScriptToLocation::write(m_folder, m_name->text(), m_hooks, m_services.boxes);
}

} // namespace kestrune
