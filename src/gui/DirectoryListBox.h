#pragma once

#include <qnamespace.h>
#include <QString>

class QListWidget;

namespace kestrune {

/// The item data role that holds each row's full folder path.
inline constexpr int kDirectoryPathRole = Qt::UserRole;

/// Fills `list` as a directory list box shows `dir`: the folders from the root down to it,
/// each indented by its depth, then its subfolders (dot-folders included, sorted without
/// regard to case). The row of `dir` itself becomes current.
void fillDirectoryListBox(QListWidget* list, const QString& dir);

} // namespace kestrune
