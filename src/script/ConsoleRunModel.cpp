/*
 * Shows a ConsoleRun's drawings as a table, reading each cell straight from the run's jobs rather
 * than keeping a copy. setRun() resets the view and turns each jobChanged(row) into a dataChanged
 * for the whole row. Running times come from jobNow(), so refreshRunningTimes() needs only to mark
 * the Time cells of running rows as changed.
 */
#include "script/ConsoleRunModel.h"

#include "script/ConsoleRun.h"

namespace kestrune {

ConsoleRunModel::ConsoleRunModel(QObject* parent) : QAbstractTableModel(parent) {}

void ConsoleRunModel::setRun(ConsoleRun* run) {
    beginResetModel();
    // The old run's signals are cut so its jobChanged no longer reaches this model.
    if (m_run)
        m_run->disconnect(this);
    m_run = run;
    if (m_run)
        connect(m_run, &ConsoleRun::jobChanged, this,
                [this](int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); });
    endResetModel();
}

int ConsoleRunModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_run ? 0 : int(m_run->jobs().size());
}

int ConsoleRunModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString ConsoleRunModel::durationText(qint64 milliseconds) {
    const qint64 seconds = milliseconds / 1000;
    // 3725000 ms is 3725 s, shown as "1:02:05"; 65000 ms is shown as "1:05".
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QVariant ConsoleRunModel::data(const QModelIndex& index, int role) const {
    if (!m_run || !index.isValid() || index.row() >= m_run->jobs().size())
        return {};
    // Every column except Drawing and Status is right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() != Drawing && index.column() != Status)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // Tool tips carry the same text as the cell.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const ConsoleJob& job = m_run->jobs().at(index.row());
    switch (Column(index.column())) {
    case Number:
        return index.row() + 1;
    case Drawing:
        return job.drawing;
    case Status:
        return outcomeText(job.outcome);
    case Time:
        // A drawing still waiting shows no time.
        if (job.outcome == ConsoleOutcome::Waiting)
            return QString();
        return durationText(m_run->jobNow(index.row()).milliseconds);
    case ExitStatus:
        return job.exitStatus ? QString::number(*job.exitStatus) : QString();
    case ColumnCount:
        break;
    }
    return {};
}

QVariant ConsoleRunModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The order must match the Column enum.
    static const char* const kHeaders[] = {"#", "Drawing", "Status", "Time", "Exit Status"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(kHeaders[section]) : QVariant();
}

void ConsoleRunModel::refreshRunningTimes() {
    if (!m_run)
        return;
    const QList<ConsoleJob>& jobs = m_run->jobs();
    for (int row = 0; row < jobs.size(); ++row)
        if (jobs.at(row).outcome == ConsoleOutcome::Running)
            emit dataChanged(index(row, Time), index(row, Time));
}

} // namespace kestrune
