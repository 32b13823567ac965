#pragma once

#include "queue/QueueProgress.h"

#include <optional>
#include <QList>
#include <QStringList>

namespace kestrune {

class DrawingQueue;
class IMessageBoxes;

/// Removes duplicates from any list of texts: entries equal without regard to case form a
/// group, and all but the last of each group (the one nearest the end) go; the rest keep
/// their order. Returns the number removed.
int removeDuplicateEntries(QStringList& list);

/// `RemoveDuplicateEntries` on the queue: removes them, then the "Done..." box with the
/// number removed followed by " Duplicate Items Removed ". Returns the number removed;
/// nothing, no box and the queue as it was when the progress said stop.
std::optional<int> RemoveDuplicateEntries(DrawingQueue& queue, IMessageBoxes& boxes,
                                          const QueueProgress& progress = {});

/// The file-system facts the verification needs. The real one asks the system; tests use a
/// fake to show the rules for files they cannot make (read-only as root, locked).
class IFileAccessProbe {
  public:
    virtual ~IFileAccessProbe() = default;
    /// Whether the file can be opened for reading now (false for a missing file, a
    /// directory, a file the user may not read).
    virtual bool canOpenForReading(const QString& path) const = 0;
    /// Whether the user may write the file; nullopt when it has gone meanwhile.
    virtual std::optional<bool> isWritable(const QString& path) const = 0;
};

/// The host's probe: open(2) for reading without blocking (a FIFO does not hang the check)
/// of something that is not a directory; writability as access(2) reports it.
class SystemFileAccessProbe final : public IFileAccessProbe {
  public:
    bool canOpenForReading(const QString& path) const override;
    std::optional<bool> isWritable(const QString& path) const override;
};

/// `VerifyQueueFiles` without its window: the entries that cannot be opened for reading or
/// that the user may not write, in queue order (a path queued twice is listed twice). A
/// file that disappears between the two tests is skipped.
QStringList VerifyQueueFiles(const QStringList& entries,
                             const IFileAccessProbe& probe = SystemFileAccessProbe());

/// Why the CAD program would open a queued drawing read-only; its QSAVE then turns into a
/// save-as question that takes the script's next lines as its answers.
enum class ReadOnlyReason {
    FileReadOnly,   ///< the user may not write the drawing
    FolderReadOnly, ///< the user may not write its folder, where a save writes and renames
    OpenElsewhere,  ///< a lock file (.dwl, .dwl2) of the CAD program stands beside it
};

struct ReadOnlyDrawing {
    QString path; ///< as queued
    ReadOnlyReason reason;
    QString lockFile; ///< OpenElsewhere: the lock file found
    QString lockedBy; ///< OpenElsewhere: the first line of the lock file (the user), if readable
};

/// The drawings of `drawings` that the CAD program would open read-only, in the given order
/// (a path given twice is reported twice), with the first reason that holds: the file, then
/// its folder, then a lock file beside it whose name is the drawing's base name with ".dwl"
/// or ".dwl2" in any case. A drawing that does not exist is left to VerifyQueueFiles. A lock
/// file left by a CAD program that crashed is reported too: from here it cannot be told
/// from one that is held.
QList<ReadOnlyDrawing> DrawingsOpeningReadOnly(const QStringList& drawings);

/// One sentence for the user: the path and why it would open read-only.
QString describeReadOnlyDrawing(const ReadOnlyDrawing& drawing);

/// "Verify Files" when the report is empty: the "Files Verified" box.
void reportAllFilesAvailable(IMessageBoxes& boxes);

/// "&Remove these Files from Queue": removes every queued copy of every reported path
/// (exact text, case counts); when any went, the " Removal Results" box with their number.
/// Returns the number removed; the window disables its button when it is above 0. Nothing,
/// no box and the queue as it was when the progress said stop.
std::optional<int> removeReportedFiles(DrawingQueue& queue, const QStringList& report, IMessageBoxes& boxes,
                                       const QueueProgress& progress = {});

namespace checktexts {
inline const QString kDoneTitle = QStringLiteral("Done...");
inline const QString kDuplicatesRemoved = QStringLiteral(" Duplicate Items Removed ");
inline const QString kVerifiedTitle = QStringLiteral("Files Verified");
inline const QString kAllAvailable = QStringLiteral("All Files in Queue are Available.");
inline const QString kRemovalTitle = QStringLiteral(" Removal Results");
inline const QString kFilesRemoved = QStringLiteral(" Files have been Removed from the Queue.");
} // namespace checktexts

} // namespace kestrune
