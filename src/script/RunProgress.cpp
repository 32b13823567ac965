/*
 * Writes and reads the record of a tracked run. runListBytes and parseRunList turn the numbered
 * drawings list into drawings.txt and back. ProgressParser checks each progress line the CAD
 * sessions append against that list and keeps its state across partial reads. stagesOf merges the
 * per-session readings into each drawing's furthest stage, and drawingsToResume picks what to
 * start again. readTrackedRun ties the list, the progress files and the stages together for one
 * folder.
 */
#include "script/RunProgress.h"

#include "platform/TextEncoding.h"
#include "platform/TextFile.h"
#include "script/BatchCompile.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace kestrune {

namespace {

// Compared whole against the first line, so any other first line is refused as not a run list.
const QByteArray kListMagic = QByteArrayLiteral("kestrune run 1");

// Digits only, no leading zero, at most nine of them, so toInt cannot overflow. "12" gives 12;
// "0", "07", "+3" and "" give nothing.
std::optional<int> positiveNumber(QStringView text) {
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    if (text.startsWith(u'0'))
        return std::nullopt;
    return text.toInt();
}

} // namespace

// Numbers run on across sessions. Example: drawings a, b, c with lengths {2, 1} give (1, session
// 1, a), (2, session 1, b), (3, session 2, c). The deal stops when the drawings run out, and
// drawings beyond the lengths' sum are left out. A path the map cannot place keeps its local form
// as the CAD path.
RunList runListOf(const QString& run, const QStringList& drawings, const QList<int>& lengths,
                  const CadPathMap& map) {
    RunList list;
    list.run = run;
    list.sessions = int(lengths.size());
    int number = 0;
    for (int session = 1; session <= lengths.size(); ++session)
        for (int k = 0; k < lengths.at(session - 1) && number < drawings.size(); ++k, ++number) {
            const QString& local = drawings.at(number);
            list.drawings.append({number + 1, session, local, map.toCad(local).value_or(local)});
        }
    return list;
}

QByteArray runListBytes(const RunList& list) {
    QByteArray out = kListMagic + '\n';
    out += "run\t" + list.run.toUtf8() + '\n';
    out += "sessions\t" + QByteArray::number(list.sessions) + '\n';
    for (const RunDrawing& d : list.drawings)
        out += QByteArray::number(d.number) + '\t' + QByteArray::number(d.session) + '\t' + d.local.toUtf8() + '\t' +
               d.cad.toUtf8() + '\n';
    return out;
}

// Any rejection leaves `error` set (when given) and returns nothing. A list with a header but no
// drawing lines is accepted.
std::optional<RunList> parseRunList(const QByteArray& bytes, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<RunList> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // A file cut during writing lacks its final LF and is refused here.
    if (!bytes.endsWith('\n'))
        return fail(QStringLiteral("it does not end with a whole line"));
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return fail(QStringLiteral("it is not UTF-8"));
    // The final LF is dropped before splitting, so no empty last line appears.
    const QStringList lines = text.left(text.size() - 1).split(u'\n');
    if (lines.size() < 3 || lines.at(0) != QString::fromLatin1(kListMagic))
        return fail(QStringLiteral("it is no run list of Kestrune"));
    RunList list;
    const QStringList run = lines.at(1).split(u'\t');
    const QStringList sessions = lines.at(2).split(u'\t');
    // The run name may not contain a comma: progress lines use the name as their first
    // comma-separated field.
    if (run.size() != 2 || run.at(0) != u"run" || run.at(1).isEmpty() || run.at(1).contains(u','))
        return fail(QStringLiteral("line 2 does not name the run"));
    const std::optional<int> count = sessions.size() == 2 && sessions.at(0) == u"sessions"
                                         ? positiveNumber(sessions.at(1))
                                         : std::nullopt;
    if (!count || *count > 16)
        return fail(QStringLiteral("line 3 does not give the sessions (1 to 16)"));
    list.run = run.at(1);
    list.sessions = *count;
    int lastSession = 1;
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const QStringList f = lines.at(i).split(u'\t');
        const auto number = f.size() == 4 ? positiveNumber(f.at(0)) : std::nullopt;
        const auto session = f.size() == 4 ? positiveNumber(f.at(1)) : std::nullopt;
        // File line i (from 0) must carry number i - 2, so drawings are numbered 1, 2, 3... with
        // no gaps. Sessions may not decrease and may not exceed the declared count. Both paths
        // must be non-empty.
        if (!number || *number != int(i) - 2 || !session || *session < lastSession || *session > list.sessions ||
            f.at(2).isEmpty() || f.at(3).isEmpty())
            return fail(QStringLiteral("line %1 is no drawing of the run").arg(i + 1));
        lastSession = *session;
        list.drawings.append({*number, *session, f.at(2), f.at(3)});
    }
    return list;
}

std::optional<RunList> readRunList(const QString& folder, QString* error) {
    FileResult read;
    const std::optional<QByteArray> bytes = readWholeFile(folder + u'/' + kRunListFileName, &read);
    if (!bytes) {
        if (error)
            *error = read.detail;
        return std::nullopt;
    }
    return parseRunList(*bytes, error);
}

// With one session the single name is used. With several, sessionScriptPath derives one name per
// session.
QString progressFilePath(const QString& folder, int session, int sessions) {
    const QString single = folder + u'/' + kProgressFileName;
    return sessions > 1 ? sessionScriptPath(single, session) : single;
}

ProgressReading parseProgress(const QByteArray& bytes, const RunList& list, int session) {
    ProgressParser parser(list, session);
    return parser.feed(bytes);
}

ProgressParser::ProgressParser(const RunList& list, int session)
    : m_list(&list), m_session(session), m_opened(list.drawings.size(), false) {}

// Bytes left from an unfinished line of an earlier feed are put in front of the new ones, so a
// line split between feeds is read once, whole.
ProgressReading ProgressParser::feed(const QByteArray& gained) {
    const RunList& list = *m_list;
    ProgressReading reading;
    const QByteArray bytes = m_carry.isEmpty() ? gained : m_carry + gained;
    m_carry.clear();
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            reading.tornEnd = true;
            m_carry = bytes.mid(start);
            break;
        }
        // Counts every whole line, faulty or not, and carries the count across feeds, so fault
        // numbers match file lines.
        const int lineNumber = ++m_lineNumber;
        QByteArray raw = bytes.mid(start, end - start);
        start = end + 1;
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = decodeInputText(raw).text;
        auto fault = [&](const QString& why) { reading.faults << QStringLiteral("line %1: %2").arg(lineNumber).arg(why); };
        // run,number,stage,path: the path is the rest, commas and all.
        const qsizetype c1 = line.indexOf(u',');
        const qsizetype c2 = c1 < 0 ? -1 : line.indexOf(u',', c1 + 1);
        const qsizetype c3 = c2 < 0 ? -1 : line.indexOf(u',', c2 + 1);
        if (c3 < 0) {
            fault(QStringLiteral("no progress line"));
            continue;
        }
        const QStringView run = QStringView(line).left(c1);
        const std::optional<int> number = positiveNumber(QStringView(line).mid(c1 + 1, c2 - c1 - 1));
        const QStringView stage = QStringView(line).mid(c2 + 1, c3 - c2 - 1);
        const QString path = line.mid(c3 + 1);
        if (run != list.run) {
            fault(QStringLiteral("written by the run %1, not by %2").arg(run.toString(), list.run));
            continue;
        }
        if (!number || *number > list.drawings.size()) {
            fault(QStringLiteral("no drawing of the run has the number %1").arg(QStringView(line).mid(c1 + 1, c2 - c1 - 1)));
            continue;
        }
        const RunDrawing& drawing = list.drawings.at(*number - 1);
        if (drawing.session != m_session) {
            fault(QStringLiteral("drawing %1 belongs to session %2").arg(*number).arg(drawing.session));
            continue;
        }
        // Exact text comparison with the path recorded in the list: a path spelled differently is
        // a fault.
        if (path != drawing.cad) {
            fault(QStringLiteral("drawing %1 is %2, not %3").arg(QString::number(*number), drawing.cad, path));
            continue;
        }
        ProgressEntry entry{*number, DrawingStage::Opened, path};
        // The opened flag lives in the parser, so a "saved" in a later feed still finds the
        // "opened" of an earlier one.
        if (stage == u"opened") {
            m_opened[*number - 1] = true;
        } else if (stage == u"saved" || stage == u"done") {
            if (!m_opened.at(*number - 1)) {
                fault(QStringLiteral("drawing %1 is %2 before it was opened").arg(QString::number(*number), stage));
                continue;
            }
            entry.stage = DrawingStage::Saved;
        } else {
            fault(QStringLiteral("\"%1\" is no stage of a drawing").arg(stage));
            continue;
        }
        // A faulty line is reported and skipped; reading goes on with the next line.
        reading.entries << entry;
    }
    return reading;
}

// Relies on the enum order Waiting < Opened < Saved: a later "opened" never lowers a drawing
// already saved. Numbers outside the list are ignored.
QList<DrawingStage> stagesOf(const RunList& list, const QList<ProgressReading>& readings) {
    QList<DrawingStage> stages(list.drawings.size(), DrawingStage::Waiting);
    for (const ProgressReading& reading : readings)
        for (const ProgressEntry& e : reading.entries)
            if (e.number >= 1 && e.number <= stages.size() && stages.at(e.number - 1) < e.stage)
                stages[e.number - 1] = e.stage;
    return stages;
}

// Walks only as far as the shorter of the list and the stages.
QList<RunDrawing> drawingsToResume(const RunList& list, const QList<DrawingStage>& stages, bool skipStopped) {
    QList<RunDrawing> left;
    for (qsizetype i = 0; i < list.drawings.size() && i < stages.size(); ++i) {
        const DrawingStage s = stages.at(i);
        if (s == DrawingStage::Saved || (skipStopped && s == DrawingStage::Opened))
            continue;
        left << list.drawings.at(i);
    }
    return left;
}

// Nothing only when drawings.txt is absent. A damaged list still gives a run, with the fault set
// and an empty list.
std::optional<TrackedRun> readTrackedRun(const QString& folder) {
    const QString listPath = folder + u'/' + kRunListFileName;
    if (!QFileInfo::exists(listPath))
        return std::nullopt;
    TrackedRun run;
    QString error;
    const std::optional<RunList> list = readRunList(folder, &error);
    if (!list) {
        run.fault = QStringLiteral("%1: %2").arg(listPath, error);
        return run;
    }
    run.list = *list;
    for (int session = 1; session <= list->sessions; ++session) {
        const QString path = progressFilePath(folder, session, list->sessions);
        QByteArray bytes;
        // A progress file not yet written is read as no bytes, which gives an empty, sound
        // reading.
        if (QFileInfo::exists(path)) {
            FileResult read;
            const std::optional<QByteArray> got = readWholeFile(path, &read);
            if (!got) {
                if (run.fault.isEmpty())
                    run.fault = QStringLiteral("%1: %2").arg(path, read.detail);
            } else {
                bytes = *got;
            }
        }
        ProgressReading reading = parseProgress(bytes, *list, session);
        // Only the first fault in session order is kept; a torn last line alone is no fault.
        if (run.fault.isEmpty() && !reading.sound())
            run.fault = QStringLiteral("%1: %2").arg(path, reading.faults.first());
        run.sessions << reading;
    }
    run.stages = stagesOf(run.list, run.sessions);
    return run;
}

QString stageWord(DrawingStage stage) {
    switch (stage) {
    case DrawingStage::Waiting:
        return QStringLiteral("waiting");
    case DrawingStage::Opened:
        return QStringLiteral("opened");
    case DrawingStage::Saved:
        return QStringLiteral("saved");
    }
    // Reached only for a value outside the three stages: gives an empty text.
    return {};
}

// The total is the sum of the three counts. Example: 56 saved, 1 opened and 143 waiting give 200
// drawings.
QString stageSummary(const QList<DrawingStage>& stages) {
    StageCounts counts;
    for (DrawingStage s : stages)
        counts.add(s);
    return stageSummary(counts);
}

QString stageSummary(const StageCounts& counts) {
    return QStringLiteral("%1 drawings: %2 saved, %3 opened, %4 waiting")
        .arg(counts.saved + counts.opened + counts.waiting)
        .arg(counts.saved)
        .arg(counts.opened)
        .arg(counts.waiting);
}

} // namespace kestrune
