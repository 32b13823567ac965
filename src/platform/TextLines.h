#pragma once

#include <QByteArrayView>
#include <QStringList>

namespace kestrune {

/// The lines of 8-bit text in the locale's encoding, split as splitLines splits text (CR LF,
/// a lone CR or a lone LF ends a line; empty lines are kept; no line after a final line
/// end), each line decoded once straight from the bytes: a long list is converted one time
/// and never copied as a whole.
QStringList decodeLines(QByteArrayView bytes);

} // namespace kestrune
