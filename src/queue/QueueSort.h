#pragma once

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

/// Sorts the texts in place into the order of sortTextArrayOrder.
void SortTextArray(QStringList& a);

} // namespace kestrune
