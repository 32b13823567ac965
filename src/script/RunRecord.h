#pragma once

#include "script/RunProgress.h"

#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kestrune {

/// A watched tracked run keeps the story of its stops and restarts in its own (the first)
/// folder, stops.txt: "kestrune stops 1", then one line per event as it happened, UTF-8, each
/// ended by LF:
///   "stop<TAB>NUMBER<TAB>SESSION<TAB>CAUSE<TAB>TIME"  CAUSE "ended", "timed out" or "cancelled"
///   "restart<TAB>FIRST<TAB>COUNT<TAB>FOLDER<TAB>TIME" COUNT drawings of the session from FIRST on
///                                                     went on as the tracked run FOLDER
/// NUMBER and FIRST count in the first run's numbering; TIME is "yyyy-MM-ddTHH:mm:ss".
inline const QString kStopsFileName = QStringLiteral("stops.txt");

struct RecordedStop {
    int number = 0;
    int session = 1;
    QString cause; ///< "ended", "timed out", "cancelled"
    QDateTime at;
};

struct RecordedRestart {
    int first = 0;    ///< the first drawing offered to it, in the first run's numbering
    int drawings = 0; ///< the drawings of its list
    QString folder;   ///< its run folder's name, beside the first run's
    QDateTime at;
};

struct RunRecord {
    QList<RecordedStop> stops;
    QList<RecordedRestart> restarts;
    /// The events in the order they happened: index into stops (>= 0) or restarts (-1 - i).
    QList<int> order;
};

QByteArray runRecordBytes(const RunRecord& record);
/// The record back from runRecordBytes; nothing, with the reason, when damaged.
std::optional<RunRecord> parseRunRecord(const QByteArray& bytes, QString* error = nullptr);

/// Which drawing of `first` each drawing of `restart` is: the restart lists drawings of the
/// session of `firstNumber` from that number on, in order, perhaps with some left out (a
/// review of the compile). Nothing when it does not.
std::optional<QList<int>> restartNumbers(const RunList& first, int firstNumber, const RunList& restart);

/// A tracked run read with its restarts: `run.stages` holds each drawing's furthest stage in
/// the first run or in any restart; a restart whose list or progress is damaged makes `run.fault`.
struct WatchedRunReading {
    TrackedRun run;
    RunRecord record;
};

/// Reads the run in `folder` as readTrackedRun does, with stops.txt and the restarts it names
/// (folders beside `folder`). Nothing when it is not a tracked run.
std::optional<WatchedRunReading> readWatchedRun(const QString& folder);

/// The names of the folders in `runsFolder` that are restarts of another run there.
QStringList restartFoldersIn(const QString& runsFolder);

} // namespace kestrune
