/*
 * Splits, joins and normalizes paths as text, by the separator of the chosen style; nothing here
 * looks at the file system.
 */
#include "platform/PathHelpers.h"

#include "platform/CodePoints.h"

#include <QList>
#include <QStringList>

namespace kestrune {

QString DirectoryOf(const QString& path, PathStyle style) {
    const qsizetype at = path.lastIndexOf(separatorOf(style));
    // The separator is kept: "dw/a.dwg" gives "dw/", so JoinPath adds none.
    return at < 0 ? QString() : path.left(at + 1);
}

QString FileNameOf(const QString& path, PathStyle style) {
    const qsizetype at = path.lastIndexOf(separatorOf(style));
    return at < 0 ? path : path.mid(at + 1);
}

std::optional<QString> BaseNameOf(const QString& path, PathStyle style) {
    // A view, not a copy: a compile asks this for every drawing.
    const qsizetype at = path.lastIndexOf(separatorOf(style));
    const QStringView name = at < 0 ? QStringView(path) : QStringView(path).mid(at + 1);
    // Counting code points makes a surrogate pair one character: "ab.dwg" has 6 and gives "ab",
    // while "a.b" has 3 and gives nullopt.
    const qsizetype count = codePointCount(name);
    if (count < 4)
        return std::nullopt;
    return leftCodePoints(name, count - 4).toString();
}

QString JoinPath(const QString& dir, const QString& name, PathStyle style) {
    const QChar sep = separatorOf(style);
    // An empty folder gives the name alone, with no leading separator.
    if (dir.isEmpty())
        return name;
    return dir.endsWith(sep) ? dir + name : dir + sep + name;
}

QString CleanAbsolutePath(const QString& path, const QString& currentDir) {
    const QString whole = path.startsWith(u'/') ? path : currentDir + u'/' + path;
    QStringList parts;
    for (const QStringView part : QStringView(whole).split(u'/')) {
        if (part.isEmpty() || part == u".")
            continue;
        if (part == u"..") {
            // A ".." with nothing before it is dropped, so "/../a" gives "/a".
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part.toString());
    }
    // With no parts left the result is "/" alone.
    return u'/' + parts.join(u'/');
}

} // namespace kestrune
