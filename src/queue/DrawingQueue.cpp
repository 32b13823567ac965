/*
 * A list model of queue entries with its own selection model. Entries are held either as undecoded
 * lines, decoded one row at a time for display, or as decoded strings. Methods that edit entries
 * switch to the decoded form first through decodeAll. Whole-list changes go through rebuild, which
 * resets the model and clears the selection; appends, removals and moves emit the finer row
 * signals instead. Long operations step a ProgressSteps and return before rebuilding when it stops
 * them.
 */
#include "queue/DrawingQueue.h"

#include "queue/QueueSort.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace kestrune {

DrawingQueue::DrawingQueue(QObject* parent) : QAbstractListModel(parent), m_selection(this) {}

int DrawingQueue::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

QVariant DrawingQueue::data(const QModelIndex& index, int role) const {
    // Rows past Count give an empty variant; display, edit and tooltip roles all give the entry
    // text.
    if (!index.isValid() || index.row() >= Count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
        return Entry(index.row());
    return {};
}

QString DrawingQueue::Entry(int position) const {
    // While undecoded lines are held, m_entries is empty and only the asked row is decoded; both
    // forms give empty text for a row out of range.
    return m_undecoded.isEmpty() ? m_entries.value(position) : m_undecoded.at(position);
}

const QStringList& DrawingQueue::Entries() const {
    // A reference needs the decoded list, so the first call decodes everything once and later
    // calls return at once.
    decodeAll();
    return m_entries;
}

// Const because reading may switch the stored form; the entries themselves stay the same.
void DrawingQueue::decodeAll() const {
    if (m_undecoded.isEmpty())
        return;
    m_entries = m_undecoded.decodeAll();
    m_undecoded = {};
}

void DrawingQueue::Append(const QString& text) {
    decodeAll();
    const int row = Count();
    beginInsertRows({}, row, row);
    m_entries.append(text);
    endInsertRows();
}

void DrawingQueue::AppendMany(const QStringList& texts) {
    decodeAll();
    // An empty list emits no insert signals, which would otherwise get a last row before the
    // first.
    if (texts.isEmpty())
        return;
    const int row = Count();
    beginInsertRows({}, row, row + int(texts.size()) - 1);
    m_entries.append(texts);
    endInsertRows();
}

bool DrawingQueue::RemoveSelected(const QueueProgress& progress) {
    decodeAll();
    const QList<int> rows = SelectedPositions();
    if (rows.isEmpty())
        return true;
    // Contiguous runs from the last to the first; a scattered selection over a long queue
    // is cheaper as one rebuild than as thousands of single removals.
    QList<std::pair<int, int>> runs;
    // SelectedPositions is sorted and unique, so adjacent rows merge: rows 2, 3, 4, 9 give runs
    // (2,4) and (9,9).
    for (int row : rows) {
        if (!runs.isEmpty() && runs.last().second + 1 == row)
            runs.last().second = row;
        else
            runs.append({row, row});
    }
    // Above 64 runs the list is rebuilt once through KeepOnly, which resets the model, clears the
    // selection and can be stopped through progress.
    if (runs.size() > 64) {
        QList<bool> keep(Count(), true);
        for (int row : rows)
            keep[row] = false;
        return KeepOnly(keep, progress) >= 0;
    }
    // Removing from the last run backwards keeps the row numbers of earlier runs valid.
    for (auto it = runs.crbegin(); it != runs.crend(); ++it) {
        beginRemoveRows({}, it->first, it->second);
        m_entries.remove(it->first, it->second - it->first + 1);
        endRemoveRows();
    }
    return true;
}

void DrawingQueue::Clear() {
    // An empty queue emits no reset.
    if (Count() == 0)
        return;
    rebuild({});
}

void DrawingQueue::SetEntries(const QStringList& entries) {
    rebuild(entries);
}

void DrawingQueue::SetEntries(QStringList&& entries) {
    rebuild(std::move(entries));
}

void DrawingQueue::SetUndecodedEntries(EncodedLines lines) {
    // The reset brackets the change of storage so views re-read every row; the selection is
    // cleared afterwards, as in rebuild.
    beginResetModel();
    m_entries.clear();
    m_undecoded = std::move(lines);
    endResetModel();
    m_selection.clear();
}

int DrawingQueue::KeepOnly(const QList<bool>& keep, const QueueProgress& progress) {
    // Returns -1 when steps.ask() refuses, before any decoding.
    ProgressSteps steps(progress, Count());
    if (!steps.ask())
        return -1;
    return KeepOnly(keep, steps);
}

int DrawingQueue::KeepOnly(const QList<bool>& keep, ProgressSteps& steps) {
    decodeAll();
    QStringList kept;
    kept.reserve(m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // Rows past the end of keep are kept, so a short mask can only remove rows it covers.
        if (i >= keep.size() || keep.at(i))
            kept.append(m_entries.at(i));
        if (!steps.step())
            return -1;
    }
    // Only a real removal rebuilds; with nothing removed, the model, focus and selection stay as
    // they were.
    const int removed = int(m_entries.size() - kept.size());
    if (removed > 0)
        rebuild(std::move(kept));
    return removed;
}

void DrawingQueue::TruncateTo(int count) {
    const int n = Count();
    // A negative count or one at or above the length changes nothing; 10 entries truncated to 4
    // remove rows 4 to 9.
    if (count < 0 || count >= n)
        return;
    decodeAll();
    beginRemoveRows({}, count, n - 1);
    m_entries.resize(count);
    endRemoveRows();
}

bool DrawingQueue::SortAscending(const QueueProgress& progress) {
    return sort(false, progress);
}

bool DrawingQueue::SortDescending(const QueueProgress& progress) {
    return sort(true, progress);
}

bool DrawingQueue::sort(bool descending, const QueueProgress& progress) {
    decodeAll();
    // An empty result means the sort was stopped, and the queue is left untouched.
    std::optional<QStringList> sorted = sortedTextArray(m_entries, descending, progress);
    if (!sorted)
        return false;
    rebuild(std::move(*sorted));
    return true;
}

bool DrawingQueue::Reverse(const QueueProgress& progress) {
    decodeAll();
    ProgressSteps steps(progress, m_entries.size());
    if (!steps.ask())
        return false;
    QStringList reversed;
    reversed.reserve(m_entries.size());
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        reversed.append(*it);
        if (!steps.step())
            return false;
    }
    rebuild(std::move(reversed));
    return true;
}

bool DrawingQueue::ToUpper(const QueueProgress& progress) {
    return changeCase(true, progress);
}

bool DrawingQueue::ToLower(const QueueProgress& progress) {
    return changeCase(false, progress);
}

bool DrawingQueue::changeCase(bool upper, const QueueProgress& progress) {
    decodeAll();
    ProgressSteps steps(progress, m_entries.size());
    if (!steps.ask())
        return false;
    // Nothing can stop a change without progress, so it works in place: an entry nobody else
    // holds keeps its storage. One that may be stopped works on a copy of the list, whose
    // entries share the old ones' storage until they change.
    QStringList entries = steps.reporting() ? m_entries : std::exchange(m_entries, {});
    for (QString& e : entries) {
        e = upper ? std::move(e).toUpper() : std::move(e).toLower();
        if (!steps.step())
            return false;
    }
    rebuild(std::move(entries));
    return true;
}

int DrawingQueue::SelectedCount() const {
    return int(m_selection.selectedRows().size());
}

bool DrawingQueue::IsSelected(int position) const {
    return position >= 0 && position < Count() && m_selection.isRowSelected(position, {});
}

QList<int> DrawingQueue::SelectedPositions() const {
    QList<int> rows;
    // Selection ranges may overlap, so rows are sorted and duplicates dropped; RemoveSelected's
    // run merging relies on this ascending order.
    for (const QItemSelectionRange& range : m_selection.selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.append(r);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int DrawingQueue::Focus() const {
    const QModelIndex current = m_selection.currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DrawingQueue::SetFocus(int position) {
    // An out-of-range position clears the current index; NoUpdate moves focus without touching the
    // selection.
    if (position < 0 || position >= Count())
        m_selection.setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    else
        m_selection.setCurrentIndex(index(position), QItemSelectionModel::NoUpdate);
}

void DrawingQueue::Select(int position, bool selected) {
    if (position < 0 || position >= Count())
        return;
    m_selection.select(index(position),
                       selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

bool DrawingQueue::Move(int from, int to) {
    decodeAll();
    const int n = Count();
    // `to` may equal n, meaning after the last entry.
    if (from < 0 || from >= n || to < 0 || to > n)
        return false;
    // "to" counts positions after the removal; the end of the list is the last place.
    const int target = std::min(to, n - 1);
    if (target != from) {
        // beginMoveRows wants the destination counted before the removal.
        const int destination = target > from ? target + 1 : target;
        // From 1 to 3 in five entries: Qt gets destination 4, while QList::move takes the target
        // index 3.
        beginMoveRows({}, from, from, {}, destination);
        m_entries.move(from, target);
        endMoveRows();
    }
    // Focus follows the entry, also when it did not move.
    SetFocus(target);
    return true;
}

void DrawingQueue::rebuild(QStringList entries) {
    // Any undecoded lines are dropped, so the new list is the only storage.
    beginResetModel();
    m_undecoded = {};
    m_entries = std::move(entries);
    endResetModel();
    m_selection.clear();
}

bool MoveListEntry(DrawingQueue& list, int from, int to) {
    // A negative source means the focused row; with no focus it stays -1 and Move returns false.
    if (from < 0)
        from = list.Focus();
    return list.Move(from, to);
}

// Steps the size by one point within 4 to 12; a size outside that range is kept when it would move
// further out, e.g. larger on 12.5 stays 12.5, larger on 3.5 gives 4.5.
double queueFontSizeAfter(double points, bool larger) {
    if (larger)
        return points < 12 ? std::min(points + 1, 12.0) : points;
    return points > 4 ? std::max(points - 1, 4.0) : points;
}

} // namespace kestrune
