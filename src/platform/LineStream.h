#pragma once

// Lines of a text that arrives in pieces: a queue of a million entries is read without its
// bytes standing in memory beside its lines.

#include "platform/LineDecode.h"
#include "platform/TextFile.h"

#include <functional>
#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

namespace kestrune {

/// Takes a text piece by piece and gives exactly the lines decodeLines gives for the whole
/// text, however it was cut: only the line not yet ended is held between pieces.
class LineStream {
  public:
    void feed(QByteArrayView piece);
    /// The lines, the rest after the last line end decoded as the end of the text.
    QStringList finish();

  private:
    void take(QByteArrayView lineWithEnd);

    QByteArray m_pending;  ///< the start of a line the pieces so far have not ended
    bool m_skipLf = false; ///< the last piece ended with a CR: a first LF of the next belongs to it
    bool m_atStart = true; ///< no line taken yet
    linedecode::Decoders m_decoders;
    QStringList m_lines;
};

/// Reads the file at `path` as readWholeFile does, with its checks and its limit, but hands
/// it on in pieces of at most a megabyte: `opened` once with the file's size when it is open,
/// then `piece` for each piece. False, with the reason in `result`, when it could not be
/// read; the pieces handed on by then are to be discarded.
bool readFileInPieces(const QString& path, FileResult* result, qint64 maxBytes,
                      const std::function<void(qint64 expectedSize)>& opened,
                      const std::function<void(QByteArrayView piece)>& piece);

/// The lines of the file as decodeLines gives them for its bytes (see readFileInPieces).
std::optional<QStringList> readFileLines(const QString& path, FileResult* result, qint64 maxBytes);

} // namespace kestrune
