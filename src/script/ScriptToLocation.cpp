/*
 * Builds the path of a batch script saved to a chosen folder, runs the caller's compile to it, and
 * deletes files of the list after a confirmation. write depends on the Steps callbacks for the
 * compile, the list refresh and the hide, and calls them in that order.
 */
#include "script/ScriptToLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kestrune {

QString ScriptToLocation::targetPath(const QString& folder, const QString& name, PathStyle style) {
    const QChar separator = style == PathStyle::Windows ? u'\\' : u'/';
    QString path = folder;
    if (!path.endsWith(separator))
        path += separator;
    path += name;
    // The extension check ignores case: "plan.scr" is kept, "plan" becomes "plan.SCR" and
    // "plan.scrx" becomes "plan.scrx.SCR".
    if (!path.toUpper().endsWith(QStringLiteral(".SCR")))
        path += QStringLiteral(".SCR");
    return path;
}

std::optional<QString> ScriptToLocation::write(const QString& folder, const QString& name, const Steps& steps,
                                                IMessageBoxes& boxes, PathStyle style) {
    const QString target = targetPath(folder, name, style);
    const bool written = steps.compile(target);
    // The refresh and hide run even when the compile failed, before the early return.
    if (steps.refreshFiles)
        steps.refreshFiles();
    if (steps.hide)
        steps.hide();
    if (!written)
        return std::nullopt;
    boxes.ok(kWrittenTitle,
             QStringLiteral("A batch script has been created in the following location:\r\n") + target);
    return target;
}

bool ScriptToLocation::deleteListed(const QString& folder, const QString& name, IMessageBoxes& boxes) {
    if (name.isEmpty() || name == u'.' || name == QStringLiteral("..") || name.contains(u'/') ||
        name.contains(QChar(0)))
        return false;
    const QFileInfo file(QDir(folder).filePath(name));
    // isSymLink is tested first because isFile follows a link to its target.
    if (file.isSymLink() || !file.isFile())
        return false;
    const MsgAnswer answer = boxes.show({kConfirmDeleteTitle,
                                         QStringLiteral("Are you sure you want to delete ") + name + u'?',
                                         MsgIcon::Warning,
                                         MsgButtons::YesNo,
                                         {}});
    // Any answer other than Yes leaves the file in place.
    if (answer != MsgAnswer::Yes)
        return false;
    return QFile::remove(file.filePath());
}

} // namespace kestrune
