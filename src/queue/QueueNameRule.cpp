/*
 * Splits names into those scriptCanCarry accepts and those it rejects, keeping order in both, and
 * appends the accepted ones to a queue in one AppendMany.
 */
#include "queue/QueueNameRule.h"

#include "platform/NameCheck.h"
#include "queue/DrawingQueue.h"

namespace kestrune {

QStringList carriedNames(const QStringList& names, QStringList& skipped) {
    QStringList carried;
    carried.reserve(names.size());
    for (const QString& name : names)
        (scriptCanCarry(name) ? carried : skipped).append(name);
    return carried;
}

QStringList appendCarried(DrawingQueue& queue, const QStringList& names) {
    QStringList skipped;
    queue.AppendMany(carriedNames(names, skipped));
    return skipped;
}

} // namespace kestrune
