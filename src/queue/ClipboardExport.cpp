/*
 * Turns queue entries into clipboard text in one of three forms and reports how many were copied.
 * copyLine picks the full entry, its file name or its base name. copyTextAll puts CR LF between
 * lines, while copyTextSelected ends every selected line with CR LF. The clipboard functions put
 * that text on the clipboard and then show the "Done..." box.
 */
#include "queue/ClipboardExport.h"

#include "platform/Clipboard.h"
#include "platform/MessageBoxes.h"
#include "platform/PathHelpers.h"
#include "queue/DrawingQueue.h"

namespace kestrune {

QString copyLine(const QString& entry, CopyForm form, PathStyle style) {
    switch (form) {
    case CopyForm::WithPath:
        return entry;
    case CopyForm::WithExtension:
        return FileNameOf(entry, style);
    case CopyForm::WithoutExtension:
        // A missing base name gives an empty line, keeping one line per entry.
        return BaseNameOf(entry, style).value_or(QString());
    }
    return entry;
}

QString copyTextAll(const QStringList& entries, CopyForm form, PathStyle style) {
    QStringList lines;
    lines.reserve(entries.size());
    for (const QString& e : entries)
        lines.append(copyLine(e, form, style));
    return lines.join(QStringLiteral("\r\n"));
}

QString copyTextSelected(const QStringList& entries, const QList<int>& selected, CopyForm form,
                         PathStyle style) {
    QString text;
    for (int row : selected) {
        // Rows outside the list are skipped and add no line.
        if (row < 0 || row >= entries.size())
            continue;
        text += copyLine(entries.at(row), form, style);
        text += QStringLiteral("\r\n");
    }
    return text;
}

namespace {

void showCopied(IMessageBoxes& boxes, qsizetype count) {
    boxes.ok(cliptexts::kDoneTitle, QString::number(count) + cliptexts::kItemsCopied, MsgIcon::Information);
}

} // namespace

void CopyListToClipboard(const QStringList& list, IClipboard& clipboard, IMessageBoxes& boxes) {
    // Copies the full entries, using the host's path style.
    copyAllToClipboard(list, CopyForm::WithPath, hostPathStyle(), clipboard, boxes);
}

void copyAllToClipboard(const QStringList& entries, CopyForm form, PathStyle style, IClipboard& clipboard,
                        IMessageBoxes& boxes) {
    clipboard.setText(copyTextAll(entries, form, style));
    showCopied(boxes, entries.size());
}

void copySelectedToClipboard(const DrawingQueue& queue, CopyForm form, PathStyle style, IClipboard& clipboard,
                             IMessageBoxes& boxes) {
    const QList<int> selected = queue.SelectedPositions();
    clipboard.setText(copyTextSelected(queue.Entries(), selected, form, style));
    // The number shown is the count of selected rows.
    showCopied(boxes, selected.size());
}

} // namespace kestrune
