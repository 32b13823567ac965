/*
 * Checks TotalsChange, which records a window's own counter changes, compiles added and an
 * optional reset from a known value, and applies them in counterFor to whatever counter the store
 * holds at that moment, so counts written meanwhile by others are kept.
 */
#include "settings/TotalsChange.h"

#include <gtest/gtest.h>
#include <optional>

using namespace kestrune;

namespace {

// Without a reset the addition goes onto the stored value unless the sum leaves 16 bits (32765 +
// 3). With a reset from 10 the part counted since is kept: 13 - 10 + 1 = 4; a store lowered below
// 10 leaves only the own addition, 2.
TEST(TotalsChange, ApplyTheWindowsOwnChangeToWhateverTheStoreHoldsNow) {
    const struct {
        const char* what;
        qint64 added;
        std::optional<qint16> resetFrom;
        qint16 storedNow;
        qint16 stored;
    } rows[] = {
        {"nothing_done_keeps_other_writers_counts", 0, std::nullopt, 13, 13},
        {"own_compiles_add_to_the_stored_value", 2, std::nullopt, 13, 15},
        {"up_to_the_16_bit_limit", 2, std::nullopt, 32765, 32767},
        {"beyond_the_16_bit_limit_keeps_the_stored_value", 3, std::nullopt, 32765, 32765},
        {"reset_keeps_what_was_counted_after_it", 1, qint16(10), 13, 4},
        {"reset_alone_stores_zero", 0, qint16(10), 10, 0},
        {"reset_then_store_lowered_by_another_writer", 2, qint16(10), 4, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TotalsChange change;
        if (row.resetFrom)
            change.reset(*row.resetFrom);
        change.add(row.added);
        EXPECT_EQ(change.counterFor(row.storedNow), row.stored);
    }
}

TEST(TotalsChange, ResetForgetsWhatTheWindowCountedBeforeIt) {
    TotalsChange change;
    change.add(5);
    change.reset(20);
    change.add(1);
    // The 5 added before the reset is dropped, so 26 - 20 + 1 = 7.
    EXPECT_EQ(change.added(), 1);
    EXPECT_EQ(change.resetFrom(), qint16(20));
    EXPECT_EQ(change.counterFor(26), 7);
}

} // namespace
