#pragma once

#include <QAbstractTableModel>

namespace kestrune {

class ConsoleRun;

/// The run monitor's table: one row per drawing of a console run, with its place, path,
/// status, time and exit status. Rows follow the run as its drawings change; the time of the
/// running drawings moves on with refreshRunningTimes(). The view asks only for the rows it
/// shows, so tens of thousands of drawings cost no more than a screenful.
class ConsoleRunModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { Number, Drawing, Status, Time, ExitStatus, ColumnCount };

    explicit ConsoleRunModel(QObject* parent = nullptr);

    /// The run shown (none: an empty table). The model does not own it.
    void setRun(ConsoleRun* run);
    ConsoleRun* run() const { return m_run; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// Tells the view that the running drawings' times have moved on.
    void refreshRunningTimes();

    /// "m:ss" (or "h:mm:ss" from an hour on) of a duration.
    static QString durationText(qint64 milliseconds);

  private:
    ConsoleRun* m_run = nullptr;
};

} // namespace kestrune
