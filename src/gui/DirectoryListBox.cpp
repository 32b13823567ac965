/*
 * Shows folders in two ways. fillDirectoryListBox rebuilds a flat list of a folder's ancestors and
 * subfolders, storing each row's full path under kDirectoryPathRole for callers to read back.
 * attachFolderTree puts a read-only QFileSystemModel of directories under a tree view.
 */
#include "gui/DirectoryListBox.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QListWidget>
#include <QTreeView>

namespace kestrune {

void fillDirectoryListBox(QListWidget* list, const QString& dir) {
    list->clear();
    QStringList chain;
    // Climbs with cdUp and prepends each step, so the chain runs from the root down. For example,
    // "/home/a" gives "/", "/home", "/home/a"; the climb stops at the root or when cdUp fails.
    for (QDir d(dir);;) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& folder : chain) {
        // The first row shows the full root path; every later row shows only the last name,
        // indented two spaces per level.
        const QString name = depth == 0 ? folder : QFileInfo(folder).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, u' ') + name, list);
        item->setData(kDirectoryPathRole, folder);
        ++depth;
    }
    list->setCurrentRow(list->count() - 1);
    const QDir here(dir);
    for (const QString& sub :
         here.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase)) {
        // After the loop, depth equals the chain's length, so subfolders are indented one level
        // deeper than the row of dir itself.
        auto* item = new QListWidgetItem(QString(depth * 2, u' ') + sub, list);
        item->setData(kDirectoryPathRole, here.filePath(sub));
    }
}

QFileSystemModel* attachFolderTree(QTreeView* tree, QObject* owner) {
    auto* model = new QFileSystemModel(owner);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model->setReadOnly(true);
    model->setRootPath(QStringLiteral("/"));
    tree->setModel(model);
    // Only the name column stays; size, type and date columns are hidden.
    for (int column = 1; column < model->columnCount(); ++column)
        tree->hideColumn(column);
    tree->setHeaderHidden(true);
    return model;
}

} // namespace kestrune
