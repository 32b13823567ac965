#include "queue/QueueChecks.h"

#include "platform/FileFacts.h"
#include "platform/MessageBoxes.h"
#include "queue/DrawingQueue.h"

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
