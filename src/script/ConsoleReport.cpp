/*
 * Reads and writes the report.csv of a console run, and turns its rows into a one-line count of
 * outcomes. readConsoleReport splits the file with csvRecords and accepts it only when the first
 * record is the header and every later record has six fields numbered 1, 2, 3… in order.
 * consoleReportBytes writes the rows back under the same header, numbering them again from 1.
 * markInterrupted rewrites rows left "running" before they are saved, and reportSummary counts the
 * rows by outcome.
 */
#include "script/ConsoleReport.h"

#include <algorithm>

#include "platform/TextLines.h"
#include "script/ConsoleJob.h"

namespace kestrune {

namespace {

// The header record, compared as its fields joined by commas, so quoting in the file does not
// matter.
const QString kHeader = QStringLiteral("Number,Drawing,Outcome,Exit Status,Seconds,Log");

/// The fields of the records of a CSV text; a quoted field may hold line breaks.
QList<QStringList> csvRecords(const QString& text) {
    QList<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character and both are consumed:
            // "b""c" gives b"c.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            // A quote opens quoting wherever it appears, not only at the start of a field, and the
            // quote itself is dropped.
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one line break, so a Windows line ending does not produce an empty
            // record.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            fields << field;
            field.clear();
            records << fields;
            fields.clear();
        } else {
            field += c;
        }
    }
    // Keeps a last record that has no line break after it; a text that ends in a line break adds
    // no empty record, and an empty text gives no records at all.
    if (!field.isEmpty() || !fields.isEmpty()) {
        fields << field;
        records << fields;
    }
    return records;
}

} // namespace

std::optional<QList<ReportRow>> readConsoleReport(const QString& path, FileResult* failure) {
    const auto bytes = readWholeFile(path, failure, readlimits::kQueue);
    if (!bytes)
        return std::nullopt;
    const QList<QStringList> records = csvRecords(decodeText(*bytes));
    // An empty file, or one whose first record is not exactly kHeader, is rejected with a reason.
    if (records.isEmpty() || records.first().join(u',') != kHeader) {
        if (failure)
            *failure = {FileError::Other, QStringLiteral("%1 is not the report of a console run.").arg(path)};
        return std::nullopt;
    }
    QList<ReportRow> rows;
    for (qsizetype i = 1; i < records.size(); ++i) {
        const QStringList& f = records.at(i);
        // The first field must equal the record's position: the third record after the header must
        // be numbered 3. A blank line gives a one-field record and fails here too.
        if (f.size() != 6 || f.at(0) != QString::number(i)) {
            if (failure)
                *failure = {FileError::Other,
                            QStringLiteral("Line %1 of %2 is not a line of a console run's report.").arg(i + 1).arg(path)};
            return std::nullopt;
        }
        // The number field is dropped; it is rebuilt from the position when written.
        rows.append({f.at(1), f.at(2), f.at(3), f.at(4), f.at(5)});
    }
    return rows;
}

QByteArray consoleReportBytes(const QList<ReportRow>& rows) {
    QString text = kHeader + QStringLiteral("\r\n");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ReportRow& r = rows.at(i);
        // Only the drawing and the log pass through reportCsvField; the other fields are written
        // as they stand.
        text += QStringList{QString::number(i + 1), reportCsvField(r.drawing), r.outcome, r.exitStatus, r.seconds,
                            reportCsvField(r.log)}
                    .join(u',') +
                QStringLiteral("\r\n");
    }
    return encodeText(text);
}

bool markInterrupted(QList<ReportRow>& rows) {
    bool changed = false;
    for (ReportRow& r : rows) {
        // Only rows whose outcome is the text of Running change; every other row is left alone.
        if (r.outcome != outcomeText(ConsoleOutcome::Running))
            continue;
        r.outcome = QStringLiteral("interrupted");
        r.exitStatus.clear();
        changed = true;
    }
    return changed;
}

QString reportSummary(const QList<ReportRow>& rows) {
    auto count = [&](const QString& outcome) {
        return std::count_if(rows.begin(), rows.end(), [&](const ReportRow& r) { return r.outcome == outcome; });
    };
    QString text = QStringLiteral("%1 drawings:").arg(rows.size());
    QStringList parts;
    for (const ConsoleOutcome o : {ConsoleOutcome::Done, ConsoleOutcome::Failed, ConsoleOutcome::TimedOut,
                                   ConsoleOutcome::Cancelled})
        parts << QStringLiteral("%1 %2").arg(count(outcomeText(o))).arg(outcomeText(o));
    parts << QStringLiteral("%1 interrupted").arg(count(QStringLiteral("interrupted")));
    // The running count is listed only when it is not zero; every other count appears even at 0.
    // Rows whose outcome matches none of these texts count in the total only.
    if (const auto running = count(outcomeText(ConsoleOutcome::Running)))
        parts << QStringLiteral("%1 running").arg(running);
    parts << QStringLiteral("%1 waiting").arg(count(outcomeText(ConsoleOutcome::Waiting)));
    return text + u' ' + parts.join(QStringLiteral(", "));
}

} // namespace kestrune
