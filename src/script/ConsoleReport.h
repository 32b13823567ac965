#pragma once

#include "platform/TextFile.h"

#include <optional>
#include <QList>
#include <QString>

namespace kestrune {

/// One line of a run folder's report.csv, as written (see ConsoleReportCsv).
struct ReportRow {
    QString drawing;
    QString outcome; ///< "done", "running", "interrupted", ...
    QString exitStatus;
    QString seconds;
    QString log; ///< the log's file name in the run folder
};

/// The lines of report.csv after its header; nullopt (and why in `failure`) when the file
/// cannot be read or is no report.
std::optional<QList<ReportRow>> readConsoleReport(const QString& path, FileResult* failure = nullptr);

/// report.csv holding `rows`, byte for byte as ConsoleReportCsv writes it.
QByteArray consoleReportBytes(const QList<ReportRow>& rows);

/// A run that ended without writing its last report (killed, the machine went down) left
/// drawings "running" that nothing runs: they become "interrupted", their exit status empty.
/// True when one changed.
bool markInterrupted(QList<ReportRow>& rows);

/// How many rows have each outcome: "3 drawings: 1 done, 0 failed, 0 timed out,
/// 0 cancelled, 1 interrupted, 1 waiting" (running ones, while a run goes, as "1 running").
QString reportSummary(const QList<ReportRow>& rows);

} // namespace kestrune
