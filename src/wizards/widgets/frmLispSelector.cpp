#include "wizards/widgets/frmLispSelector.h"

#include "gui/DirectoryListBox.h"
#include "gui/FormBuilder.h"
#include "gui/WindowPlace.h"
#include "wizards/LispLoadLine.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>

namespace kestrune {

frmLispSelector::frmLispSelector(const QString& startDir, PathStyle style, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_style(style) {
    setObjectName(QStringLiteral("frmLispSelector"));
    setWindowTitle(QStringLiteral(" Select LSP File"));
    setModal(true);
    setFixedSize(pixels(layout().twips.width()), pixels(layout().twips.height()));

    const FormControls c = FormBuilder(this).build(layout());
    m_drives = c.at<QComboBox>("Drive1");
    m_dirs = c.at<QListWidget>("Dir1");
    m_files = c.at<QListWidget>("File1");
    auto* cancel = c.at<QPushButton>("cmdCancel");
    m_ok = c.at<QPushButton>("cmdOk");
    m_ok->setEnabled(false);

    fillDrives();
    connect(m_drives, &QComboBox::activated, this, [this](int row) {
        // A drive's "current directory" is its root here: Linux keeps one current directory.
        setDirectory(m_drives->itemText(row));
    });
    connect(m_dirs, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setDirectory(item->data(kDirectoryPathRole).toString()); });
    connect(m_files, &QListWidget::itemClicked, this, &frmLispSelector::onFileClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, &frmLispSelector::onOk);

    setDirectory(startDir.isEmpty() ? QDir::homePath() : startDir);
    centreOnScreen(this);
}

void frmLispSelector::fillDrives() {
    for (const QFileInfo& drive : QDir::drives())
        m_drives->addItem(drive.path());
}

void frmLispSelector::setDirectory(const QString& dir) {
    // Without a trailing separator, as the folder tree names its rows.
    m_dir = QDir::cleanPath(dir);
    const QDir d(m_dir);
    // The folder tree every other picker shows: the path from the root down, then subfolders.
    fillDirectoryListBox(m_dirs, m_dir);
    m_files->clear();
    // The name filter matches without regard to case (no QDir::CaseSensitive), as the
    // "*.lsp" pattern always has: plot.LsP is listed.
    m_files->addItems(
        d.entryList({QStringLiteral("*.lsp")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase));
    setToolTip(m_dir);
}

QStringList frmLispSelector::files() const {
    QStringList names;
    for (int i = 0; i < m_files->count(); ++i)
        names << m_files->item(i)->text();
    return names;
}

void frmLispSelector::onFileClicked(QListWidgetItem* item) {
    // Once enabled it stays so, whatever is clicked next.
    if (item && LispSelectorAccepts(item->text()))
        m_ok->setEnabled(true);
}

void frmLispSelector::onOk() {
    QListWidgetItem* item = m_files->currentItem();
    if (!item)
        return;
    const CadPathMap::Parsed map =
        CadPathMap::parse(m_settings ? m_settings->text(Key::CADPathMap) : QString());
    QString problem = map.error;
    const std::optional<LispFolder> folder =
        map.map ? lispFolderForCad(m_dir, m_style, *map.map, &problem) : std::nullopt;
    if (!folder) {
        // The line would name a file the CAD program cannot reach: the dialog stays open.
        if (m_boxes)
            m_boxes->ok(kAlertTitle, problem);
        return;
    }
    emit lineChosen(LispSelectorLine(folder->programDir, item->text(), folder->style));
    accept();
}

void frmLispSelector::closeEvent(QCloseEvent* event) {
    event->ignore();
}

} // namespace kestrune
