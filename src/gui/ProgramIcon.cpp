#include "gui/ProgramIcon.h"

#include <QDir>
#include <QFileInfo>

namespace kestrune {

QIcon programIcon(const QString& programDir) {
    QIcon icon;
    const QDir icons(QDir(programDir).filePath(QStringLiteral("icons")));
    // Window managers pick the size they need from the list (_NET_WM_ICON); the PNG files
    // are drawn for their sizes, which scaling the vector icon would blur.
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString file = icons.filePath(QStringLiteral("kestrune-%1.png").arg(size));
        if (QFileInfo(file).isFile())
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

} // namespace kestrune
