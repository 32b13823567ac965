/*
 * Answers every message box at once, with nobody present, and keeps a log of it. show() takes the
 * request's default button, or else the first of its buttons, writes the box as one line and
 * returns that answer. note() writes a line with no box. append() flattens the line, keeps it
 * unstamped in written(), then appends it to the log file with a time stamp.
 */
#include "actions/UnattendedBoxes.h"

#include "platform/Clock.h"

#include <QFile>
#include <utility>

namespace kestrune {

UnattendedBoxes::UnattendedBoxes(QString logPath, const IClock& clock)
    : m_logPath(std::move(logPath)), m_clock(clock) {}

MsgAnswer UnattendedBoxes::show(const MessageBoxRequest& request) {
    const MsgAnswer answer = request.defaultButton.value_or(firstButtonOf(request.buttons));
    QString text = (request.title.isEmpty() ? kAppTitle : request.title) + QStringLiteral(": ") + request.text;
    // A plain OK box has only one possible answer, so only other boxes record the button taken;
    // names[] is indexed by the answer's enum value.
    if (request.buttons != MsgButtons::Ok) {
        static const char* const names[] = {"OK", "Cancel", "Yes", "No", "Retry", "Abort", "Ignore"};
        text += QStringLiteral(" -> ") + QString::fromLatin1(names[static_cast<int>(answer)]);
    }
    append(text);
    return answer;
}

void UnattendedBoxes::note(const QString& text) {
    append(text);
}

QString UnattendedBoxes::nightRunLog(const QString& dataDir) {
    return dataDir + QStringLiteral("nightrun.log");
}

void UnattendedBoxes::append(const QString& text) {
    // One line per event: the box's own line breaks would split it.
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" / ")).replace(u'\r', u' ').replace(u'\n', u' ');
    // Example: "Saved\r\n\r\n" becomes "Saved /  / ", and the loop chops both trailing separators,
    // leaving "Saved".
    while (line.endsWith(QStringLiteral(" / ")))
        line.chop(3);
    m_written << line;
    QFile file(m_logPath);
    // A log that cannot be written must not stop the run either.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString stamped =
        m_clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + line;
    file.write(stamped.toUtf8() + "\r\n");
}

} // namespace kestrune
