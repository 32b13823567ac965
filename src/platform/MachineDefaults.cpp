#include "platform/MachineDefaults.h"

#include <QDir>
#include <QStandardPaths>

namespace kestrune {

QString machineSourceFolder() {
#ifdef Q_OS_WIN
    return {};
#else
    return QDir::homePath();
#endif
}

QString machineTextEditor() {
#ifdef Q_OS_WIN
    return {};
#else
    static const char* const editors[] = {"gnome-text-editor", "gedit", "kate", "kwrite",
                                          "mousepad",          "pluma", "xed",  "featherpad",
                                          "leafpad",           "geany"};
    for (const char* editor : editors) {
        if (!QStandardPaths::findExecutable(QString::fromLatin1(editor)).isEmpty())
            return QString::fromLatin1(editor);
    }
    return QStringLiteral("xdg-open");
#endif
}

} // namespace kestrune
