#include "platform/FileWalk.h"

#include "platform/CodePoints.h"
#include "platform/NameCheck.h"
#include "platform/ParallelHeads.h"
#include "platform/PathStyle.h"
#include "platform/Wildcard.h"

#include <cstring>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <set>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
    FoundFile::Kind kind = FoundFile::Kind::Other;
    qsizetype nativeAt = 0; ///< where the name's own bytes start in the folder's name buffer
    bool matched = false;   ///< a file whose name the pattern takes
    int readAheadAt = -1;   ///< its head among the folder's read-ahead items
};

/// One folder's listing: the entries and, in one buffer, the names as the system spells them.
struct Listing {
    std::vector<DirEntry> entries;
    QByteArray native; ///< the folder's path, then every name, each ending in a zero byte
    qsizetype nameBytesAt = 0;
#ifdef Q_OS_UNIX
    DIR* handle = nullptr; ///< kept open while the entries are handled, so files open relative to it
#endif
    Listing() = default;
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    ~Listing() {
#ifdef Q_OS_UNIX
        if (handle)
            ::closedir(handle);
#endif
    }
};

/// Identity of a directory on disk, so that a walk can tell when a link leads back.
using DirId = std::pair<quint64, quint64>;

/// Folders deeper than this are closed once listed (an open folder per level would otherwise
/// use up the process's descriptors in a pathological tree); their files open by whole path.
constexpr int kMaxOpenFolders = 64;

class Walker {
  public:
    Walker(const WildcardPattern& pattern, int patternLength,
           const std::function<void(const FoundFile&)>& found, const WalkCallbacks& callbacks,
           ParallelHeads* readAhead)
        : m_pattern(pattern), m_patternLength(patternLength), m_found(found), m_callbacks(callbacks),
          m_readAhead(readAhead) {}

    void walk(QString dir) {
        if (stopped())
            return;
        if (m_callbacks.enteringDirectory)
            m_callbacks.enteringDirectory(dir);
        const QChar sep = separatorOf(hostPathStyle());
        const QString named = dir;
        if (!dir.endsWith(sep))
            dir += sep;
        Listing listing;
        QString why;
        if (!list(dir, listing, why)) {
            if (!why.isEmpty() && m_callbacks.unreadable)
                m_callbacks.unreadable(named, why);
            return;
        }
        ++m_depth;
        // The folder's part of a path never changes the verdict on its files' names: it ends
        // in a separator, so no surrogate pair or line break spans the two.
        const bool folderCarries = scriptCanCarry(dir);
        for (DirEntry& e : listing.entries)
            e.matched = !e.isDir && codePointCount(e.name) >= m_patternLength && m_pattern.matches(e.name);
        std::vector<ParallelHeads::Item> heads;
        readAhead(listing, folderCarries, heads);
        for (const DirEntry& e : listing.entries) {
            if (stopped())
                break;
            if (e.isDir) {
                if (e.notText)
                    skip(dir + e.name + sep);
                else
                    walk(dir + e.name);
            } else if (e.matched) {
                if (!carries(e, folderCarries)) {
                    skip(dir + e.name);
                    continue;
                }
                hand(dir, listing, e, e.readAheadAt < 0 ? nullptr : &heads[size_t(e.readAheadAt)]);
                ++m_added;
            }
        }
        --m_depth;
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

    static bool carries(const DirEntry& e, bool folderCarries) {
        return !e.notText && folderCarries && scriptCanCarry(e.name);
    }

    /// The heads of the folder's regular files that will be handed over, read before the
    /// first is handed over (only while the folder is open).
    void readAhead(Listing& listing, bool folderCarries, std::vector<ParallelHeads::Item>& heads) {
#ifdef Q_OS_UNIX
        if (!m_readAhead || !listing.handle)
            return;
        for (DirEntry& e : listing.entries) {
            if (e.matched && e.kind == FoundFile::Kind::Regular && carries(e, folderCarries)) {
                e.readAheadAt = int(heads.size());
                heads.push_back({listing.native.constData() + e.nativeAt});
            }
        }
        if (!heads.empty())
            m_readAhead->read(::dirfd(listing.handle), heads);
#else
        Q_UNUSED(listing);
        Q_UNUSED(folderCarries);
        Q_UNUSED(heads);
#endif
    }

    void hand(const QString& dir, Listing& listing, const DirEntry& e, const ParallelHeads::Item* head) {
#ifdef Q_OS_UNIX
        const char* name = listing.native.constData() + e.nativeAt;
        if (listing.handle) {
            FoundFile file{dir, e.name, e.kind, ::dirfd(listing.handle), name};
            if (head) {
                file.readAhead = head->head;
                file.readAheadError = head->error;
            }
            m_found(file);
            return;
        }
        const QByteArray whole = listing.native.left(listing.nameBytesAt - 1) + name;
        m_found(FoundFile{dir, e.name, e.kind, -1, whole.constData()});
#else
        Q_UNUSED(listing);
        Q_UNUSED(head);
        m_found(FoundFile{dir, e.name, e.kind});
#endif
    }

    /// Lists a directory once; false when it cannot be read or was walked already.
    bool list(const QString& dir, Listing& out, QString& why) {
#ifdef Q_OS_UNIX
        out.native = QFile::encodeName(dir);
        out.native.append('\0');
        out.nameBytesAt = out.native.size();
        DIR* d = ::opendir(out.native.constData());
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
            FoundFile::Kind kind = e->d_type == DT_REG ? FoundFile::Kind::Regular : FoundFile::Kind::Other;
            if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
                // Links (and file systems that do not say) need a look at the target.
                struct stat target {};
                const bool known = ::fstatat(::dirfd(d), name, &target, 0) == 0;
                isDir = known && S_ISDIR(target.st_mode);
                kind = known && S_ISREG(target.st_mode) ? FoundFile::Kind::Regular : FoundFile::Kind::Other;
            }
            // Bytes that do not decode come back as U+FFFD, and that name opens nothing.
            QString decoded = QFile::decodeName(name);
            const bool notText = decoded.contains(QChar::ReplacementCharacter) &&
                                 QFile::encodeName(decoded) != QByteArrayView(name);
            const qsizetype at = out.native.size();
            out.native.append(name, qsizetype(std::strlen(name)) + 1);
            out.entries.push_back({std::move(decoded), isDir, notText, kind, at});
        }
        if (m_depth < kMaxOpenFolders)
            out.handle = d;
        else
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
            out.entries.push_back({it.fileName(), it.fileInfo().isDir(), false});
        }
        return true;
#endif
    }

    const WildcardPattern& m_pattern;
    const int m_patternLength;
    const std::function<void(const FoundFile&)>& m_found;
    const WalkCallbacks& m_callbacks;
    ParallelHeads* const m_readAhead;
    std::set<DirId> m_seen;
    std::set<QString> m_seenPaths;
    qint64 m_added = 0;
    int m_depth = 0;
    bool m_stopped = false;
};

} // namespace

FileHeadError FoundFile::readHead(char* buffer, qsizetype length) const {
    if (readAhead) {
        if (readAheadError == FileHeadError::None)
            std::memcpy(buffer, readAhead, size_t(length));
        return readAheadError;
    }
#ifdef Q_OS_UNIX
    if (kind == Kind::Regular)
        return ParallelHeads::readOne(folderFd < 0 ? AT_FDCWD : folderFd, native, buffer, length);
#endif
    const FileHead head = readFileHead(path(), length);
    if (head.error == FileHeadError::None)
        std::memcpy(buffer, head.bytes.constData(), size_t(length));
    return head.error;
}

qint64 walkFiles(const QString& dir, const QString& pattern,
                 const std::function<void(const FoundFile&)>& found, const WalkCallbacks& callbacks,
                 qsizetype readAheadLength) {
    if (dir.isEmpty())
        return 0;
    const WildcardPattern compiled(pattern);
    std::optional<ParallelHeads> heads;
#ifdef Q_OS_UNIX
    if (readAheadLength > 0 && readAheadLength <= ParallelHeads::kMaxLength)
        heads.emplace(readAheadLength);
#else
    Q_UNUSED(readAheadLength);
#endif
    Walker walker(compiled, compiled.patternLength(), found, callbacks, heads ? &*heads : nullptr);
    walker.walk(dir);
    return walker.added();
}

qint64 AddFilesRecursive(const QString& dir, const QString& pattern,
                         const std::function<void(const QString&)>& append, const WalkCallbacks& callbacks) {
    return walkFiles(
        dir, pattern, [&append](const FoundFile& file) { append(file.path()); }, callbacks);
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
