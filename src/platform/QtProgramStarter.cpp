#include "platform/QtProgramStarter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kestrune {

QUrl DesktopUrlFor(const QString& target) {
    // A scheme of two letters or more ("http:", "mailto:", "file:"); one letter is a drive.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(target).hasMatch()) {
        const QUrl url(target, QUrl::TolerantMode);
        if (url.isValid())
            return url;
    }
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

StartResult QtProgramStarter::startDetached(const QString& program, const QStringList& arguments,
                                            const QString& workingFolder) {
    if (program.isEmpty())
        return StartResult::NotFound;

    QString resolved;
    if (program.contains(u'/') || program.contains(QDir::separator())) {
        // A relative path means the same file whatever folder the program is started in.
        const QFileInfo info(program);
        if (!info.exists())
            return StartResult::NotFound;
        resolved = info.absoluteFilePath();
    } else {
        resolved = QStandardPaths::findExecutable(program);
        if (resolved.isEmpty())
            return StartResult::NotFound;
    }

    QProcess process;
    process.setProgram(resolved);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    return process.startDetached() ? StartResult::Started : StartResult::Failed;
}

bool QtProgramStarter::openWithDefaultHandler(const QString& target) {
    return QDesktopServices::openUrl(DesktopUrlFor(target));
}

} // namespace kestrune
