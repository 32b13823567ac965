/*
 * Cuts a text that arrives in pieces into lines ended by CR, LF or CRLF, holding only the
 * unfinished line between pieces. feed hands each whole line with its end byte to decodeLine;
 * finish decodes what is left as the tail, returns the lines and readies the object for a new
 * text. readFileLines drives feed from readFileInPieces.
 */
#include "platform/LineStream.h"

#include <algorithm>
#include <utility>

namespace kestrune {

namespace {

qsizetype nextLineEnd(QByteArrayView bytes, qsizetype from) {
    const auto end = std::find_if(bytes.begin() + from, bytes.end(), [](char c) { return c == '\r' || c == '\n'; });
    return end == bytes.end() ? -1 : qsizetype(end - bytes.begin());
}

} // namespace

void LineStream::take(QByteArrayView lineWithEnd) {
    m_lines.append(linedecode::decodeLine(lineWithEnd, m_atStart, false, m_decoders));
    m_atStart = false;
}

void LineStream::feed(QByteArrayView piece) {
    qsizetype i = 0;
    // A CR ended the last piece, so an LF opening this one completes that CRLF: "a\r" then "\nb"
    // gives "a", then pending "b".
    if (m_skipLf && !piece.isEmpty()) {
        if (piece.front() == '\n')
            i = 1;
        m_skipLf = false;
    }
    while (i < piece.size()) {
        const qsizetype end = nextLineEnd(piece, i);
        if (end < 0) {
            m_pending.append(piece.sliced(i));
            return;
        }
        const QByteArrayView line = piece.sliced(i, end - i + 1);
        // A line begun in earlier pieces is joined first, so a multibyte sequence cut between
        // pieces decodes whole.
        if (m_pending.isEmpty()) {
            take(line);
        } else {
            m_pending.append(line);
            take(m_pending);
            m_pending.clear();
        }
        i = end + 1;
        // CRLF counts as one line end; a lone CR ends a line too.
        if (piece.at(end) == '\r') {
            if (i == piece.size())
                m_skipLf = true;
            else if (piece.at(i) == '\n')
                ++i;
        }
    }
}

QStringList LineStream::finish() {
    // Bytes that decode to nothing (a sequence cut off by the end) start no line.
    if (!m_pending.isEmpty()) {
        QString last = linedecode::decodeLine(m_pending, m_atStart, true, m_decoders);
        if (!last.isEmpty())
            m_lines.append(std::move(last));
        m_pending.clear();
    }
    // Resetting both flags lets the same object take a new text.
    m_skipLf = false;
    m_atStart = true;
    return std::exchange(m_lines, {});
}

std::optional<QStringList> readFileLines(const QString& path, FileResult* result, qint64 maxBytes) {
    LineStream lines;
    if (!readFileInPieces(path, result, maxBytes, {}, [&lines](QByteArrayView piece) { lines.feed(piece); }))
        return std::nullopt;
    return lines.finish();
}

} // namespace kestrune
