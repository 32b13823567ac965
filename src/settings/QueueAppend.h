#pragma once

#include "platform/TextFile.h"

#include <QStringList>

namespace kestrune {

/// What appendToStoredQueue did with the queue file.
enum class QueueAppendOutcome {
    Appended,      ///< the names not queued yet are at its end (perhaps none)
    NotAppendable, ///< nothing done: the file is to be read and written whole
    Failed,        ///< the append failed; the file holds what it held
};

struct QueueAppend {
    QueueAppendOutcome outcome = QueueAppendOutcome::NotAppendable;
    QStringList added;  ///< in the order given, each once
    FileResult failure; ///< why, when Failed
};

/// Adds the `names` that the queue file `path` does not hold yet to its end, each with CR LF,
/// without decoding or rewriting the entries already there: the cost grows with the names
/// and with a byte scan of the file, not with building the queue. Only for a file the full
/// rewrite would give back byte for byte: the locale's encoding is UTF-8, the file is valid
/// UTF-8 without a byte order mark, every line ends with CR LF (no lone CR or LF), it is a
/// regular file (no link) the user may write, and within the queue size limit. Then an entry
/// equals a name exactly when their bytes are equal, which is the queue's own rule (exact,
/// case-sensitive). Anything else is NotAppendable and the caller reads and writes the queue
/// whole, as before. The caller holds the store lock.
QueueAppend appendToStoredQueue(const QString& path, const QStringList& names);

} // namespace kestrune
