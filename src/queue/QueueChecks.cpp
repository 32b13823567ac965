#include "queue/QueueChecks.h"

#include "platform/FileFacts.h"
#include "platform/MessageBoxes.h"
#include "queue/DrawingQueue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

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
    return opensForReading(path);
}

std::optional<bool> SystemFileAccessProbe::isWritable(const QString& path) const {
    return mayWrite(path);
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

namespace {

bool writableByUser(const QString& path) {
    return mayWrite(path).value_or(false);
}

// The lock files of a folder by their lower-cased names, listed once per folder.
class LockFiles {
  public:
    QString find(const QFileInfo& drawing) {
        const QString folder = drawing.absolutePath();
        auto it = m_byFolder.find(folder);
        if (it == m_byFolder.end()) {
            QHash<QString, QString> locks;
            const QDir dir(folder);
            const QStringList names = dir.entryList({QStringLiteral("*.dwl"), QStringLiteral("*.dwl2")},
                                                    QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
            for (const QString& name : names)
                locks.insert(name.toLower(), dir.filePath(name));
            it = m_byFolder.insert(folder, locks);
        }
        const QString base = drawing.completeBaseName().toLower();
        for (const QString& extension : {QStringLiteral(".dwl"), QStringLiteral(".dwl2")})
            if (const auto lock = it->constFind(base + extension); lock != it->cend())
                return *lock;
        return {};
    }

  private:
    QHash<QString, QHash<QString, QString>> m_byFolder;
};

// The first line of a lock file names the user who holds the drawing.
QString holderOf(const QString& lockFile) {
    QFile file(lockFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = file.readLine(256).trimmed();
    return QString::fromLocal8Bit(line);
}

} // namespace

QList<ReadOnlyDrawing> DrawingsOpeningReadOnly(const QStringList& drawings) {
    QList<ReadOnlyDrawing> found;
    LockFiles locks;
    for (const QString& path : drawings) {
        const QFileInfo info(path);
        if (!info.isFile())
            continue;
        if (!writableByUser(path)) {
            found.append({path, ReadOnlyReason::FileReadOnly, {}, {}});
        } else if (!writableByUser(info.absolutePath())) {
            found.append({path, ReadOnlyReason::FolderReadOnly, {}, {}});
        } else if (const QString lock = locks.find(info); !lock.isEmpty()) {
            found.append({path, ReadOnlyReason::OpenElsewhere, lock, holderOf(lock)});
        }
    }
    return found;
}

QString describeReadOnlyDrawing(const ReadOnlyDrawing& d) {
    switch (d.reason) {
    case ReadOnlyReason::FileReadOnly:
        return QStringLiteral("%1 is read-only: the CAD program opens it read-only and cannot save it.")
            .arg(d.path);
    case ReadOnlyReason::FolderReadOnly:
        return QStringLiteral(
                   "The folder of %1 cannot be written: the CAD program cannot save the drawing there.")
            .arg(d.path);
    case ReadOnlyReason::OpenElsewhere:
        return QStringLiteral("%1 is open elsewhere%2 (lock file %3): the CAD program opens it read-only.")
            .arg(d.path, d.lockedBy.isEmpty() ? QString() : QStringLiteral(" by ") + d.lockedBy, d.lockFile);
    }
    return d.path;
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
