/*
 * Answers a restart's review questions without asking anyone: every problem or read-only drawing
 * is left out, the choice is noted in the given log, and the kept list is returned, so nothing
 * waits on a user.
 */
#include "actions/UnattendedFace.h"

#include "actions/CompileAction.h"
#include "actions/UnattendedBoxes.h"

namespace kestrune {

QStringList UnattendedFace::reviewQueueProblems(const QStringList& drawings, const QStringList& problems) {
    m_log.note(QStringLiteral("Left out, cannot be opened or written: ") + problems.join(QStringLiteral(", ")));
    // Keeps the drawings in their order and drops each one that is named in problems.
    QStringList kept;
    for (const QString& d : drawings)
        if (!problems.contains(d))
            kept << d;
    return kept;
}

QStringList UnattendedFace::reviewReadOnlyDrawings(const QStringList& drawings, const QList<ReadOnlyDrawing>& found) {
    QStringList names;
    for (const ReadOnlyDrawing& r : found)
        names << r.path;
    m_log.note(QStringLiteral("Left out, would open read-only: ") + names.join(QStringLiteral(", ")));
    return leaveOutReadOnly(drawings, found);
}

void UnattendedFace::compiled(const CompileReport& report) {
    // Only the first script is named in the log line, with the drawing count of the whole report.
    m_log.note(QStringLiteral("Batch script written: %1 (%2 drawings).")
                   .arg(report.scripts.value(0))
                   .arg(report.drawings));
}

} // namespace kestrune
