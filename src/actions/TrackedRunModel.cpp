/*
 * Shows a TrackedRunWatch as a five-column table and keeps it in step through the watch's signals.
 * setWatch resets the model, drops its connections to the old watch and rebuilds m_open, the rows
 * at the Opened stage. After that, drawingChanged updates that set and repaints the row, while
 * stopped takes the stop's row out of the set. The Time cell of an open row is measured against
 * the clock, so the caller calls refreshOpenTimes from time to time to repaint just those cells.
 */
#include "actions/TrackedRunModel.h"

#include "actions/TrackedRunWatch.h"
#include "platform/Clock.h"
#include "script/ConsoleRunModel.h"

namespace kestrune {

TrackedRunModel::TrackedRunModel(const IClock& clock, QObject* parent) : QAbstractTableModel(parent), m_clock(clock) {}

void TrackedRunModel::setWatch(TrackedRunWatch* watch) {
    beginResetModel();
    if (m_watch)
        m_watch->disconnect(this);
    m_watch = watch;
    m_open.clear();
    if (m_watch) {
        const QList<WatchedDrawing>& drawings = m_watch->drawings();
        for (int row = 0; row < drawings.size(); ++row)
            if (drawings.at(row).stage == DrawingStage::Opened)
                m_open.insert(row);
        // The watch numbers drawings from 1 and the table numbers rows from 0, so drawing N is row
        // N-1.
        connect(m_watch, &TrackedRunWatch::drawingChanged, this, [this](int number) {
            const int row = number - 1;
            if (m_watch->drawings().at(row).stage == DrawingStage::Opened)
                m_open.insert(row);
            else
                m_open.remove(row);
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
        });
        // A stop marks a drawing that showed no change of stage.
        connect(m_watch, &TrackedRunWatch::stopped, this, [this](const WatchedStop& stop) {
            // Only a positive number names a drawing, and this check keeps a row of -1 out of
            // m_open and dataChanged.
            if (stop.number > 0) {
                m_open.remove(stop.number - 1);
                emit dataChanged(index(stop.number - 1, 0), index(stop.number - 1, ColumnCount - 1));
            }
        });
    }
    endResetModel();
}

int TrackedRunModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_watch ? 0 : int(m_watch->drawings().size());
}

int TrackedRunModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString TrackedRunModel::stageText(const TrackedRunWatch& watch, int row) {
    const WatchedDrawing& d = watch.drawings().at(row);
    // A drawing that reached Saved reads "saved" even if it is marked stopped. Otherwise the text
    // takes the cause of the first stop on this drawing, or plain "stopped" if no stop names it.
    if (d.stopped && d.stage != DrawingStage::Saved) {
        for (const WatchedStop& stop : watch.stops())
            if (stop.number == row + 1)
                return QStringLiteral("stopped (%1)").arg(stopCauseText(stop.cause));
        return QStringLiteral("stopped");
    }
    return stageWord(d.stage);
}

QVariant TrackedRunModel::data(const QModelIndex& index, int role) const {
    if (!m_watch || !index.isValid() || index.row() >= m_watch->drawings().size())
        return {};
    // Number, Session and Time are right-aligned; the two text columns keep the view's default
    // alignment.
    if (role == Qt::TextAlignmentRole && index.column() != Drawing && index.column() != Stage)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const WatchedDrawing& d = m_watch->drawings().at(index.row());
    switch (Column(index.column())) {
    case Number:
        return d.drawing.number;
    case Drawing:
        return d.drawing.local;
    case Session:
        return d.drawing.session;
    case Stage:
        return stageText(*m_watch, index.row());
    case Time: {
        if (!d.openedAt.isValid())
            return QString();
        // Saved: the fixed span from open to save, for example opened at 10:00:00 and saved at
        // 10:02:30 gives durationText(150000).
        if (d.savedAt.isValid())
            return ConsoleRunModel::durationText(d.openedAt.msecsTo(d.savedAt));
        // Still open: its time runs on only while a CAD program may still be working on it.
        if (d.stopped || !m_watch->running())
            return QString();
        return ConsoleRunModel::durationText(d.openedAt.msecsTo(m_clock.now()));
    }
    case ColumnCount:
        break;
    }
    return {};
}

QVariant TrackedRunModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const kHeaders[] = {"#", "Drawing", "Session", "State", "Time"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(kHeaders[section]) : QVariant();
}

void TrackedRunModel::refreshOpenTimes() {
    if (!m_watch)
        return;
    // Only the Time cells of open rows are repainted; saved, waiting and stopped rows keep a fixed
    // or empty time.
    for (int row : std::as_const(m_open))
        emit dataChanged(index(row, Time), index(row, Time));
}

} // namespace kestrune
