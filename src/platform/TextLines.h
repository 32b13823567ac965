#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <vector>

namespace kestrune {

/// The lines of 8-bit text in the locale's encoding, split as splitLines splits text (CR LF,
/// a lone CR or a lone LF ends a line; empty lines are kept; no line after a final line
/// end), each line decoded once straight from the bytes: a long list is converted one time
/// and never copied as a whole.
QStringList decodeLines(QByteArrayView bytes);

/// The same lines, split but not yet decoded: a queue of 100,000 entries is shown at start-up
/// by decoding only the rows on screen. at(i) gives exactly what decodeLines gives at i.
class EncodedLines {
  public:
    EncodedLines() = default;
    explicit EncodedLines(QByteArray bytes);

    qsizetype count() const { return qsizetype(m_ends.size()); }
    bool isEmpty() const { return m_ends.empty(); }
    /// Line i decoded; empty text outside 0 to count() - 1.
    QString at(qsizetype i) const;
    QStringList decodeAll() const;

  private:
    struct Decoders;
    QString decode(qsizetype start, qsizetype end, bool tail, Decoders& decoders) const;
    qsizetype startOf(qsizetype i) const;

    QByteArray m_bytes;
    // Line i is the bytes from the end of line i - 1 (after its CR LF) up to m_ends[i], its
    // line-end byte included; a last line without a line end stops at the end of the text.
    std::vector<qsizetype> m_ends;
    bool m_lastHasNoLineEnd = false;
};

} // namespace kestrune
