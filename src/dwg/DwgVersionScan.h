#pragma once

#include "platform/PathStyle.h"

#include <functional>
#include <QString>
#include <QStringList>

namespace kestrune {

class DrawingQueue;
class IMessageBoxes;

/// A drawing the scan could not read: the file layer's number and words for the failure.
struct DwgScanFailure {
    QString path; ///< as found, in its own case
    int number = 0;
    QString description;
};

/// What the scan hands back to its caller while it runs.
struct DwgScanCallbacks {
    /// At the start of every folder, before it is listed: the window processes pending
    /// events here (or shows progress), so that it keeps painting during a long scan.
    std::function<void(const QString& folder)> enteringFolder;
    /// For every file that matched the name pattern but could not be read; the scan goes on
    /// with the next entry afterwards.
    std::function<void(const DwgScanFailure&)> fileFailed;
    /// For every drawing name a script line cannot carry (a quote, a line break, another
    /// control character, bytes that are no text): left out of the scan, never read.
    std::function<void(const QString& path)> nameSkipped;
    /// For every folder that cannot be entered, with the system's reason.
    std::function<void(const QString& folder, const QString& reason)> folderUnreadable;
};

namespace dwgscantexts {
inline const QString kProcedure = QStringLiteral("searchForFileREV");
inline const QString kPattern = QStringLiteral("*.DWG");
inline const QString kCopiedTitle = QStringLiteral("File Names Copied!");
} // namespace dwgscantexts

/// The error box of the walk: "Error 62 (Input past end of file) in procedure
/// searchForFileREV of Module Module1", CR LF, the path. The Windows style shows the path in
/// lower case as that system's program did; the host style shows it as it is on disk.
QString dwgScanErrorText(const DwgScanFailure& failure, PathStyle style);

/// The scan list's entry for a path found on disk: upper-cased in the Windows style (where
/// case does not count), unchanged in the host style, where an upper-cased path would name a
/// file that does not exist.
QString dwgScanListEntry(const QString& path, PathStyle style);

/// "N File Names have been copied to the File Queue." CR LF "You may now close the DWG
/// Version Scan Window."
QString dwgScanCopiedText(qint64 count);

/// `searchForFileREV` (folder, pattern, checked version texts, target list): depth first,
/// entries in the order the file system returns them, hidden ones included. Every file whose
/// name is at least as long as the pattern and matches it (without regard to case) has its
/// first six bytes compared, without regard to case, with the version texts; a match is
/// appended to `target` (see dwgScanListEntry) and counted. A file
/// that cannot be opened or holds fewer than six bytes goes to `fileFailed` and the folder's
/// next entry follows. Folders whose names match are walked, never read. Unreadable folders
/// (told to folderUnreadable) and folders reached again through a link cycle end that branch.
///
/// Returns the number of drawings appended.
qint64 searchForFileREV(const QString& folder, const QString& pattern, const QStringList& versionTexts,
                        QStringList& target, PathStyle listStyle = hostPathStyle(),
                        const DwgScanCallbacks& callbacks = {});

/// The checks of one candidate file: its first six bytes compared with the version texts.
/// Public for the benchmark and the command line.
enum class DwgVersionCheck { Match, NoMatch, Failed };
DwgVersionCheck checkDwgVersion(const QString& path, const QStringList& versionTexts,
                                DwgScanFailure& failure);

/// The version scan window's logic, so that the window only shows it: the list, Start Scan
/// with its boxes and Copy list to Queue.
class DwgVersionScan {
  public:
    explicit DwgVersionScan(IMessageBoxes& boxes, PathStyle style = hostPathStyle());

    /// Start Scan is enabled exactly when at least one version box is checked.
    static bool canStart(const QStringList& checkedVersionTexts) { return !checkedVersionTexts.isEmpty(); }

    /// Empties the list, walks `folder` with "*.DWG" showing
    /// the error box for every unreadable drawing, then shows "Scan Complete" with the count.
    /// `enteringFolder` is passed on to the walk.
    void start(const QString& folder, const QStringList& checkedVersionTexts,
               const std::function<void(const QString&)>& enteringFolder = {});

    const QStringList& list() const { return m_list; }
    /// Paths that could not be read during the last scan, as found.
    const QList<DwgScanFailure>& failures() const { return m_failures; }
    /// Copy list to Queue is enabled exactly when the list is not empty.
    bool canCopy() const { return !m_list.isEmpty(); }

    /// Replaces the queue with the list unless `append`, else adds the list after the
    /// queue's entries (duplicates included); shows "File Names Copied!". Returns the number
    /// copied.
    qint64 copyToQueue(DrawingQueue& queue, bool append);

  private:
    IMessageBoxes& m_boxes;
    PathStyle m_style;
    QStringList m_list;
    QList<DwgScanFailure> m_failures;
};

} // namespace kestrune
