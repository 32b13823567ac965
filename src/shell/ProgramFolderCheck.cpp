#include "shell/ProgramFolderCheck.h"

#include "platform/NameCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace kestrune {

namespace {

// access() answers for the user the program runs as, and reports a read-only mount as such
// even where the permission bits would let the administrator write.
bool canCreateIn(const QString& folder) {
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString withoutTrailingSeparator(QString folder) {
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

} // namespace

QString unwritableProgramFolder(const AppEnvironment& env) {
    const QString candidates[] = {env.programDir, env.dataDir(), env.scriptsDir()};
    for (qsizetype i = 0; i < qsizetype(std::size(candidates)); ++i) {
        const QString folder = withoutTrailingSeparator(candidates[i]);
        if (folder.isEmpty())
            continue;
        // DATA and SCRIPTS are created by the program when missing; only what is there counts.
        if (i > 0 && !QFileInfo(folder).isDir())
            continue;
        if (!canCreateIn(folder))
            return QDir::toNativeSeparators(folder);
    }
    return {};
}

QString programFolderNotWritableText(const QString& folder) {
    return QStringLiteral(
               "Kestrune cannot save anything in its folder\r\n\r\n%1\r\n\r\nbecause you may not write "
               "there. The queue, the user script, saved lists and templates would be lost when "
               "Kestrune closes. Copy the Kestrune folder to a place you may write to (your home "
               "folder, for example) and start it from there.")
        .arg(printableName(folder));
}

} // namespace kestrune
