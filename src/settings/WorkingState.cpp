#include "settings/WorkingState.h"

#include "platform/AtomicFile.h"
#include "platform/LineStream.h"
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
    if (const std::optional<QString> script = readStoredScript(files))
        state.script = *script;
    if (const auto text = readPresentText(files.scriptName, readlimits::kTextBox)) {
        const QStringList lines = splitLines(*text);
        state.scriptName = lines.isEmpty() ? QString() : lines.first();
    } else {
        state.scriptName.clear();
    }
}

std::optional<QString> readStoredScript(const WorkingStateFiles& files) {
    if (const auto text = readPresentText(files.script, readlimits::kTextBox))
        return textBoxFromFileText(*text);
    return std::nullopt;
}

namespace {

// Every reason names the queue file, so that a message says which file it speaks of.
void nameTheQueue(const WorkingStateFiles& files, FileResult* failure) {
    if (failure && failure->error != FileError::TooLarge && !failure->detail.contains(files.queue))
        failure->detail = QStringLiteral("%1: %2").arg(files.queue, failure->detail);
}

} // namespace

std::optional<QByteArray> readStoredQueueBytes(const WorkingStateFiles& files, FileResult* failure) {
    // Only a name that names nothing (or a link to nothing) is no queue yet.
    if (!QFileInfo::exists(files.queue))
        return QByteArray();
    auto bytes = readWholeFile(files.queue, failure, readlimits::kQueue);
    if (!bytes)
        nameTheQueue(files, failure);
    return bytes;
}

std::optional<QStringList> readStoredQueue(const WorkingStateFiles& files, FileResult* failure) {
    if (!QFileInfo::exists(files.queue))
        return QStringList();
    // Read in pieces: the bytes of a long queue never stand in memory beside its entries. A
    // byte no entry may hold (a lone CR or LF, a quote, a control character) means an entry
    // may hold a line break: such a rare file is read again whole, so that it is split only
    // where the queue's writer split it.
    LineStream lines;
    UncarriedByteScan scan;
    const bool read = readFileInPieces(files.queue, failure, readlimits::kQueue, {}, [&](QByteArrayView piece) {
        scan.feed(piece);
        if (!scan.foundSoFar())
            lines.feed(piece);
    });
    if (!read) {
        nameTheQueue(files, failure);
        return std::nullopt;
    }
    if (!scan.found())
        return lines.finish();
    const std::optional<QByteArray> bytes = readStoredQueueBytes(files, failure);
    if (!bytes)
        return std::nullopt;
    return storedQueueEntries(*bytes);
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

namespace {

/// Encodes queue entries, each followed by CR LF, into a buffer the caller empties.
class QueueEncoder {
  public:
    /// Room for `expected` bytes of single-byte text without growing.
    explicit QueueEncoder(qsizetype expected, qsizetype longest) : m_encoder(QStringConverter::System) {
        m_bytes.reserve(expected + m_encoder.requiredSpace(longest));
    }
    void add(const QString& line) {
        const qsizetype at = m_bytes.size();
        const qsizetype room = m_encoder.requiredSpace(line.size() + 2);
        if (m_bytes.capacity() - at < room)
            m_bytes.reserve(std::max(m_bytes.capacity() + m_bytes.capacity() / 2, at + room));
        m_bytes.resize(at + room);
        // The line end goes through the encoder too, so that a broken character at the end of
        // a line comes out exactly as it did from the joined text.
        char* end = m_encoder.appendToBuffer(m_bytes.data() + at, line);
        end = m_encoder.appendToBuffer(end, u"\r\n");
        m_bytes.resize(end - m_bytes.constData());
    }
    QByteArray& bytes() { return m_bytes; }

  private:
    QStringEncoder m_encoder;
    QByteArray m_bytes;
};

std::pair<qsizetype, qsizetype> encodedSizeGuess(const QStringList& queue) {
    qsizetype total = 0;
    qsizetype longest = 0;
    for (const QString& line : queue) {
        total += line.size() + 2;
        longest = std::max(longest, line.size() + 2);
    }
    return {total, longest};
}

} // namespace

QByteArray queueFileBytes(const QStringList& queue) {
    // Encoded line by line straight into the result: joining first would hold the whole queue
    // a second time, as UTF-16.
    const auto [total, longest] = encodedSizeGuess(queue);
    QueueEncoder encoder(total, longest);
    for (const QString& line : queue)
        encoder.add(line);
    return std::move(encoder.bytes());
}

FileResult writeQueueFile(const QString& path, const QStringList& queue, const AtomicWriteHooks* hooks) {
    // Pieces of about a megabyte: a million entries never stand in memory a second time.
    constexpr qsizetype kPiece = 1 << 20;
    AtomicFile file;
    if (FileResult r = file.open(path); !r.ok())
        return r;
    qsizetype longest = 0;
    for (const QString& line : queue)
        longest = std::max(longest, line.size() + 2);
    QueueEncoder encoder(kPiece, longest);
    for (const QString& line : queue) {
        encoder.add(line);
        if (encoder.bytes().size() >= kPiece) {
            if (FileResult r = file.write(encoder.bytes()); !r.ok())
                return r;
            encoder.bytes().resize(0);
        }
    }
    if (FileResult r = file.write(encoder.bytes()); !r.ok())
        return r;
    return file.commit(hooks);
}

WorkingStateWriteResult writeWorkingState(const WorkingStateFiles& files, const WorkingState& state,
                                          const AtomicWriteHooks* hooks) {
    if (state.queueUnreadable.isEmpty())
        if (const FileResult r = writeQueueFile(files.queue, state.queue, hooks); !r.ok())
            return {r, files.queue};
    const std::pair<QString, QByteArray> writes[] = {
        {files.script, textBoxFileBytes(state.script)},
        {files.scriptName, textBoxFileBytes(state.scriptName)},
    };
    for (const auto& [path, bytes] : writes) {
        const FileResult r = writeFileAtomically(path, bytes, hooks);
        if (!r.ok())
            return {r, path};
    }
    return {};
}

} // namespace kestrune
