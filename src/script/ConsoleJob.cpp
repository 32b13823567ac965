/*
 * Writes a console run's jobs as report.csv text. Each job becomes one CSV line of six fields:
 * outcomeText names the outcome, and reportCsvField quotes the two free-text fields, the drawing
 * path and the log file name.
 */
#include "script/ConsoleJob.h"

#include "platform/PathHelpers.h"
#include "platform/TextFile.h"

namespace kestrune {

QString outcomeText(ConsoleOutcome outcome) {
    switch (outcome) {
    case ConsoleOutcome::Waiting:
        return QStringLiteral("waiting");
    case ConsoleOutcome::Running:
        return QStringLiteral("running");
    case ConsoleOutcome::Done:
        return QStringLiteral("done");
    case ConsoleOutcome::Failed:
        return QStringLiteral("failed");
    case ConsoleOutcome::TimedOut:
        return QStringLiteral("timed out");
    case ConsoleOutcome::Cancelled:
        return QStringLiteral("cancelled");
    }
    // Reached only for a value outside the enumerators, which gives an empty field.
    return {};
}

QString reportCsvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray ConsoleReportCsv(const QList<ConsoleJob>& jobs) {
    QString text = QStringLiteral("Number,Drawing,Outcome,Exit Status,Seconds,Log\r\n");
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        const ConsoleJob& job = jobs.at(i);
        const bool started = job.outcome != ConsoleOutcome::Waiting;
        // Only the drawing and the log name need reportCsvField; the other fields hold no comma,
        // quote or line break. A job that ran 1234 milliseconds shows 1.234; a waiting job leaves
        // the field empty.
        const QStringList fields = {
            QString::number(i + 1),
            reportCsvField(job.drawing),
            outcomeText(job.outcome),
            job.exitStatus ? QString::number(*job.exitStatus) : QString(),
            started ? QString::number(double(job.milliseconds) / 1000.0, 'f', 3) : QString(),
            reportCsvField(FileNameOf(job.log)),
        };
        text += fields.join(u',') + QStringLiteral("\r\n");
    }
    return encodeText(text);
}

} // namespace kestrune
