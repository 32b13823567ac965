#include "settings/QueueAppend.h"

#include "platform/FileAppend.h"

#include <bitset>
#include <cstring>
#include <memory>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>

namespace kestrune {

namespace {

// A quick first test of a line against the names: most lines of a long queue differ from
// every name in their last bytes, and a bit of a small table tells so without hashing the line.
std::size_t tailSlot(const char* lineEnd, qsizetype length) {
    quint64 tail = 0;
    const qsizetype take = std::min<qsizetype>(length, 8);
    std::memcpy(&tail, lineEnd - take, size_t(take));
    return std::size_t(((tail ^ quint64(length)) * 0x9E3779B97F4A7C15ULL) >> 48);
}

} // namespace

QueueAppend appendToStoredQueue(const QString& path, const QStringList& names) {
    QueueAppend result;
    // The full rewrite encodes in the locale's encoding; only UTF-8 is compared byte for byte.
    if (QStringEncoder(QStringConverter::System).encode(u"\u00E9\u20AC") !=
        QByteArray("\xC3\xA9\xE2\x82\xAC"))
        return result;
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || isReadOnlyFile(path))
        return result;

    // The names as the full rewrite would encode them; one that does not come back from its
    // bytes as it went in (a lone surrogate) is left to the full rewrite.
    QStringEncoder encoder(QStringConverter::Utf8);
    QList<QByteArray> encoded;
    encoded.reserve(names.size());
    for (const QString& name : names) {
        QByteArray bytes = encoder.encode(name);
        if (name.isEmpty() || encoder.hasError() || QString::fromUtf8(bytes) != name ||
            bytes.contains('\r') || bytes.contains('\n'))
            return result;
        encoded.append(std::move(bytes));
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const qint64 size = file.size();
    if (size > readlimits::kQueue)
        return result;
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    if (size > 0 && !mapped)
        return result;
    const char* const data = reinterpret_cast<const char*>(mapped);
    const char* const stop = data + size;
    if (size > 0 && (size < 2 || stop[-2] != '\r' || stop[-1] != '\n'))
        return result;
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        return result;
    // Strict UTF-8 (no overlong forms, no surrogates): decoding it and encoding it again gives
    // the same bytes.
    if (!QByteArrayView(data, size).isValidUtf8())
        return result;

    // The names wanted, each once, in order; a name given twice is added once.
    QHash<QByteArrayView, qsizetype> wanted;
    std::unique_ptr<std::bitset<65536>> tails = std::make_unique<std::bitset<65536>>();
    QList<bool> keep(encoded.size(), false);
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const QByteArray& bytes = encoded.at(i);
        if (wanted.contains(QByteArrayView(bytes)))
            continue;
        wanted.insert(QByteArrayView(bytes), i);
        keep[i] = true;
        tails->set(tailSlot(bytes.constData() + bytes.size(), bytes.size()));
    }

    // Every LF must end a CR LF and every CR start one: then the lines are the entries.
    const char* p = data;
    while (p < stop) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(stop - p)));
        if (!lf || lf == p || lf[-1] != '\r')
            return result;
        const char* lineEnd = lf - 1;
        const qsizetype length = lineEnd - p;
        if (std::memchr(p, '\r', size_t(length)))
            return result;
        if (length > 0 && tails->test(tailSlot(lineEnd, length))) {
            const auto it = wanted.constFind(QByteArrayView(p, length));
            if (it != wanted.cend())
                keep[it.value()] = false;
        }
        p = lf + 1;
    }

    QByteArray tail;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (!keep.at(i))
            continue;
        tail += encoded.at(i);
        tail += "\r\n";
        result.added.append(names.at(i));
    }
    if (size + tail.size() > readlimits::kQueue) {
        result.added.clear();
        return result;
    }
    file.unmap(const_cast<uchar*>(mapped));
    file.close();
    if (!tail.isEmpty()) {
        result.failure = appendToFile(path, size, tail);
        if (!result.failure.ok()) {
            result.outcome = QueueAppendOutcome::Failed;
            result.added.clear();
            return result;
        }
    }
    result.outcome = QueueAppendOutcome::Appended;
    return result;
}

} // namespace kestrune
