/*
 * Builds the drive list from mounted volumes, and gives directory boxes a folder normalizer and a
 * test whether a root can be listed.
 */
#include "platform/DriveList.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace kestrune {

QStringList DriveListOf(const QStringList& mountedRoots) {
    QStringList roots{QStringLiteral("/")};
    QStringList others;
    for (const QString& root : mountedRoots) {
        // Repeats, empty roots and any further "/" are dropped: {"/home", "/", "/boot", "/home"}
        // gives "/", "/boot", "/home".
        if (!root.isEmpty() && !roots.contains(root) && !others.contains(root))
            others.append(root);
    }
    std::sort(others.begin(), others.end());
    return roots + others;
}

QStringList DriveList() {
    QStringList mounted;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            mounted.append(volume.rootPath());
    }
    return DriveListOf(mounted);
}

QString cleanDirectory(const QString& dir) {
    const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
    return clean.isEmpty() ? QStringLiteral("/") : clean;
}

bool driveResponds(const QString& root) {
    const QFileInfo info(root);
    // Listing a folder needs both read and execute permission.
    return info.isDir() && info.isReadable() && info.isExecutable();
}

} // namespace kestrune
