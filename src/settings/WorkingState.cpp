#include "settings/WorkingState.h"

#include "platform/NameCheck.h"
#include "platform/TextLines.h"
#include "settings/StoredQueueNames.h"

#include <algorithm>
#include <QFileInfo>
#include <QStringEncoder>
#include <QHash>

namespace kestrune {

WorkingStateFiles WorkingStateFiles::of(const AppEnvironment& env) {
    const QString base = env.dataDir() + env.userName;
    return {base + QStringLiteral("-list.tmp"), base + QStringLiteral("-scr.tmp"),
            base + QStringLiteral("-s.tmp")};
}

namespace {

std::optional<QString> readPresentText(const QString& path, qint64 maxBytes) {
    if (!normalFileExists(path))
        return std::nullopt;
    const auto bytes = readWholeFile(path, nullptr, maxBytes);
    if (!bytes)
        return std::nullopt;
    return decodeText(*bytes);
}

} // namespace

void readWorkingState(const WorkingStateFiles& files, WorkingState& state, EncodedLines* undecodedQueue) {
    // A queue of many thousand lines is decoded line by line, once, or only where it is shown.
    FileResult failure;
    std::optional<QByteArray> bytes = readStoredQueueBytes(files, &failure);
    state.queueUnreadable = bytes ? QString() : failure.detail;
    state.storedQueueBytes = bytes;
    if (bytes && !bytes->isEmpty()) {
        {
            // An entry with a raw line break is never split into two bogus entries. The
            // window leaves such entries out of its queue (uncarriedStoredEntries names them);
            // kestrune-cli gets them whole and refuses them by name.
            const bool suspect = mayHoldUncarriedEntries(*bytes);
            const QStringList whole = suspect ? storedQueueEntries(*bytes) : QStringList();
            if (suspect && undecodedQueue) {
                QStringList carried;
                for (const QString& entry : whole)
                    if (scriptCanCarry(entry))
                        carried << entry;
                *bytes = queueFileBytes(carried);
            }
            EncodedLines encoded(std::move(*bytes));
            if (undecodedQueue) {
                *undecodedQueue = std::move(encoded);
            } else {
                QStringList lines = suspect ? whole : encoded.decodeAll();
                if (state.queue.isEmpty())
                    state.queue = std::move(lines);
                else
                    state.queue += lines;
            }
        }
    }
    if (const auto text = readPresentText(files.script, readlimits::kTextBox))
        if (const auto script = textBoxFromFileText(*text))
            state.script = *script;
    if (const auto text = readPresentText(files.scriptName, readlimits::kTextBox)) {
        const QStringList lines = splitLines(*text);
        state.scriptName = lines.isEmpty() ? QString() : lines.first();
    } else {
        state.scriptName.clear();
    }
}

std::optional<QByteArray> readStoredQueueBytes(const WorkingStateFiles& files, FileResult* failure) {
    // Only a name that names nothing (or a link to nothing) is no queue yet.
    if (!QFileInfo::exists(files.queue))
        return QByteArray();
    auto bytes = readWholeFile(files.queue, failure, readlimits::kQueue);
    if (!bytes && failure && failure->error != FileError::TooLarge && !failure->detail.contains(files.queue))
        failure->detail = QStringLiteral("%1: %2").arg(files.queue, failure->detail);
    return bytes;
}

std::optional<QStringList> readStoredQueue(const WorkingStateFiles& files, FileResult* failure) {
    const auto bytes = readStoredQueueBytes(files, failure);
    if (!bytes)
        return std::nullopt;
    return EncodedLines(*bytes).decodeAll();
}

QStringList mergeQueue(const QStringList& base, const QStringList& theirs, const QStringList& mine) {
    QHash<QString, int> left; // what is left of base once theirs is matched against it
    for (const QString& entry : base)
        ++left[entry];
    QStringList added;
    for (const QString& entry : theirs) {
        auto it = left.find(entry);
        if (it != left.end() && *it > 0)
            --*it;
        else
            added << entry;
    }
    // What is left of base is what the other removed.
    QStringList merged;
    merged.reserve(mine.size() + added.size());
    for (const QString& entry : mine) {
        auto it = left.find(entry);
        if (it != left.end() && *it > 0)
            --*it;
        else
            merged << entry;
    }
    return merged + added;
}

QByteArray queueFileBytes(const QStringList& queue) {
    // Encoded line by line straight into the result: joining first would hold the whole queue
    // a second time, as UTF-16.
    QStringEncoder encoder(QStringConverter::System);
    qsizetype total = 0;
    qsizetype longest = 0;
    for (const QString& line : queue) {
        total += line.size() + 2;
        longest = std::max(longest, line.size() + 2);
    }
    // Enough for a queue of single-byte text without growing: the room asked for each line
    // allows for the widest encoding, but only what was written stays.
    QByteArray out;
    out.reserve(total + encoder.requiredSpace(longest));
    for (const QString& line : queue) {
        const qsizetype at = out.size();
        const qsizetype room = encoder.requiredSpace(line.size() + 2);
        if (out.capacity() - at < room)
            out.reserve(std::max(out.capacity() + out.capacity() / 2, at + room));
        out.resize(at + room);
        // The line end goes through the encoder too, so that a broken character at the end of
        // a line comes out exactly as it did from the joined text.
        char* end = encoder.appendToBuffer(out.data() + at, line);
        end = encoder.appendToBuffer(end, u"\r\n");
        out.resize(end - out.constData());
    }
    return out;
}

WorkingStateWriteResult writeWorkingState(const WorkingStateFiles& files, const WorkingState& state,
                                          const AtomicWriteHooks* hooks) {
    const std::pair<QString, QByteArray> writes[] = {
        {files.queue, queueFileBytes(state.queue)},
        {files.script, textBoxFileBytes(state.script)},
        {files.scriptName, textBoxFileBytes(state.scriptName)},
    };
    for (const auto& [path, bytes] : writes) {
        if (path == files.queue && !state.queueUnreadable.isEmpty())
            continue;
        const FileResult r = writeFileAtomically(path, bytes, hooks);
        if (!r.ok())
            return {r, path};
    }
    return {};
}

} // namespace kestrune
