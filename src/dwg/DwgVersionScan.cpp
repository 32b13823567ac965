#include "dwg/DwgVersionScan.h"

#include "platform/FileFacts.h"
#include "platform/FileWalk.h"
#include "platform/MessageBoxes.h"
#include "queue/DrawingQueue.h"

namespace kestrune {

namespace {

constexpr int kVersionLength = 6;

// The numbers and words of the file layer the box has always shown.
const DwgScanFailure kNotFound{{}, 53, QStringLiteral("File not found")};
const DwgScanFailure kPastEnd{{}, 62, QStringLiteral("Input past end of file")};
const DwgScanFailure kDenied{{}, 70, QStringLiteral("Permission denied")};
const DwgScanFailure kAccess{{}, 75, QStringLiteral("Path/File access error")};

DwgScanFailure failureOf(const DwgScanFailure& kind, const QString& path) {
    DwgScanFailure f = kind;
    f.path = path;
    return f;
}

/// The first six bytes, or the failure. One open and one read per candidate.
std::optional<QByteArray> readVersionBytes(const QString& path, DwgScanFailure& failure) {
    FileHead head = readFileHead(path, kVersionLength);
    switch (head.error) {
    case FileHeadError::None:
        return std::move(head.bytes);
    case FileHeadError::NotFound:
        failure = failureOf(kNotFound, path);
        break;
    case FileHeadError::Denied:
        failure = failureOf(kDenied, path);
        break;
    case FileHeadError::Access:
        failure = failureOf(kAccess, path);
        break;
    case FileHeadError::TooShort:
        failure = failureOf(kPastEnd, path);
        break;
    }
    return std::nullopt;
}

} // namespace

QString dwgScanErrorText(const DwgScanFailure& failure, PathStyle style) {
    const QString path = style == PathStyle::Windows ? failure.path.toLower() : failure.path;
    return QStringLiteral("Error %1 (%2) in procedure searchForFileREV of Module Module1\r\n%3")
        .arg(failure.number)
        .arg(failure.description, path);
}

QString dwgScanListEntry(const QString& path, PathStyle style) {
    return style == PathStyle::Windows ? path.toUpper() : path;
}

QString dwgScanCopiedText(qint64 count) {
    return QString::number(count) +
           QStringLiteral(
               " File Names have been copied to the File Queue.\r\nYou may now close the DWG Version "
               "Scan Window.");
}

DwgVersionCheck checkDwgVersion(const QString& path, const QStringList& versionTexts,
                                DwgScanFailure& failure) {
    const auto bytes = readVersionBytes(path, failure);
    if (!bytes)
        return DwgVersionCheck::Failed;
    const QString text = QString::fromLatin1(*bytes);
    for (const QString& wanted : versionTexts) {
        if (text.compare(wanted, Qt::CaseInsensitive) == 0)
            return DwgVersionCheck::Match;
    }
    return DwgVersionCheck::NoMatch;
}

qint64 searchForFileREV(const QString& folder, const QString& pattern, const QStringList& versionTexts,
                        QStringList& target, PathStyle listStyle, const DwgScanCallbacks& callbacks) {
    // The shared walk counts every name match; the scan counts only the drawings it keeps.
    qint64 matched = 0;
    WalkCallbacks walkCallbacks;
    walkCallbacks.enteringDirectory = callbacks.enteringFolder;
    walkCallbacks.skipped = callbacks.nameSkipped;
    walkCallbacks.unreadable = callbacks.folderUnreadable;
    AddFilesRecursive(
        folder, pattern,
        [&](const QString& path) {
            DwgScanFailure failure;
            switch (checkDwgVersion(path, versionTexts, failure)) {
            case DwgVersionCheck::Match:
                target.append(dwgScanListEntry(path, listStyle));
                ++matched;
                break;
            case DwgVersionCheck::Failed:
                if (callbacks.fileFailed)
                    callbacks.fileFailed(failure);
                break;
            case DwgVersionCheck::NoMatch:
                break;
            }
        },
        walkCallbacks);
    return matched;
}

DwgVersionScan::DwgVersionScan(IMessageBoxes& boxes, PathStyle style) : m_boxes(boxes), m_style(style) {}

void DwgVersionScan::start(const QString& folder, const QStringList& checkedVersionTexts,
                           const std::function<void(const QString&)>& enteringFolder) {
    m_list.clear();
    m_failures.clear();
    DwgScanCallbacks callbacks;
    callbacks.enteringFolder = enteringFolder;
    callbacks.fileFailed = [this](const DwgScanFailure& failure) {
        m_failures.append(failure);
        m_boxes.ok(QString(), dwgScanErrorText(failure, m_style));
    };
    const qint64 kept =
        searchForFileREV(folder, dwgscantexts::kPattern, checkedVersionTexts, m_list, m_style, callbacks);
    m_boxes.ok(kScanCompleteTitle, scanCompleteText(kept));
}

qint64 DwgVersionScan::copyToQueue(DrawingQueue& queue, bool append) {
    if (!append)
        queue.Clear();
    queue.AppendMany(m_list);
    m_boxes.ok(dwgscantexts::kCopiedTitle, dwgScanCopiedText(m_list.size()), MsgIcon::Warning);
    return m_list.size();
}

} // namespace kestrune
