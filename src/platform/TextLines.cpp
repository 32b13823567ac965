#include "platform/TextLines.h"

#include <QStringDecoder>

namespace kestrune {

QStringList decodeLines(QByteArrayView bytes) {
    QStringList lines;
    // Queue and list lines are paths: a few dozen bytes each.
    lines.reserve(bytes.size() / 48 + 1);
    // Each line is decoded together with the byte that ends it, which is then dropped: a
    // sequence broken by the line end turns out as it does in the text decoded whole. The
    // line after the last line end is decoded as the end of the whole text is. Only the start
    // of the file may hold a byte order mark to drop.
    using Flag = QStringConverter::Flag;
    QStringDecoder first(QStringConverter::System, Flag::Stateless);
    QStringDecoder later(QStringConverter::System, Flag::Stateless | Flag::ConvertInitialBom);
    const char* data = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n')
            continue;
        QString line = (start == 0 ? first : later).decode(bytes.sliced(start, i + 1 - start));
        line.chop(1);
        lines.append(std::move(line));
        if (c == '\r' && i + 1 < n && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n) {
        QStringDecoder last(QStringConverter::System, start == 0 ? Flag::Default : Flag::ConvertInitialBom);
        // Bytes that decode to nothing (a sequence cut off by the end) start no line.
        QString line = last.decode(bytes.sliced(start));
        if (!line.isEmpty())
            lines.append(std::move(line));
    }
    return lines;
}

} // namespace kestrune
