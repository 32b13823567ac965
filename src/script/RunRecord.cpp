/*
 * Writes and reads the stops record of a watched tracked run, and folds the progress of its
 * restarts into the first run. runRecordBytes walks `order`, so stop and restart lines come out
 * interleaved in event order. parseRunRecord rebuilds the three lists from such bytes and rejects
 * the whole record at the first bad line. readWatchedRun reads the tracked run, then its stops
 * file, then each restart folder named there. It uses restartNumbers to map each restart's
 * drawings onto the first run's numbering and keeps each drawing's greater stage. restartFoldersIn
 * gathers the restart names from every stops file in a runs folder.
 */
#include "script/RunRecord.h"

#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace kestrune {

namespace {

// The header line; parseRunRecord compares the first line against its Latin-1 text.
const QByteArray kRecordMagic = QByteArrayLiteral("kestrune stops 1");
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// Accepts only a positive number written without a sign or leading zero. "7" passes, while "07",
// "+7", "0" and "-3" are refused, so an accepted number writes back as the same text.
std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || text.startsWith(u'0') || text.startsWith(u'+'))
        return std::nullopt;
    return n;
}

} // namespace

QByteArray runRecordBytes(const RunRecord& record) {
    QByteArray out = kRecordMagic + '\n';
    // Each order entry is either an index into stops (0 and up) or a restart index i stored as -1
    // - i, so -1 names restarts[0] and -3 names restarts[2].
    for (int event : record.order) {
        if (event >= 0) {
            const RecordedStop& s = record.stops.at(event);
            out += "stop\t" + QByteArray::number(s.number) + '\t' + QByteArray::number(s.session) + '\t' +
                   s.cause.toUtf8() + '\t' + s.at.toString(kTimeFormat).toUtf8() + '\n';
        } else {
            const RecordedRestart& r = record.restarts.at(-1 - event);
            out += "restart\t" + QByteArray::number(r.first) + '\t' + QByteArray::number(r.drawings) + '\t' +
                   r.folder.toUtf8() + '\t' + r.at.toString(kTimeFormat).toUtf8() + '\n';
        }
    }
    return out;
}

std::optional<RunRecord> parseRunRecord(const QByteArray& bytes, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<RunRecord> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return fail(QStringLiteral("it is not UTF-8"));
    // The final LF is cut before splitting. "magic\n" therefore gives only the header and an empty
    // record, while an empty line elsewhere has one field and fails.
    if (!text.endsWith(u'\n'))
        return fail(QStringLiteral("it does not end with a whole line"));
    const QStringList lines = text.left(text.size() - 1).split(u'\n');
    // split always yields at least one element, so first() has a line to read even for the input
    // "\n".
    if (lines.first() != QString::fromLatin1(kRecordMagic))
        return fail(QStringLiteral("it is no record of stops of Kestrune"));
    RunRecord record;
    static const QStringList causes = {QStringLiteral("ended"), QStringLiteral("timed out"),
                                       QStringLiteral("cancelled")};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines.at(i).split(u'\t');
        // A line is parsed only when it has exactly five tab-separated fields; otherwise the time
        // stays invalid and both numbers stay empty. Both kinds need two whole numbers of at least
        // 1.
        const QDateTime at = f.size() == 5 ? QDateTime::fromString(f.at(4), kTimeFormat) : QDateTime();
        const auto a = f.size() == 5 ? wholeNumber(f.at(1)) : std::nullopt;
        const auto b = f.size() == 5 ? wholeNumber(f.at(2)) : std::nullopt;
        if (!at.isValid() || !a || !b)
            return fail(QStringLiteral("line %1 is no stop or restart").arg(i + 1));
        // A stop needs one of the three causes and a session no greater than 16.
        if (f.at(0) == u"stop" && causes.contains(f.at(3)) && *b <= 16) {
            // The index is taken before the append, so it equals the new stop's position.
            record.order << int(record.stops.size());
            record.stops.append({*a, *b, f.at(3), at});
        } else if (f.at(0) == u"restart" && !f.at(3).isEmpty() && !f.at(3).contains(u'/') && f.at(3) != u"." &&
                   f.at(3) != u"..") {
            record.order << -1 - int(record.restarts.size());
            record.restarts.append({*a, *b, f.at(3), at});
        } else {
            return fail(QStringLiteral("line %1 is no stop or restart").arg(i + 1));
        }
    }
    return record;
}

// Maps each restart drawing to the next drawing of the same session, scanning forward from
// firstNumber, whose `local` matches; skipped drawings are the left-out ones. Example: first
// drawings in session 1 with locals a, b, c and firstNumber 1; restart locals a, c give [1, 3].
// Restart locals c, a fail, because the scan never goes back.
std::optional<QList<int>> restartNumbers(const RunList& first, int firstNumber, const RunList& restart) {
    if (firstNumber < 1 || firstNumber > first.drawings.size())
        return std::nullopt;
    const int session = first.drawings.at(firstNumber - 1).session;
    QList<int> numbers;
    numbers.reserve(restart.drawings.size());
    qsizetype j = firstNumber - 1;
    for (const RunDrawing& d : restart.drawings) {
        while (j < first.drawings.size() && first.drawings.at(j).session == session && first.drawings.at(j).local != d.local)
            ++j;
        if (j >= first.drawings.size() || first.drawings.at(j).session != session)
            return std::nullopt;
        numbers << int(j + 1);
        // The step past a match keeps two restart drawings from mapping to the same first-run
        // drawing.
        ++j;
    }
    return numbers;
}

std::optional<WatchedRunReading> readWatchedRun(const QString& folder) {
    std::optional<TrackedRun> run = readTrackedRun(folder);
    if (!run)
        return std::nullopt;
    WatchedRunReading reading{*run, {}};
    const QString stopsPath = folder + u'/' + kStopsFileName;
    // With no stops file, or a run that is already faulty, the run is returned as read with an
    // empty record.
    if (!QFileInfo::exists(stopsPath) || !reading.run.fault.isEmpty())
        return reading;
    // Only the first fault is kept; later problems are dropped, but processing goes on.
    auto fault = [&](const QString& why) {
        if (reading.run.fault.isEmpty())
            reading.run.fault = why;
    };
    FileResult read;
    const std::optional<QByteArray> bytes = readWholeFile(stopsPath, &read);
    QString error;
    const std::optional<RunRecord> record = bytes ? parseRunRecord(*bytes, &error) : std::nullopt;
    if (!record) {
        // The parse error is reported when the bytes were read; otherwise the read failure's
        // detail is.
        fault(QStringLiteral("%1: %2").arg(stopsPath, bytes ? error : read.detail));
        return reading;
    }
    reading.record = *record;
    // The parent folder of `folder`, since restart folders sit beside the first run.
    const QString beside = QFileInfo(folder).absolutePath() + u'/';
    for (const RecordedRestart& r : record->restarts) {
        const std::optional<TrackedRun> restart = readTrackedRun(beside + r.folder);
        if (!restart) {
            fault(QStringLiteral("%1: the restart %2 is not there").arg(stopsPath, r.folder));
            // A broken restart does not stop the others from folding in.
            continue;
        }
        if (!restart->fault.isEmpty()) {
            fault(restart->fault);
            continue;
        }
        const std::optional<QList<int>> numbers = restartNumbers(reading.run.list, r.first, restart->list);
        if (!numbers) {
            fault(QStringLiteral("%1: the drawings of the restart %2 are not those of the run").arg(stopsPath, r.folder));
            continue;
        }
        for (qsizetype i = 0; i < numbers->size(); ++i) {
            // numbers holds 1-based drawing numbers, hence the -1. The restart's stages are
            // indexed in the order of its own list.
            DrawingStage& stage = reading.run.stages[numbers->at(i) - 1];
            stage = std::max(stage, restart->stages.at(i));
        }
    }
    return reading;
}

// Records that are unreadable or damaged are skipped silently. Folders are visited in name order,
// and a name listed by two records appears twice.
QStringList restartFoldersIn(const QString& runsFolder) {
    QStringList restarts;
    const QDir runs(runsFolder);
    for (const QString& name : runs.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = runs.filePath(name + u'/' + kStopsFileName);
        if (!QFileInfo::exists(path))
            continue;
        const std::optional<QByteArray> bytes = readWholeFile(path);
        if (const std::optional<RunRecord> record = bytes ? parseRunRecord(*bytes) : std::nullopt)
            for (const RecordedRestart& r : record->restarts)
                restarts << r.folder;
    }
    return restarts;
}

} // namespace kestrune
