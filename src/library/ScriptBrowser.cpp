/*
 * Widget-free helpers for the script browser. They build the paths it shows, read the viewer's
 * text, collect sub-scripts through the file walk and phrase its message boxes.
 */
#include "library/ScriptBrowser.h"

#include "platform/TextFile.h"

namespace kestrune {

QString ScriptBrowser::fileListPath(const QString& dir, const QString& fileName, PathStyle style) {
    const QChar sep = separatorOf(style);
    // Example: "/s/" and "A.scr" give "/s/A.scr", and so does "/s".
    return dir.endsWith(sep) ? dir + fileName : dir + sep + fileName;
}

std::optional<QString> ScriptBrowser::viewerTextOf(const QString& path) {
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    // A file that opens but has no text-box form empties the viewer instead of leaving its text.
    return textBoxFromFileText(decodeText(*bytes)).value_or(QString());
}

qint64 ScriptBrowser::collectSubScripts(const QString& dir, QStringList& paths,
                                        const WalkCallbacks& callbacks) {
    return AddFilesRecursive(dir, QStringLiteral("*.SCR"), paths, callbacks);
}

MessageBoxRequest ScriptBrowser::scanCompleteMessage(qint64 added) {
    return {kScanCompleteTitle, scanCompleteText(added), MsgIcon::None, MsgButtons::Ok, {}};
}

MessageBoxRequest ScriptBrowser::overwriteQuestion() {
    return {QStringLiteral("Overwrite?"),
            QStringLiteral("Are you sure you want to overwrite the existing script in Kestrune?"),
            MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::No};
}

QString ScriptBrowser::scriptNameOf(const QString& shownPath, PathStyle style) {
    const QString name = shownPath.mid(shownPath.lastIndexOf(separatorOf(style)) + 1);
    // Example: "/s/Plot.scr" gives "Plot.scr", then "Plot"; a name under four characters gives an
    // empty string rather than a negative count.
    return name.left(std::max<qsizetype>(0, name.size() - 4));
}

} // namespace kestrune
