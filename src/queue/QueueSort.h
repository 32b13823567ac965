#pragma once

#include "queue/QueueProgress.h"

#include <optional>
#include <QList>
#include <QStringList>
#include <vector>

namespace kestrune {

/// Text comparison without regard to case, as the queue, the checks and the favourites use it.
int compareTextNoCase(const QString& a, const QString& b);

/// The order `SortTextArray` leaves: a selection sort that takes, for each place from the
/// last down to the first, the first of the greatest entries before it (strict greater-than,
/// no regard to case) and swaps it into place. It is not stable for entries that differ only
/// in case (b, A, a gives a, A, b). Computed in O(n log n) by replaying the same swaps.
///
/// Returns the permutation: result[k] is the original position of the entry that ends at k.
QList<int> sortTextArrayOrder(const QStringList& entries);

/// A number for every entry, equal for entries equal without regard to case (as
/// compareTextNoCase sees them) and growing with them.
std::vector<int> caseBlindRanks(const QStringList& entries);

/// The same with progress: nothing when the progress said stop.
std::optional<QList<int>> sortTextArrayOrder(const QStringList& entries, ProgressSteps& steps);
std::optional<std::vector<int>> caseBlindRanks(const QStringList& entries, ProgressSteps& steps);
/// About how many steps caseBlindRanks counts for n entries.
qint64 rankingSteps(qsizetype n);

/// The entries in the order of sortTextArrayOrder (reversed when descending): the sort of
/// the window's queue menu and of `kestrune-cli queue sort`. Nothing when the progress said
/// stop; the entries given are never changed.
std::optional<QStringList> sortedTextArray(const QStringList& entries, bool descending,
                                           const QueueProgress& progress);

/// Sorts the texts in place into the order of sortTextArrayOrder.
void SortTextArray(QStringList& a);

} // namespace kestrune
