// The capture parser: whatever history is pasted, the script starts and ends with its
// marker lines, holds one line per kept input line in order, and no line of it holds a CR
// or LF of its own.
#include "FuzzInput.h"
#include "library/CommandCapture.h"
#include "platform/TextFile.h"

using namespace kestrune;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Fields f(data, size);
    for (const QString& history : {f.text(0), f.utf16(0)}) {
        const QString script = CaptureScript(history);
        fuzz::check(fuzz::bareLineEnd(script) < 0, "captured script holds a bare CR or LF", history);
        const QStringList out = script.split(QStringLiteral("\r\n"));
        fuzz::check(out.size() >= 2 && out.first() == capture::kBeginLine && out.last() == capture::kEndLine,
                    "marker lines missing", script);

        QStringList kept;
        for (const QString& line : splitLines(history))
            if (LineHasColon(line) && !LineHasDoubleBlank(line))
                kept << line;
        fuzz::check(out.size() == kept.size() + 2, "one script line per kept input line", history);
        for (qsizetype i = 0; i < kept.size(); ++i) {
            const QString& answer = out.at(i + 1);
            fuzz::check(answer == CaptureLineAnswer(kept.at(i)), "line out of order", answer);
            if (answer == capture::kMousePointLine)
                continue;
            fuzz::check(!answer.startsWith(u' ') && !answer.endsWith(u' '), "answer keeps blanks", answer);
            fuzz::check(!answer.contains(u':'), "answer holds text before the last colon", answer);
            fuzz::check(answer == answer.toUpper(), "answer not in upper case", answer);
        }
    }
    return 0;
}
