#pragma once

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace kestrune {

/// Where one drawing of a console run stands.
enum class ConsoleOutcome {
    Waiting,   ///< not started (yet), or left waiting by Cancel
    Running,   ///< its program runs now
    Done,      ///< the program ended by itself with exit status 0
    Failed,    ///< it ended with another status, crashed, or could not be started
    TimedOut,  ///< it ran past the time-out and was ended
    Cancelled, ///< it was running when the run was cancelled and was ended
};

/// The outcome as the report and the terminal write it: "waiting", "running", "done",
/// "failed", "timed out", "cancelled".
QString outcomeText(ConsoleOutcome outcome);

/// True for the outcomes "Rerun Failed" and "Queue Failed" take: failed and timed out.
constexpr bool isFailure(ConsoleOutcome outcome) {
    return outcome == ConsoleOutcome::Failed || outcome == ConsoleOutcome::TimedOut;
}

/// One drawing of a console run.
struct ConsoleJob {
    QString drawing; ///< the queued path
    QString script;  ///< its script in the run folder
    QString log;     ///< the program's output, standard output and error together
    QStringList arguments;
    ConsoleOutcome outcome = ConsoleOutcome::Waiting;
    std::optional<int> exitStatus; ///< set when the program ended by itself
    qint64 milliseconds = 0;       ///< from its start to its end (or until now while it runs)
};

/// report.csv of a run folder: the header line
///   Number,Drawing,Outcome,Exit Status,Seconds,Log
/// then one line per drawing in queue order: its place from 1, the queued path, the outcome
/// text, the exit status (empty when the program did not end by itself), the duration in
/// seconds with three decimals and a point (empty while waiting), and the log's file name.
/// A field holding a comma, a double quote, a CR or an LF is put in double quotes with each
/// double quote doubled; every line ends with CR LF. Text in the locale's encoding.
QByteArray ConsoleReportCsv(const QList<ConsoleJob>& jobs);

/// A field of report.csv: as it is, or between double quotes (doubled inside) when it holds a
/// comma, a double quote or a line break.
QString reportCsvField(const QString& text);

} // namespace kestrune
