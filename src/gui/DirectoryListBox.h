#pragma once

#include <qnamespace.h>
#include <QString>

class QFileSystemModel;
class QListWidget;
class QObject;
class QTreeView;

namespace kestrune {

/// The item data role that holds each row's full folder path.
inline constexpr int kDirectoryPathRole = Qt::UserRole;

/// Fills `list` as a directory list box shows `dir`: the folders from the root down to it,
/// each indented by its depth, then its subfolders (dot-folders included, sorted without
/// regard to case). The row of `dir` itself becomes current.
void fillDirectoryListBox(QListWidget* list, const QString& dir);

/// Gives `tree` the folders of the whole file system from "/" as one column without a header,
/// read only; the model belongs to `owner`.
QFileSystemModel* attachFolderTree(QTreeView* tree, QObject* owner);

} // namespace kestrune
