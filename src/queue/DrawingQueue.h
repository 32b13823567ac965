#pragma once

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QStringList>

#include "platform/TextLines.h"
#include "queue/QueueProgress.h"

namespace kestrune {

/// The drawing queue: ordered text entries, normally full drawing paths, stored exactly as
/// added, duplicates allowed. It is a list model, so a view of 100,000 entries asks only for
/// the rows it paints; the selection and the focused entry live in selectionModel(), which
/// the window hands to its list view so that the two always agree.
///
/// Operations that rebuild the list (sort, reverse, change case) reset the model, which
/// leaves nothing selected and no focused entry. Those that can take long on a long queue
/// take a QueueProgress: they build the new list beside the old one and put it in place only
/// when done, so one stopped by its progress returns false and leaves the queue, its
/// selection and its focus as they were.
class DrawingQueue final : public QAbstractListModel {
    Q_OBJECT

  public:
    explicit DrawingQueue(QObject* parent = nullptr);

    // QAbstractListModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    /// Adds the text at the end. No checks.
    void Append(const QString& text);
    /// Adds many texts at the end in one insertion, so that a view updates once.
    void AppendMany(const QStringList& texts);
    /// Removes every selected entry.
    bool RemoveSelected(const QueueProgress& progress = {});
    /// Removes all entries.
    void Clear();
    /// Replaces every entry in one reset (loading a list, restoring the working state).
    void SetEntries(const QStringList& entries);
    void SetEntries(QStringList&& entries);
    /// SetEntries from lines not yet decoded: a view asks only for the rows it paints, and
    /// the rest are decoded the first time anything needs the entries whole.
    void SetUndecodedEntries(EncodedLines lines);
    /// Keeps the entries whose flag is true, in order; one reset when anything goes.
    /// Returns the number removed, or -1 when the progress said stop.
    int KeepOnly(const QList<bool>& keep, const QueueProgress& progress = {});
    /// The same as the last part of a longer operation, counting on with its steps (one an
    /// entry).
    int KeepOnly(const QList<bool>& keep, ProgressSteps& steps);
    /// Removes the entries after the first `count` (a stopped walk takes back what it added).
    void TruncateTo(int count);

    /// Ascending order without regard to case, exactly as `SortTextArray` leaves it.
    bool SortAscending(const QueueProgress& progress = {});
    /// The ascending order reversed.
    bool SortDescending(const QueueProgress& progress = {});
    /// Reverses the order, however long the queue.
    bool Reverse(const QueueProgress& progress = {});
    /// Upper-cases every entry.
    bool ToUpper(const QueueProgress& progress = {});
    /// Lower-cases every entry.
    bool ToLower(const QueueProgress& progress = {});

    int Count() const { return int(m_undecoded.isEmpty() ? m_entries.size() : m_undecoded.count()); }
    /// The entry at a position counted from 0; empty text outside the queue.
    QString Entry(int position) const;
    const QStringList& Entries() const;

    int SelectedCount() const;
    bool IsSelected(int position) const;
    /// Selected positions in queue order.
    QList<int> SelectedPositions() const;
    /// The focused (current) position, or -1.
    int Focus() const;
    void SetFocus(int position);
    /// Selects or deselects one entry.
    void Select(int position, bool selected = true);

    QItemSelectionModel* selectionModel() { return &m_selection; }

    /// Moves the entry at `from` to `to` and focuses `to`; nothing when a position is out of
    /// range. Used with neighbours for the arrow keys.
    bool Move(int from, int to);

  private:
    void rebuild(QStringList entries);
    bool sort(bool descending, const QueueProgress& progress);
    bool changeCase(bool upper, const QueueProgress& progress);
    /// Decodes lines given undecoded into m_entries; the rows stay what they showed.
    void decodeAll() const;

    // At most one of the two holds the entries.
    mutable QStringList m_entries;
    mutable EncodedLines m_undecoded;
    QItemSelectionModel m_selection;
};

/// `MoveListEntry` (list, from, to): a negative `from` means the focused position; `to` may
/// be 0 to Count() (both ends of the list). Out-of-range positions change nothing.
/// Returns true when an entry moved.
bool MoveListEntry(DrawingQueue& list, int from, int to);

/// The queue's font: "Courier New" at 8.25 points at start, not kept between runs.
constexpr double kQueueFontStartPoints = 8.25;
/// "Larger" adds one point while the size is below 12, "Smaller" takes one off while it is
/// above 4; otherwise the size stays. The size never leaves 4 to 12: from the start size,
/// the last step up stops at 12 and the last step down at 4.
double queueFontSizeAfter(double points, bool larger);

} // namespace kestrune
