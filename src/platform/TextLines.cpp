#include "platform/TextLines.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace kestrune {

QStringList decodeLines(QByteArrayView bytes) {
    return EncodedLines(bytes.toByteArray()).decodeAll();
}

// Each line is decoded together with the byte that ends it, which is then dropped: a sequence
// broken by the line end turns out as it does in the text decoded whole. The line after the
// last line end is decoded as the end of the whole text is. Only the start of the file may
// hold a byte order mark to drop.
struct EncodedLines::Decoders {
    using Flag = QStringConverter::Flag;
    QStringDecoder first{QStringConverter::System, Flag::Stateless};
    QStringDecoder later{QStringConverter::System, Flag::Stateless | Flag::ConvertInitialBom};
};

namespace {

bool isAscii(QByteArrayView bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

QString EncodedLines::decode(qsizetype start, qsizetype end, bool tail, Decoders& decoders) const {
    const QByteArrayView bytes = QByteArrayView(m_bytes).sliced(start, end - start);
    // Nearly every path is plain ASCII, which every locale encoding of this system reads as
    // Latin-1 does, and that is many times quicker than a decoder; nor can it hold a byte
    // order mark or a broken sequence.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes.first(tail ? bytes.size() : bytes.size() - 1));
    if (tail) {
        using Flag = QStringConverter::Flag;
        QStringDecoder last(QStringConverter::System, start == 0 ? Flag::Default : Flag::ConvertInitialBom);
        return last.decode(bytes);
    }
    QString line = (start == 0 ? decoders.first : decoders.later).decode(bytes);
    line.chop(1);
    return line;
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
