#include "wizards/LispLoadLine.h"

namespace kestrune {

namespace {

// Inside an AutoLISP string a backslash starts an escape; after the slash rule none is left,
// so only what would end the string or the script line needs one.
QString escapedForLispString(const QString& path) {
    QString out;
    out.reserve(path.size());
    for (const QChar c : path) {
        if (c == u'"')
            out += QStringLiteral("\\\"");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString loadLineFor(QString path, PathStyle style) {
    path.replace(u'\\', u'/');
    if (style == PathStyle::Windows)
        return QStringLiteral("(LOAD \"") + path.toUpper() + QStringLiteral("\")\r\n");
    return QStringLiteral("(LOAD \"") + escapedForLispString(path) + QStringLiteral("\")\r\n");
}

} // namespace

QString LispLoadLine(const QString& programDir, const QString& fileName, PathStyle style) {
    return loadLineFor(programDir + QStringLiteral("/LISP/") + fileName, style);
}

QString LispSelectorLine(const QString& directory, const QString& fileName, PathStyle style) {
    return loadLineFor(directory + u'/' + fileName, style);
}

std::optional<LispFolder> lispFolderForCad(const QString& programDir, PathStyle style, const CadPathMap& map,
                                           QString* error) {
    if (map.isEmpty())
        return LispFolder{programDir, style};
    const std::optional<QString> cad = map.toCad(programDir);
    if (!cad) {
        if (error)
            *error = map.unmappedReason(programDir);
        return std::nullopt;
    }
    // The case-keeping form of the line: it turns every backslash into "/" and leaves the
    // rest as the map wrote it.
    return LispFolder{*cad, PathStyle::Posix};
}

bool LispSelectorAccepts(const QString& fileName) {
    return fileName.right(3).toUpper() == QStringLiteral("LSP");
}

} // namespace kestrune
