/*
 * Removes duplicate or reported entries from the queue and checks queued drawings for conditions
 * that make the CAD program open them read-only. Duplicate removal ranks entries case-blind, marks
 * all but the last of each rank, then passes the keep flags to DrawingQueue::KeepOnly with the
 * same ProgressSteps, so one progress covers the whole run and a stop leaves the queue as it was.
 * File verification goes through an IFileAccessProbe so tests can fake the file system. The
 * read-only check stores folder writability and lock-file listings in Folders and reuses the last
 * folder's facts while consecutive paths share a folder.
 */
#include "queue/QueueChecks.h"

#include "platform/FileFacts.h"
#include "platform/MessageBoxes.h"
#include "queue/DrawingQueue.h"
#include "queue/QueueSort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace kestrune {

namespace {

/// keep[i] is false for every entry that an equal one (without regard to case) follows.
/// Ranks instead of a set of case-folded copies: a million entries would mean a million
/// more strings. Nothing when the progress said stop.
std::optional<QList<bool>> lastOfEachGroup(const QStringList& list, int* removed, ProgressSteps& steps) {
    // Every entry starts out kept; only the later pass clears flags.
    QList<bool> keep(list.size(), true);
    // Entries equal without regard to case share a rank below list.size(), so `seen` can be
    // indexed by rank without copying case-folded strings.
    const std::optional<std::vector<int>> ranked = caseBlindRanks(list, steps);
    if (!ranked)
        return std::nullopt;
    const std::vector<int>& rank = *ranked;
    std::vector<bool> seen(list.size(), false);
    int count = 0;
    // Walking from the end means the first of a group met is its last entry, which stays.
    // ["A","b","a"]: "a" at 2 marks its rank, "b" stays, "A" at 0 finds the rank seen and goes,
    // leaving ["b","a"] and a count of 1.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        const size_t r = size_t(rank[size_t(i)]);
        if (seen[r]) {
            keep[i] = false;
            ++count;
        } else {
            seen[r] = true;
        }
        // One step per entry, matching the 2 n that dedupeSteps counts beside ranking.
        if (!steps.step())
            return std::nullopt;
    }
    *removed = count;
    return keep;
}

/// Ranking, marking and keeping.
qint64 dedupeSteps(qsizetype n) {
    // For 1,000 entries: rankingSteps(1000) plus 1,000 for marking here and 1,000 for keeping in
    // KeepOnly.
    return rankingSteps(n) + 2 * qint64(n);
}

} // namespace

int removeDuplicateEntries(QStringList& list) {
    const QueueProgress none;
    // A default QueueProgress and a total of 0 steps run the same marking without a progress
    // window.
    ProgressSteps steps(none, 0);
    int removed = 0;
    const QList<bool> keep = *lastOfEachGroup(list, &removed, steps);
    // Returning early leaves the list untouched when every entry is unique.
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

std::optional<int> RemoveDuplicateEntries(DrawingQueue& queue, IMessageBoxes& boxes,
                                          const QueueProgress& progress) {
    int removed = 0;
    // Entries() decodes any lines given undecoded before the whole list is read here.
    const QStringList& entries = queue.Entries();
    ProgressSteps steps(progress, dedupeSteps(entries.size()));
    // Asking before any work means a stop here has changed nothing.
    if (!steps.ask())
        return std::nullopt;
    const std::optional<QList<bool>> keep = lastOfEachGroup(entries, &removed, steps);
    if (!keep)
        return std::nullopt;
    // KeepOnly is skipped when nothing repeats; a negative result means it stopped and left the
    // queue as it was.
    if (removed > 0 && queue.KeepOnly(*keep, steps) < 0)
        return std::nullopt;
    // The box is shown with 0 too, so the user always hears back after a run that was not stopped.
    boxes.ok(checktexts::kDoneTitle, QString::number(removed) + checktexts::kDuplicatesRemoved,
             MsgIcon::Information);
    return removed;
}

bool SystemFileAccessProbe::canOpenForReading(const QString& path) const {
    // Forwards to the platform helper; the same test runs for every entry.
    return opensForReading(path);
}

std::optional<bool> SystemFileAccessProbe::isWritable(const QString& path) const {
    return mayWrite(path);
}

QStringList VerifyQueueFiles(const QStringList& entries, const IFileAccessProbe& probe) {
    QStringList report;
    for (const QString& path : entries) {
        // An entry that cannot be read is listed once and its writability is not asked.
        if (!probe.canOpenForReading(path)) {
            report.append(path);
            continue;
        }
        const std::optional<bool> writable = probe.isWritable(path);
        // nullopt (the file vanished between the two tests) adds nothing to the report.
        if (writable && !*writable)
            report.append(path);
    }
    return report;
}

namespace {

// What every drawing of one folder shares, looked up once per folder: a queue holds hundreds
// of drawings of each.
class Folders {
  public:
    // Facts of one folder: whether it can be written and, once listed, its lock files.
    struct Facts {
        bool writable = false;
        bool listed = false;
        QHash<QString, QString> locks; ///< lock files by their lower-cased names
    };
    // The first request for a folder computes its writability, and an unknown answer counts as not
    // writable. The returned reference lasts only until a later call inserts another folder, which
    // is why the caller refreshes its pointer after every call.
    Facts& of(const QString& folder) {
        auto it = m_byFolder.find(folder);
        if (it == m_byFolder.end()) {
            Facts facts;
            facts.writable = mayWrite(folder).value_or(false);
            it = m_byFolder.insert(folder, facts);
        }
        return *it;
    }
    QString lockOf(Facts& facts, const QString& folder, QStringView base) {
        // The folder is listed only when a lock is first looked up, and only once, even when it
        // holds no lock file.
        if (!facts.listed) {
            const QDir dir(folder);
            // Name filters match without regard to case by default, so "PLAN.DWL" is found too;
            // Hidden and System include lock files the system hides.
            const QStringList names = dir.entryList({QStringLiteral("*.dwl"), QStringLiteral("*.dwl2")},
                                                    QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
            for (const QString& name : names)
                facts.locks.insert(name.toLower(), dir.filePath(name));
            facts.listed = true;
        }
        if (facts.locks.isEmpty())
            return {};
        const QString key = base.toString().toLower();
        // ".dwl" is tried before ".dwl2": for the base "Plan" the keys are "plan.dwl", then
        // "plan.dwl2".
        for (const QString& extension : {QStringLiteral(".dwl"), QStringLiteral(".dwl2")})
            if (const auto lock = facts.locks.constFind(key + extension); lock != facts.locks.cend())
                return *lock;
        return {};
    }

  private:
    QHash<QString, Facts> m_byFolder;
};

// The first line of a lock file names the user who holds the drawing.
QString holderOf(const QString& lockFile) {
    QFile file(lockFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // readLine(256) reads at most 255 bytes; trimming removes the line end and surrounding blanks.
    // A lock file that cannot be opened gives an empty holder.
    const QByteArray line = file.readLine(256).trimmed();
    return QString::fromLocal8Bit(line);
}

} // namespace

QList<ReadOnlyDrawing> DrawingsOpeningReadOnly(const QStringList& drawings) {
    QList<ReadOnlyDrawing> found;
    Folders folders;
    // A queue lists a folder's drawings one after the other: its facts are looked up once.
    QString lastFolder;
    Folders::Facts* lastFacts = nullptr;
    SaveAccessChecker access;
    for (const QString& path : drawings) {
        // The file's own access is tested first; a drawing that is absent is left out entirely.
        const SaveAccess saved = access.of(path);
        if (saved == SaveAccess::Absent)
            continue;
        if (saved == SaveAccess::ReadOnly) {
            found.append({path, ReadOnlyReason::FileReadOnly, {}, {}});
            continue;
        }
        // Queued paths are absolute; anything else goes the long way.
        const qsizetype slash = path.lastIndexOf(u'/');
        // With no slash, mid(0) takes the whole path as the name.
        const QStringView name = QStringView(path).mid(slash + 1);
        // The dot is looked for in the name only, so a dot in a folder name is not taken as the
        // extension.
        const qsizetype dot = name.lastIndexOf(u'.');
        // The cached facts are reused only for a path with a real parent, the same as the last
        // one. "/a/x.dwg" then "/a/y.dwg" share one lookup; "/x.dwg" (slash at 0) looks up "/"
        // through the map each time.
        if (!lastFacts || slash <= 0 || QStringView(path).left(slash) != lastFolder) {
            // A path with no slash is resolved against the current directory.
            lastFolder = slash > 0    ? path.left(slash)
                         : slash == 0 ? QStringLiteral("/")
                                      : QFileInfo(path).absolutePath();
            lastFacts = &folders.of(lastFolder);
        }
        Folders::Facts& facts = *lastFacts;
        // An unwritable folder is reported before its lock files are ever listed.
        if (!facts.writable) {
            found.append({path, ReadOnlyReason::FolderReadOnly, {}, {}});
        } else if (const QString lock = folders.lockOf(facts, lastFolder, dot >= 0 ? name.left(dot) : name);
                   !lock.isEmpty()) {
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
        // The " by " part is empty when the lock file gave no holder.
        return QStringLiteral("%1 is open elsewhere%2 (lock file %3): the CAD program opens it read-only.")
            .arg(d.path, d.lockedBy.isEmpty() ? QString() : QStringLiteral(" by ") + d.lockedBy, d.lockFile);
    }
    // Reached only for a value outside the three reasons; the bare path is returned.
    return d.path;
}

void reportAllFilesAvailable(IMessageBoxes& boxes) {
    boxes.ok(checktexts::kVerifiedTitle, checktexts::kAllAvailable, MsgIcon::Warning);
}

std::optional<int> removeReportedFiles(DrawingQueue& queue, const QStringList& report, IMessageBoxes& boxes,
                                       const QueueProgress& progress) {
    // Membership is exact text, case counted, so "A.dwg" does not remove "a.dwg"; every queued
    // copy of a reported path goes.
    const QSet<QString> reported(report.cbegin(), report.cend());
    const QStringList& entries = queue.Entries();
    ProgressSteps steps(progress, 2 * qint64(entries.size())); // marking, then keeping
    if (!steps.ask())
        return std::nullopt;
    QList<bool> keep(entries.size(), true);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // One step per entry for marking; KeepOnly counts the second n on the same steps.
        keep[i] = !reported.contains(entries.at(i));
        if (!steps.step())
            return std::nullopt;
    }
    const int removed = queue.KeepOnly(keep, steps);
    // A negative count from KeepOnly means the progress said stop and the queue is unchanged.
    if (removed < 0)
        return std::nullopt;
    // The box appears only when something was removed.
    if (removed > 0)
        boxes.ok(checktexts::kRemovalTitle, QString::number(removed) + checktexts::kFilesRemoved,
                 MsgIcon::Warning);
    return removed;
}

} // namespace kestrune
