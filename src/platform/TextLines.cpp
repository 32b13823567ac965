#include "platform/TextLines.h"

#include "platform/LineDecode.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace kestrune {

QStringList decodeLines(QByteArrayView bytes) {
    return EncodedLines(bytes.toByteArray()).decodeAll();
}

struct EncodedLines::Decoders : linedecode::Decoders {};

QString EncodedLines::decode(qsizetype start, qsizetype end, bool tail, Decoders& decoders) const {
    return linedecode::decodeLine(QByteArrayView(m_bytes).sliced(start, end - start), start == 0, tail, decoders);
}

EncodedLines::EncodedLines(QByteArray bytes) : m_bytes(std::move(bytes)) {
    const char* data = m_bytes.constData();
    const qsizetype n = m_bytes.size();
    const char* const stop = data + n;
    // Queue and list lines are paths: a few dozen bytes each.
    m_ends.reserve(size_t(n / 32 + 1));
    // The next CR and the next LF, each found with memchr: a start-up with a long queue
    // spends its time here.
    auto find = [stop](const char* from, char c) {
        const void* hit = std::memchr(from, c, size_t(stop - from));
        return hit ? static_cast<const char*>(hit) : stop;
    };
    const char* p = data;
    const char* cr = find(p, '\r');
    const char* lf = find(p, '\n');
    while (true) {
        const char* end = std::min(cr, lf);
        if (end == stop)
            break;
        m_ends.push_back(end - data + 1);
        p = end + 1;
        if (end == cr && p < stop && *p == '\n')
            ++p;
        if (cr < p)
            cr = find(p, '\r');
        if (lf < p)
            lf = find(p, '\n');
    }
    const qsizetype start = p - data;
    Decoders decoders;
    // Bytes that decode to nothing (a sequence cut off by the end) start no line.
    if (start < n && !decode(start, n, true, decoders).isEmpty()) {
        m_ends.push_back(n);
        m_lastHasNoLineEnd = true;
    }
}

qsizetype EncodedLines::startOf(qsizetype i) const {
    if (i == 0)
        return 0;
    // After the previous line's end byte, and after the LF of a CR LF pair.
    const qsizetype after = m_ends[size_t(i - 1)];
    return after < m_bytes.size() && m_bytes.at(after - 1) == '\r' && m_bytes.at(after) == '\n' ? after + 1 : after;
}

QString EncodedLines::at(qsizetype i) const {
    if (i < 0 || i >= count())
        return {};
    Decoders decoders;
    return decode(startOf(i), m_ends[size_t(i)], m_lastHasNoLineEnd && i == count() - 1, decoders);
}

QStringList EncodedLines::decodeAll() const {
    QStringList lines;
    lines.reserve(count());
    Decoders decoders;
    for (qsizetype i = 0; i < count(); ++i)
        lines.append(decode(startOf(i), m_ends[size_t(i)], m_lastHasNoLineEnd && i == count() - 1, decoders));
    return lines;
}

} // namespace kestrune
