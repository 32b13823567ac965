// The line readers of the working-state files (queue, user script, its name) and of the
// list files: any bytes give lines without a CR or LF in them, the fast byte-level reader
// agrees with the text-level one, and what is written from the lines reads back the same.
#include "settings/WorkingState.h"
#include "FuzzInput.h"
#include "platform/LineStream.h"
#include "platform/TextFile.h"
#include "platform/TextLines.h"
#include "queue/FileLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = kestrune::decodeLines(bytes);
    const QStringList slow = kestrune::splitLines(kestrune::decodeText(bytes));
    fuzz::check(lines == slow, "decodeLines and splitLines disagree",
                lines.join(u'|') + QStringLiteral("\n--- vs ---\n") + slow.join(u'|'));
    for (const QString& line : lines)
        fuzz::check(!line.contains(u'\r') && !line.contains(u'\n'), "a line holds a line end", line);
    // Read in pieces (cut at lengths the input picks), the lines are the same.
    {
        kestrune::LineStream stream;
        const qsizetype step = bytes.isEmpty() ? 1 : 1 + qsizetype(static_cast<unsigned char>(bytes.front()) % 7);
        for (qsizetype at = 0; at < bytes.size(); at += step)
            stream.feed(QByteArrayView(bytes).sliced(at, std::min(step, bytes.size() - at)));
        fuzz::check(stream.finish() == lines, "the line stream and decodeLines disagree", lines.join(u'|'));
    }
    // Empty lines are kept, and no line starts after the last line end.
    if (bytes.isEmpty())
        fuzz::check(lines.isEmpty(), "empty file gave lines");

    const QByteArray queue = kestrune::queueFileBytes(lines);
    fuzz::check(kestrune::decodeLines(queue) == lines, "queue file does not read back the same");
    fuzz::check(kestrune::fileListBytes(lines) == queue,
                "list file and queue file differ for the same lines");
    fuzz::check(queue.endsWith("\r\n") || lines.isEmpty(), "queue file does not end its last line");

    // The user script box: written with one CR LF after it, read back less the last two.
    const QString box = kestrune::decodeText(bytes);
    const QString back = kestrune::textBoxFromFileText(kestrune::decodeText(kestrune::textBoxFileBytes(box)))
                             .value_or(QStringLiteral("<none>"));
    fuzz::check(back == kestrune::decodeText(kestrune::encodeText(box)),
                "text box does not read back the same", box);
    return 0;
}
