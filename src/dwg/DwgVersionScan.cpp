#include "dwg/DwgVersionScan.h"

#include "platform/FileFacts.h"
#include "platform/FileWalk.h"
#include "platform/MessageBoxes.h"
#include "queue/DrawingQueue.h"

#include <array>
#include <vector>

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

const DwgScanFailure& failureKind(FileHeadError error) {
    switch (error) {
    case FileHeadError::NotFound:
        return kNotFound;
    case FileHeadError::Denied:
        return kDenied;
    case FileHeadError::TooShort:
        return kPastEnd;
    case FileHeadError::None:
    case FileHeadError::Access:
        break;
    }
    return kAccess;
}

bool versionMatches(const QString& text, const QStringList& versionTexts) {
    for (const QString& wanted : versionTexts) {
        if (text.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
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
    const FileHead head = readFileHead(path, kVersionLength);
    if (head.error != FileHeadError::None) {
        failure = failureOf(failureKind(head.error), path);
        return DwgVersionCheck::Failed;
    }
    return versionMatches(QString::fromLatin1(head.bytes), versionTexts) ? DwgVersionCheck::Match
                                                                         : DwgVersionCheck::NoMatch;
}

namespace {

/// The version texts as the bytes a head must hold, for the common case of texts of six ASCII
/// characters: then a case-blind compare of bytes says what the compare of texts says (no
/// other Latin-1 character folds to an ASCII one). Empty when a text is anything else.
std::vector<std::array<char, kVersionLength>> versionBytesOf(const QStringList& versionTexts) {
    std::vector<std::array<char, kVersionLength>> out;
    for (const QString& text : versionTexts) {
        if (text.size() != kVersionLength)
            return {};
        std::array<char, kVersionLength> bytes{};
        for (int i = 0; i < kVersionLength; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c == 0 || c > 0x7f)
                return {};
            bytes[size_t(i)] = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
        out.push_back(bytes);
    }
    return out;
}

bool headMatches(const char* head, const std::vector<std::array<char, kVersionLength>>& wanted) {
    for (const auto& bytes : wanted) {
        int i = 0;
        for (; i < kVersionLength; ++i) {
            const char c = head[i];
            if ((c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c) != bytes[size_t(i)])
                break;
        }
        if (i == kVersionLength)
            return true;
    }
    return false;
}

} // namespace

qint64 searchForFileREV(const QString& folder, const QString& pattern, const QStringList& versionTexts,
                        QStringList& target, PathStyle listStyle, const DwgScanCallbacks& callbacks) {
    // The shared walk counts every name match; the scan counts only the drawings it keeps.
    qint64 matched = 0;
    WalkCallbacks walkCallbacks;
    walkCallbacks.enteringDirectory = callbacks.enteringFolder;
    walkCallbacks.skipped = callbacks.nameSkipped;
    walkCallbacks.unreadable = callbacks.folderUnreadable;
    const auto wantedBytes = versionBytesOf(versionTexts);
    const bool byBytes = !wantedBytes.empty() || versionTexts.isEmpty();
    // Every candidate costs an open, a read of six bytes and a close (read ahead by the walk,
    // two at a time), and a path is made only for the drawings kept and the failures: the
    // scan may walk a whole drive.
    walkFiles(
        folder, pattern,
        [&](const FoundFile& file) {
            char head[kVersionLength];
            const FileHeadError error = file.readHead(head, kVersionLength);
            if (error != FileHeadError::None) {
                if (callbacks.fileFailed)
                    callbacks.fileFailed(failureOf(failureKind(error), file.path()));
                return;
            }
            const bool match = byBytes
                                   ? headMatches(head, wantedBytes)
                                   : versionMatches(QString::fromLatin1(head, kVersionLength), versionTexts);
            if (match) {
                target.append(dwgScanListEntry(file.path(), listStyle));
                ++matched;
            }
        },
        walkCallbacks, kVersionLength);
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
