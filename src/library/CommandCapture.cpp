/*
 * Turns copied CAD text-window history into a script. A line is kept only when it holds a colon
 * and no double blank; a kept line becomes the answer after its last colon, trimmed of blanks and
 * upper-cased, or the mouse placeholder for a corner prompt. The result is framed by the begin and
 * end lines and joined with CR LF. The input box's instruction text is built here too.
 */
#include "library/CommandCapture.h"

#include "platform/TextFile.h"

#include <QStringList>

namespace kestrune {

namespace capture {

QString instructionText() {
    static const QStringList lines = {
        QStringLiteral("Instructions:"),
        QString(),
        QStringLiteral("1. Perform the commands once in AutoCAD, typed at the command line. Use the dash "
                       "forms (-LAYER, -INSERT, -PLOT ...) so that no dialog box opens."),
        QString(),
        QStringLiteral("2. Press F2 to open the AutoCAD \"Text Window\" and select everything from the first "
                       "command prompt that matters to the last one."),
        QString(),
        QStringLiteral("3. Copy the selection to the clipboard (Ctrl+C)."),
        QString(),
        QStringLiteral(
            "4. Press the button \"Get AutoCAD Text Window commands from Clipboard\" of this window."),
        QString(),
        QStringLiteral("5. Review the text here and make any obvious adjustments (remove commands you "
                       "tried by mistake, fix typing errors)."),
        QString(),
        QStringLiteral("6. Press \"Capture AutoCAD Commands --->\"."),
        QString(),
        QStringLiteral("7. Press \"Paste in Kestrune & Exit\" to make the captured lines your Kestrune user "
                       "script."),
    };
    // The empty entries put one empty line after each step.
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace capture

bool LineHasColon(const QString& line) {
    return line.contains(u':');
}

bool LineHasDoubleBlank(const QString& line) {
    return line.contains(QStringLiteral("  "));
}

namespace {

/// Blanks only, as the CAD program pads its prompts; tabs and other white space stay.
QString trimBlanks(const QString& text) {
    // Only U+0020 is stripped; an all-blank text gives an empty string.
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    return text.mid(from, to - from);
}

} // namespace

QString CaptureLineAnswer(const QString& line) {
    // Case-sensitive: "Specify opposite corner:" becomes the placeholder, "Corner:" does not.
    if (line.contains(QStringLiteral("corner:"), Qt::CaseSensitive))
        return capture::kMousePointLine;
    // Example: "Enter an option [New/Set]: s " gives "S". Without a colon, lastIndexOf gives -1
    // and the whole line is taken.
    return trimBlanks(line.mid(line.lastIndexOf(u':') + 1)).toUpper();
}

QString CaptureScript(const QString& history) {
    QString out = capture::kBeginLine;
    for (const QString& line : splitLines(history)) {
        if (!LineHasColon(line) || LineHasDoubleBlank(line))
            continue;
        out += QStringLiteral("\r\n") + CaptureLineAnswer(line);
    }
    out += QStringLiteral("\r\n") + capture::kEndLine;
    return out;
}

} // namespace kestrune
