#pragma once

#include "platform/PathStyle.h"

#include <QList>
#include <QStringList>

namespace kestrune {

class DrawingQueue;
class IClipboard;
class IMessageBoxes;

/// The three forms of a copied line.
enum class CopyForm {
    WithPath,         ///< the entry itself
    WithExtension,    ///< FileNameOf the entry
    WithoutExtension, ///< BaseNameOf the entry: the file name less exactly four characters
};

/// One line of the given form. A file name of fewer than four characters has no room for an
/// extension and gives an empty line, so every entry still has its line.
QString copyLine(const QString& entry, CopyForm form, PathStyle style);

/// "All" layout: the lines joined with CR LF, none after the last.
QString copyTextAll(const QStringList& entries, CopyForm form, PathStyle style);
/// "Selected" layout: each selected line (queue order) followed by CR LF, the last included.
QString copyTextSelected(const QStringList& entries, const QList<int>& selected, CopyForm form,
                         PathStyle style);

/// `CopyListToClipboard` (list): every entry joined by CR LF onto the clipboard, then the
/// "Done..." box "N Items Copied to the Clipboard". Also copies the file error report.
void CopyListToClipboard(const QStringList& list, IClipboard& clipboard, IMessageBoxes& boxes);

/// The "All" commands (`mnuCopyListtoClip`, `mnuCopyWithExt`, `mnuCopyWOExtension`).
void copyAllToClipboard(const QStringList& entries, CopyForm form, PathStyle style, IClipboard& clipboard,
                        IMessageBoxes& boxes);
/// The "Selected" commands (`mnuCopySelectedtoClip`, `mnuCopySelFilewithExt`,
/// `mnuCopySelFileWOExt`). The window runs RefreshQueueControls afterwards.
void copySelectedToClipboard(const DrawingQueue& queue, CopyForm form, PathStyle style, IClipboard& clipboard,
                             IMessageBoxes& boxes);

namespace cliptexts {
inline const QString kDoneTitle = QStringLiteral("Done...");
inline const QString kItemsCopied = QStringLiteral(" Items Copied to the Clipboard");
} // namespace cliptexts

} // namespace kestrune
