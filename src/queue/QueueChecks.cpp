#include "queue/QueueChecks.h"

#include "platform/MessageBoxes.h"
#include "queue/DrawingQueue.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrune {

namespace {

/// keep[i] is false for every entry that an equal one (without regard to case) follows.
QList<bool> lastOfEachGroup(const QStringList& list, int* removed) {
    QList<bool> keep(list.size(), true);
    QSet<QString> seen;
    seen.reserve(list.size());
    int count = 0;
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        const QString key = list.at(i).toCaseFolded();
        if (seen.contains(key)) {
            keep[i] = false;
            ++count;
        } else {
            seen.insert(key);
        }
    }
    *removed = count;
    return keep;
}

} // namespace

int removeDuplicateEntries(QStringList& list) {
    int removed = 0;
    const QList<bool> keep = lastOfEachGroup(list, &removed);
    if (removed == 0)
        return 0;
    QStringList kept;
    kept.reserve(list.size() - removed);
    for (qsizetype i = 0; i < list.size(); ++i)
        if (keep.at(i))
            kept.append(list.at(i));
    list = std::move(kept);
    return removed;
}

int RemoveDuplicateEntries(DrawingQueue& queue, IMessageBoxes& boxes) {
    int removed = 0;
    const QList<bool> keep = lastOfEachGroup(queue.Entries(), &removed);
    if (removed > 0)
        queue.KeepOnly(keep);
    boxes.ok(checktexts::kDoneTitle, QString::number(removed) + checktexts::kDuplicatesRemoved,
             MsgIcon::Information);
    return removed;
}

bool SystemFileAccessProbe::canOpenForReading(const QString& path) const {
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return false;
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool isFile = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    return isFile;
#else
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
#endif
}

std::optional<bool> SystemFileAccessProbe::isWritable(const QString& path) const {
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    if (::access(native.constData(), W_OK) == 0)
        return true;
    if (errno == ENOENT)
        return std::nullopt;
    return false;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return info.isWritable();
#endif
}

QStringList VerifyQueueFiles(const QStringList& entries, const IFileAccessProbe& probe) {
    QStringList report;
    for (const QString& path : entries) {
        if (!probe.canOpenForReading(path)) {
            report.append(path);
            continue;
        }
        const std::optional<bool> writable = probe.isWritable(path);
        if (writable && !*writable)
            report.append(path);
    }
    return report;
}

void reportAllFilesAvailable(IMessageBoxes& boxes) {
    boxes.ok(checktexts::kVerifiedTitle, checktexts::kAllAvailable, MsgIcon::Warning);
}

int removeReportedFiles(DrawingQueue& queue, const QStringList& report, IMessageBoxes& boxes) {
    const QSet<QString> reported(report.cbegin(), report.cend());
    const QStringList& entries = queue.Entries();
    QList<bool> keep(entries.size(), true);
    for (qsizetype i = 0; i < entries.size(); ++i)
        keep[i] = !reported.contains(entries.at(i));
    const int removed = queue.KeepOnly(keep);
    if (removed > 0)
        boxes.ok(checktexts::kRemovalTitle, QString::number(removed) + checktexts::kFilesRemoved,
                 MsgIcon::Warning);
    return removed;
}

} // namespace kestrune
