/*
 * Derives the program's folders from programDir and the path style. Each folder is built on
 * programPath, so exactly one separator follows the program folder.
 */
#include "settings/AppEnvironment.h"

namespace kestrune {

QString AppEnvironment::programPath() const {
    const QChar sep = separatorOf(style);
    // Adds the separator only when it is missing: "C:\" stays as it is, and "C:\Prog" becomes
    // "C:\Prog\".
    return programDir.endsWith(sep) ? programDir : programDir + sep;
}

QString AppEnvironment::dataDir() const {
    return programPath() + QStringLiteral("DATA") + separatorOf(style);
}
QString AppEnvironment::scriptsDir() const {
    // Unlike the other folders, no separator follows SCRIPTS.
    return programPath() + QStringLiteral("SCRIPTS");
}
QString AppEnvironment::lispDir() const {
    return programPath() + QStringLiteral("LISP") + separatorOf(style);
}
QString AppEnvironment::helpDir() const {
    return programPath() + QStringLiteral("help") + separatorOf(style);
}

bool AppEnvironment::runsFromRoot() const {
    // An empty programDir also counts as running from the root.
    return programDir.isEmpty() || programDir.endsWith(separatorOf(style));
}

QString programDirOf(const QString& applicationDirPath, PathStyle style) {
    if (style == PathStyle::Windows) {
        QString dir = applicationDirPath;
        // Only the separators change: "C:/Prog" becomes "C:\Prog". Other styles get the path
        // unchanged.
        dir.replace(u'/', u'\\');
        return dir;
    }
    return applicationDirPath;
}

} // namespace kestrune
