/*
 * Turns the text form of the CAD path map into pairs and local paths into what the CAD program is
 * given. parse() splits at ";", splits each item at an "=" followed by a Windows prefix, checks
 * both halves, refuses a repeated local folder and stops at the first bad item. toCad() and
 * unmappedReason() share longestMatch(), so the message names the same cause toCad met.
 */
#include "platform/CadPathMap.h"

#include "platform/NameCheck.h"

#include <QStringList>

namespace kestrune {

namespace {

// A share starts with two backslashes; a drive is an ASCII letter and ":", so "é:" is no prefix.
bool startsWindowsPrefix(QStringView text) {
    if (text.startsWith(u"\\\\"))
        return true;
    return text.size() >= 2 && text.at(1) == u':' && text.at(0).isLetter() && text.at(0).unicode() < 0x80;
}

// A Windows prefix must itself name a root or a folder on the CAD program's side: a forward
// slash or a character Windows refuses in a name would make every mapped path wrong.
bool windowsPrefixAccepted(const QString& windows) {
    if (!startsWindowsPrefix(windows) || windows.contains(u'/') || !scriptCanCarry(windows))
        return false;
    // The first two characters are skipped since a drive's second is its own ":"; "Z:\a:b" is
    // refused for the later colon.
    for (const QChar c : windows.mid(2))
        if (c == u':' || c == u'*' || c == u'?' || c == u'<' || c == u'>' || c == u'|')
            return false;
    return true;
}

// "/" passes here because toCad turns it into a separator afterwards.
bool restAccepted(QStringView rest) {
    for (const QChar c : rest)
        if (c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'<' || c == u'>' || c == u'|')
            return false;
    return true;
}

} // namespace

CadPathMap::Parsed CadPathMap::parse(const QString& text) {
    CadPathMap map;
    // Empty parts and blank items are skipped: "/=Z:\;" and "/=Z:\;;  " both hold one pair.
    const QStringList items = text.split(u';', Qt::SkipEmptyParts);
    for (const QString& raw : items) {
        const QString item = raw.trimmed();
        if (item.isEmpty())
            continue;
        qsizetype split = -1;
        // Each "=" is tried in turn: in "/data=old=Z:\" the first is followed by "old", no prefix,
        // so the second splits and the local folder is "/data=old".
        for (qsizetype at = item.indexOf(u'='); at >= 0; at = item.indexOf(u'=', at + 1))
            if (startsWindowsPrefix(QStringView(item).mid(at + 1))) {
                split = at;
                break;
            }
        const auto bad = [&](const QString& why) {
            return Parsed{std::nullopt,
                          QStringLiteral("The CAD path map entry \"%1\" %2.").arg(printableName(item), why)};
        };
        if (split < 0)
            return bad(
                QStringLiteral("has no \"=\" followed by a drive (Z:\\) or a share (\\\\server\\share)"));
        Pair pair{item.left(split), item.mid(split + 1)};
        if (!pair.local.startsWith(u'/'))
            return bad(QStringLiteral("does not start with an absolute local folder"));
        if (!scriptCanCarry(pair.local))
            return bad(QStringLiteral("holds a character a script line cannot carry"));
        if (!windowsPrefixAccepted(pair.windows))
            return bad(QStringLiteral("names no usable Windows folder after the \"=\""));
        // Only the same text twice is refused; "/srv" and "/srv/" may both stand.
        for (const Pair& earlier : map.m_pairs)
            if (earlier.local == pair.local)
                return bad(QStringLiteral("maps a local folder a second time"));
        map.m_pairs.append(pair);
    }
    // Empty text gives a map with no pairs and no error.
    return {map, {}};
}

// With "/=Z:\" and "/srv/projects/=P:\" the path "/srv/projects/a.dwg" matches both and takes the
// longer second pair.
const CadPathMap::Pair* CadPathMap::longestMatch(const QString& localPath) const {
    const Pair* best = nullptr;
    for (const Pair& pair : m_pairs) {
        const QString& local = pair.local;
        if (!localPath.startsWith(local))
            continue;
        // "/srv/projects" must not claim "/srv/projects-old/...".
        const bool boundary =
            local.endsWith(u'/') || localPath.size() == local.size() || localPath.at(local.size()) == u'/';
        if (boundary && (!best || local.size() > best->local.size()))
            best = &pair;
    }
    return best;
}

std::optional<QString> CadPathMap::toCad(const QString& localPath) const {
    // With no pairs every path passes unchanged, forward slashes included.
    if (m_pairs.isEmpty())
        return localPath;
    const Pair* pair = longestMatch(localPath);
    if (!pair)
        return std::nullopt;
    // Leading slashes of the rest go so exactly one backslash joins it: "/srv/projects/a/b" under
    // "/srv/projects=P:" gives "P:\a\b".
    QStringView rest = QStringView(localPath).mid(pair->local.size());
    while (rest.startsWith(u'/'))
        rest = rest.mid(1);
    if (!restAccepted(rest))
        return std::nullopt;
    QString out = pair->windows;
    if (!rest.isEmpty() && !out.endsWith(u'\\'))
        out += u'\\';
    out += rest;
    // Conversion starts after the prefix, so the Windows prefix stays as typed.
    const qsizetype from = pair->windows.size();
    for (qsizetype i = from; i < out.size(); ++i)
        if (out.at(i) == u'/')
            out[i] = u'\\';
    return out;
}

// A path that does match a folder failed toCad only through its rest, hence the character message.
QString CadPathMap::unmappedReason(const QString& localPath) const {
    if (!longestMatch(localPath))
        return QStringLiteral("The path %1 lies under no folder of the CAD path map.")
            .arg(printableName(localPath));
    return QStringLiteral(
               "The path %1 holds a backslash or one of : * ? < > |, which a Windows path cannot carry.")
        .arg(printableName(localPath));
}

QStringList CadPathMap::describe() const {
    QStringList lines;
    for (const Pair& pair : m_pairs)
        lines << pair.local + QStringLiteral(" -> ") + pair.windows;
    return lines;
}

} // namespace kestrune
