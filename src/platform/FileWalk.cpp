#include "platform/FileWalk.h"

#include "platform/CodePoints.h"
#include "platform/NameCheck.h"
#include "platform/PathStyle.h"
#include "platform/Wildcard.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <set>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace kestrune {

QString scanCompleteText(qint64 count) {
    return QString::number(count) + QStringLiteral(" Files Added to Queue.");
}

namespace {

struct DirEntry {
    QString name;
    bool isDir = false;
    bool notText = false; ///< the name on disk is no valid text in the file name encoding
};

/// Identity of a directory on disk, so that a walk can tell when a link leads back.
using DirId = std::pair<quint64, quint64>;

class Walker {
  public:
    Walker(const WildcardPattern& pattern, int patternLength,
           const std::function<void(const QString&)>& append, const WalkCallbacks& callbacks)
        : m_pattern(pattern), m_patternLength(patternLength), m_append(append), m_callbacks(callbacks) {}

    void walk(QString dir) {
        if (stopped())
            return;
        if (m_callbacks.enteringDirectory)
            m_callbacks.enteringDirectory(dir);
        const QChar sep = separatorOf(hostPathStyle());
        const QString named = dir;
        if (!dir.endsWith(sep))
            dir += sep;
        std::vector<DirEntry> entries;
        QString why;
        if (!list(dir, entries, why)) {
            if (!why.isEmpty() && m_callbacks.unreadable)
                m_callbacks.unreadable(named, why);
            return;
        }
        for (const DirEntry& e : entries) {
            if (stopped())
                return;
            if (e.isDir) {
                if (e.notText)
                    skip(dir + e.name + sep);
                else
                    walk(dir + e.name);
            } else if (codePointCount(e.name) >= m_patternLength && m_pattern.matches(e.name)) {
                const QString path = dir + e.name;
                if (e.notText || !scriptCanCarry(path)) {
                    skip(path);
                    continue;
                }
                m_append(path);
                ++m_added;
            }
        }
    }

    qint64 added() const { return m_added; }

  private:
    bool stopped() {
        if (!m_stopped && m_callbacks.keepWalking && !m_callbacks.keepWalking())
            m_stopped = true;
        return m_stopped;
    }

    void skip(const QString& path) {
        if (m_callbacks.skipped)
            m_callbacks.skipped(path);
    }

    /// Lists a directory once; false when it cannot be read or was walked already.
    bool list(const QString& dir, std::vector<DirEntry>& out, QString& why) {
#ifdef Q_OS_UNIX
        const QByteArray native = QFile::encodeName(dir);
        DIR* d = ::opendir(native.constData());
        if (!d) {
            why = QString::fromLocal8Bit(::strerror(errno));
            return false;
        }
        struct stat st {};
        if (::fstat(::dirfd(d), &st) != 0 ||
            !m_seen.insert({quint64(st.st_dev), quint64(st.st_ino)}).second) {
            ::closedir(d);
            return false;
        }
        while (const dirent* e = ::readdir(d)) {
            const char* name = e->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            bool isDir = e->d_type == DT_DIR;
            if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
                // Links (and file systems that do not say) need a look at the target.
                struct stat target {};
                isDir = ::fstatat(::dirfd(d), name, &target, 0) == 0 && S_ISDIR(target.st_mode);
            }
            // Bytes that do not decode come back as U+FFFD, and that name opens nothing.
            QString decoded = QFile::decodeName(name);
            const bool notText = decoded.contains(QChar::ReplacementCharacter) &&
                                 QFile::encodeName(decoded) != QByteArrayView(name);
            out.push_back({std::move(decoded), isDir, notText});
        }
        ::closedir(d);
        return true;
#else
        const QFileInfo info(dir);
        if (!info.isDir() || !info.isReadable()) {
            why = info.isDir() ? QStringLiteral("Permission denied") : QStringLiteral("No such folder");
            return false;
        }
        const QString canonical = info.canonicalFilePath();
        if (!m_seenPaths.insert(canonical).second)
            return false;
        QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            out.push_back({it.fileName(), it.fileInfo().isDir(), false});
        }
        return true;
#endif
    }

    const WildcardPattern& m_pattern;
    const int m_patternLength;
    const std::function<void(const QString&)>& m_append;
    const WalkCallbacks& m_callbacks;
    std::set<DirId> m_seen;
    std::set<QString> m_seenPaths;
    qint64 m_added = 0;
    bool m_stopped = false;
};

} // namespace

qint64 AddFilesRecursive(const QString& dir, const QString& pattern,
                         const std::function<void(const QString&)>& append, const WalkCallbacks& callbacks) {
    if (dir.isEmpty())
        return 0;
    const WildcardPattern compiled(pattern);
    Walker walker(compiled, compiled.patternLength(), append, callbacks);
    walker.walk(dir);
    return walker.added();
}

qint64 AddFilesRecursive(const QString& dir, const QString& pattern, QStringList& list,
                         const WalkCallbacks& callbacks) {
    return AddFilesRecursive(
        dir, pattern, [&list](const QString& path) { list.append(path); }, callbacks);
}

namespace {

bool hasWildcards(const QString& name) {
    return name.contains(u'*') || name.contains(u'?');
}

/// The entries a search of `path` finds, in the order the file system gives them. A path
/// ending in a separator searches for the directory itself.
std::optional<QStringList> search(const QString& path, bool includeDirs, int limit) {
    const QChar sep = separatorOf(hostPathStyle());
    if (path.endsWith(sep)) {
        const QFileInfo dir(path);
        if (includeDirs && dir.isDir())
            return QStringList{QStringLiteral(".")};
        return QStringList{};
    }
    const qsizetype cut = path.lastIndexOf(sep);
    const QString folder = cut < 0 ? QStringLiteral(".") : (cut == 0 ? QString(sep) : path.left(cut));
    const QString name = path.mid(cut + 1);
    auto wanted = [includeDirs](const QFileInfo& info) {
        if (info.isDir())
            return includeDirs;
        // A search without the directory flag finds normal files only.
        return info.exists() && (includeDirs || !info.isHidden());
    };
    if (!hasWildcards(name)) {
        const QFileInfo info(path);
        return wanted(info) ? QStringList{info.fileName()} : QStringList{};
    }
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return QStringList{};
    if (!folderInfo.isReadable() || !folderInfo.isExecutable())
        return std::nullopt;
    QStringList found;
    QDirIterator it(folder, {name}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext() && found.size() < limit) {
        it.next();
        if (wanted(it.fileInfo()))
            found.append(it.fileName());
    }
    return found;
}

} // namespace

bool PathExists(const QString& path, bool directory) {
    if (path.isEmpty())
        return false;
    const auto found = search(path, directory, 1);
    return found && !found->isEmpty();
}

std::optional<bool> FileNameMatches(const QString& path, const QString& name) {
    const auto found = search(path, false, 1);
    if (!found)
        return std::nullopt;
    return !found->isEmpty() && found->first().toUpper() == name.toUpper();
}

} // namespace kestrune
