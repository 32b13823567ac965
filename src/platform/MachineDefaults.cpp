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
    // The desktop's own choice first; an empty (not null) text when the machine has none, so
    // that no default names a program that is not there.
    static const char* const editors[] = {"xdg-open", "gnome-text-editor", "gedit",      "kate",    "kwrite",
                                          "mousepad", "pluma",             "xed",        "featherpad",
                                          "leafpad",  "geany"};
    for (const char* editor : editors) {
        if (!QStandardPaths::findExecutable(QString::fromLatin1(editor)).isEmpty())
            return QString::fromLatin1(editor);
    }
    return QStringLiteral("");
#endif
}

} // namespace kestrune
