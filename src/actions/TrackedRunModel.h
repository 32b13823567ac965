#pragma once

#include <QAbstractTableModel>
#include <QSet>

namespace kestrune {

class IClock;
class TrackedRunWatch;

/// The run monitor's table for a tracked run: one row per drawing with its number, path,
/// session, stage and the time it took (or has taken so far). Rows follow the watch as
/// progress lines come; the view asks only for the rows it shows.
class TrackedRunModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { Number, Drawing, Session, Stage, Time, ColumnCount };

    /// `clock` times the drawings still open.
    explicit TrackedRunModel(const IClock& clock, QObject* parent = nullptr);

    /// The watch shown (none: an empty table). The model does not own it.
    void setWatch(TrackedRunWatch* watch);
    TrackedRunWatch* watch() const { return m_watch; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// Tells the view that the times of the opened drawings have moved on.
    void refreshOpenTimes();

    /// "waiting", "opened", "saved", or "stopped (ended)" / "stopped (timed out)" for the
    /// drawing a CAD program stopped on.
    static QString stageText(const TrackedRunWatch& watch, int row);

  private:
    const IClock& m_clock;
    TrackedRunWatch* m_watch = nullptr;
    QSet<int> m_open; ///< rows opened and not saved: the only ones whose time moves

};

} // namespace kestrune
