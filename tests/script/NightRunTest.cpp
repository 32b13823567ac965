/*
 * Tests NightRun, which arms a once-a-day start of Create & RUN at a typed time of day and shows a
 * count-down on each tick of a clock that the test sets. Rig holds a FixedClock and a NightRun
 * whose start callback counts starts and may run duringRun. duringRun stands for the boxes Create
 * & RUN shows while ticks go on. Tests set the run time, arm, move the clock and tick, then read
 * view() for the captions, the count-down and the run button state. The parameter cases cover
 * skipped ticks and the time texts that parseTimeOfDay accepts.
 */
#include "script/NightRun.h"

#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QStringList>

using namespace kestrune;
using kestrune::test::FixedClock;

namespace {

// at() adds dayOffset to this day, so tests can reach the following day across midnight.
const QDate kFirstDay(2026, 12, 12);

QDateTime at(int h, int m, int s, int dayOffset = 0) {
    return QDateTime(kFirstDay.addDays(dayOffset), QTime(h, m, s));
}

/// A night run over a clock the test moves, counting the starts of Create & RUN.
struct Rig {
    // Starts at noon, so a test that arms without setting the clock begins well before an evening
    // run time.
    FixedClock clock{at(12, 0, 0)};
    int starts = 0;
    std::function<void()> duringRun; ///< what happens while Create & RUN is inside its boxes
    // The callback runs inside tick(), so duringRun can arm, disarm and tick again while the night
    // run is still firing.
    NightRun night{clock, [this] {
                       ++starts;
                       if (duringRun)
                           duringRun();
                   }};

    /// Ticks once a second from `from` for `seconds` ticks; the count-downs shown.
    QStringList tickFrom(const QDateTime& from, int seconds) {
        QStringList shown;
        for (int i = 0; i < seconds; ++i) {
            // The clock is set before each tick, so each count-down reflects exactly from plus i
            // seconds.
            clock.set(from.addSecs(i));
            night.tick();
            shown << night.view().countDown;
        }
        return shown;
    }
};

QStringList countDowns(std::initializer_list<const char*> values) {
    QStringList out;
    // Builds the full count-down label with its leading blank, so the expected lists give only the
    // times.
    for (const char* v : values)
        out << QStringLiteral(" Batch will Start in ") + QString::fromLatin1(v);
    return out;
}

// Armed at 8:29:55 PM for 8:30:00 PM, the ticks at :55 to :58 show 5 down to 2 seconds. The tick
// at :59 shows one second, fires and disarms.
TEST(NightRun, StartsOnceAtTheTickShowingOneSecond) {
    Rig rig;
    rig.night.setRunTime("8:30:00 PM");
    rig.clock.set(at(20, 29, 55));
    // setArmed returns whether arming was accepted. While armed, the window caption says so and
    // the run button is disabled.
    ASSERT_TRUE(rig.night.setArmed(true));
    EXPECT_EQ(rig.night.view().windowCaption, "Night Run - ACTIVATED");
    EXPECT_FALSE(rig.night.view().runButtonEnabled);

    QStringList seen;
    int startedAtTick = -1;
    for (int i = 0; i < 5; ++i) {
        rig.clock.set(at(20, 29, 55).addSecs(i));
        rig.night.tick();
        seen << rig.night.view().countDown;
        if (i < 4) {
            // While armed, the run button shows the same remaining time: 5 - i seconds for ticks 0
            // to 3.
            EXPECT_EQ(rig.night.view().runButtonCaption, " Batch Starts in 0:00:0" + QString::number(5 - i));
        }
        if (rig.starts == 1 && startedAtTick < 0)
            startedAtTick = i;
    }
    // The count-down of the firing tick is cleared by the disarming that follows it.
    EXPECT_EQ(seen.mid(0, 4), countDowns({"0:00:05", "0:00:04", "0:00:03", "0:00:02"}));
    EXPECT_EQ(startedAtTick, 4) << "the tick at 8:29:59 PM shows 0:00:01";
    EXPECT_EQ(rig.night.view().windowCaption, "Night Run");
    EXPECT_EQ(rig.night.view().countDown, "");
    EXPECT_EQ(rig.night.view().runButtonCaption, "Create && &RUN Batch Script");
    EXPECT_TRUE(rig.night.view().runButtonEnabled);

    // A whole day on, across midnight and past the same time again: nothing more starts.
    rig.tickFrom(at(20, 30, 0), 24 * 3600 + 10);
    EXPECT_EQ(rig.starts, 1);
}

// When the time has already passed, the count-down counts up the seconds since it, so 8:30:05 PM
// shows 0:00:05. At 11:59:59 PM it shows 3:29:59. At midnight it switches to counting down to the
// next 8:30 PM, shown as 20:30:00.
TEST(NightRun, TimeAlreadyPastCountsUpUntilMidnightThenDownToTheNextDay) {
    Rig rig;
    rig.night.setRunTime("8:30:00 PM");
    rig.clock.set(at(20, 30, 5));
    rig.night.setArmed(true);
    EXPECT_EQ(rig.tickFrom(at(20, 30, 5), 3), countDowns({"0:00:05", "0:00:06", "0:00:07"}));
    EXPECT_EQ(rig.tickFrom(at(23, 59, 59), 2), countDowns({"3:29:59", "20:30:00"}));
    EXPECT_EQ(rig.starts, 0);

    // Every second of the next day up to the start.
    int startedAt = -1;
    // Ticks every second from 0:00:01 of the next day. The first start comes at 8:29:59 PM, the
    // tick that shows one second.
    const QDateTime midnight = at(0, 0, 1, 1);
    for (int i = 0; i < 21 * 3600 && startedAt < 0; ++i) {
        rig.clock.set(midnight.addSecs(i));
        rig.night.tick();
        if (rig.starts > 0)
            startedAt = i;
    }
    EXPECT_EQ(midnight.addSecs(startedAt), at(20, 29, 59, 1));
    rig.tickFrom(at(20, 30, 0, 1), 5);
    EXPECT_EQ(rig.starts, 1);
}

// Armed at the run time itself, the tick at that second shows 0:00:00 and starts nothing. The tick
// one second later starts the run.
TEST(NightRun, ArmedAtTheRunTimeStartsOneSecondAfterIt) {
    Rig rig;
    rig.night.setRunTime("20:30:00");
    rig.clock.set(at(20, 30, 0));
    rig.night.setArmed(true);
    EXPECT_EQ(rig.tickFrom(at(20, 30, 0), 1), countDowns({"0:00:00"}));
    EXPECT_EQ(rig.starts, 0);
    rig.tickFrom(at(20, 30, 1), 1);
    EXPECT_EQ(rig.starts, 1);
}

// For a 0:00:03 run time ticked from 11:59:58 PM, today's time has passed, so the count goes up:
// 23:59:55, then 23:59:56. After midnight it counts down 3, then 2, and the tick at 0:00:02 fires.
TEST(NightRun, CountsDownAcrossMidnightToAnEarlyMorningTime) {
    Rig rig;
    rig.night.setRunTime("0:00:03");
    rig.night.setArmed(true);
    EXPECT_EQ(rig.tickFrom(at(23, 59, 58), 4), countDowns({"23:59:55", "23:59:56", "0:00:03", "0:00:02"}));
    EXPECT_EQ(rig.starts, 0);
    rig.tickFrom(at(0, 0, 2, 1), 1);
    EXPECT_EQ(rig.starts, 1);
}

// The start callback tries to re-arm and then ticks ten more seconds while still inside the run.
// firing() is true, arming is refused, and those ticks count up from 8:30 PM without starting a
// second run.
TEST(NightRun, BoxLeftOpenAtFiringNeverStartsASecondRun) {
    Rig rig;
    rig.night.setRunTime("8:30:00 PM");
    QStringList duringBox;
    bool rearmed = true;
    rig.duringRun = [&] {
        // The compile's boxes or the completion window stay open for ten seconds; the timer
        // goes on ticking underneath.
        EXPECT_TRUE(rig.night.firing());
        rearmed = rig.night.setArmed(true);
        duringBox = rig.tickFrom(at(20, 30, 0), 10);
    };
    rig.night.setArmed(true);
    rig.tickFrom(at(20, 29, 58), 2);
    EXPECT_EQ(rig.starts, 1);
    EXPECT_FALSE(rearmed) << "arming while the run is inside Create & RUN";
    ASSERT_EQ(duringBox.size(), 10);
    EXPECT_EQ(duringBox.mid(0, 3), countDowns({"0:00:00", "0:00:01", "0:00:02"}));
    // Once the callback returns, the night run is neither armed nor firing, and the run button is
    // back to its normal caption.
    EXPECT_FALSE(rig.night.armed());
    EXPECT_FALSE(rig.night.firing());
    EXPECT_EQ(rig.night.view().runButtonCaption, "Create && &RUN Batch Script");
    EXPECT_TRUE(rig.night.view().runButtonEnabled);

    // Armed again afterwards, it runs again at the next day's time.
    EXPECT_TRUE(rig.night.setArmed(true));
    rig.tickFrom(at(20, 29, 59, 1), 1);
    EXPECT_EQ(rig.starts, 2);
}

// Even after disarming by hand inside the run, arming is refused until the callback returns, and
// the ticks made inside start nothing.
TEST(NightRun, DisarmedByHandInsideTheRunCannotBeArmedUntilItReturns) {
    Rig rig;
    rig.night.setRunTime("8:30:00 PM");
    bool rearmed = true;
    rig.duringRun = [&] {
        rig.night.setArmed(false);
        rearmed = rig.night.setArmed(true);
        rig.tickFrom(at(20, 29, 59), 3);
    };
    rig.night.setArmed(true);
    rig.tickFrom(at(20, 29, 59), 1);
    EXPECT_EQ(rig.starts, 1);
    EXPECT_FALSE(rearmed);
    EXPECT_FALSE(rig.night.armed());
    EXPECT_TRUE(rig.night.setArmed(true));
}

// An unreadable time shows the correction prompt on every tick, keeps the run button disabled and
// never starts.
TEST(NightRun, UnreadableTimeAsksForCorrectionAndNeverStarts) {
    Rig rig;
    rig.night.setRunTime("abc");
    rig.night.setArmed(true);
    const QStringList shown = rig.tickFrom(at(20, 29, 55), 10);
    for (const QString& s : shown)
        EXPECT_EQ(s, " Please Correct your Start-Time");
    EXPECT_FALSE(rig.night.view().runButtonEnabled);
    EXPECT_EQ(rig.starts, 0);

    // Corrected while armed, the count-down takes over at the next tick.
    rig.night.setRunTime("8:30:10 PM");
    EXPECT_EQ(rig.tickFrom(at(20, 30, 5), 1), countDowns({"0:00:05"}));
}

// Disarming by hand clears the window caption and the count-down at once and restores the run
// button. Later ticks neither count down nor start.
TEST(NightRun, DisarmingByHandRestoresTheRunButton) {
    Rig rig;
    rig.night.setArmed(true);
    rig.tickFrom(at(20, 0, 0), 1);
    EXPECT_EQ(rig.night.view().runButtonCaption, " Batch Starts in 0:30:00");
    rig.night.setArmed(false);
    EXPECT_EQ(rig.night.view().windowCaption, "Night Run");
    EXPECT_EQ(rig.night.view().countDown, "");
    EXPECT_EQ(rig.night.view().runButtonCaption, "Create && &RUN Batch Script");
    EXPECT_TRUE(rig.night.view().runButtonEnabled);
    rig.tickFrom(at(20, 29, 59), 3);
    EXPECT_EQ(rig.starts, 0);
    EXPECT_EQ(rig.night.view().countDown, "") << "a disarmed night run does not count down";
}

struct DelayCase {
    const char* what;
    QTime before;
    QTime after;
    int starts;
};

class DelayedTimer : public ::testing::TestWithParam<DelayCase> {};

// Two ticks with a gap between them. A start is made when the gap crosses the run time, lands on
// it or lands a minute past it. No start is made when the clock wakes hours later or is still
// before the time.
TEST_P(DelayedTimer, StartsWhenATickWasSkippedPastTheTime) {
    const DelayCase& c = GetParam();
    Rig rig;
    rig.night.setRunTime("8:30:00 PM");
    rig.night.setArmed(true);
    rig.clock.set(QDateTime(kFirstDay, c.before));
    rig.night.tick();
    rig.clock.set(QDateTime(kFirstDay, c.after));
    rig.night.tick();
    EXPECT_EQ(rig.starts, c.starts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelayedTimer,
    ::testing::Values(DelayCase{"both_one_second_ticks_skipped", QTime(20, 29, 58), QTime(20, 30, 2), 1},
                      DelayCase{"skipped_to_exactly_the_time", QTime(20, 29, 58), QTime(20, 30, 0), 1},
                      DelayCase{"late_by_a_minute", QTime(20, 29, 50), QTime(20, 31, 0), 1},
                      DelayCase{"woken_hours_later", QTime(20, 29, 50), QTime(23, 0, 0), 0},
                      DelayCase{"still_before_the_time", QTime(20, 29, 50), QTime(20, 29, 57), 0}),
    [](const auto& info) { return std::string(info.param.what); });

struct TimeCase {
    const char* text;
    int seconds; ///< -1: not a time
};

class RunTimeText : public ::testing::TestWithParam<TimeCase> {};

TEST_P(RunTimeText, ReadsTwelveAndTwentyFourHourForms) {
    const auto parsed = NightRun::parseTimeOfDay(QString::fromLatin1(GetParam().text));
    if (GetParam().seconds < 0) {
        EXPECT_FALSE(parsed.has_value());
    } else {
        ASSERT_TRUE(parsed.has_value());
        // parseTimeOfDay gives milliseconds since midnight, hence seconds times 1000.
        EXPECT_EQ(*parsed, GetParam().seconds * 1000);
    }
}

// Seconds since midnight; for example hms(20, 30, 0) = (20*60+30)*60 = 73800.
constexpr int hms(int h, int m, int s) {
    return (h * 60 + m) * 60 + s;
}

// Accepted: 12-hour forms with or without seconds, with or without a blank or dots in the marker,
// text with blanks around it, and 24-hour forms. 12 AM is midnight and 12 PM is noon. Refused: an
// hour of 24 or more, 13 with PM, 0 with AM, minutes or seconds out of range, a bare 20, one-digit
// minutes and unknown markers.
INSTANTIATE_TEST_SUITE_P(
    Forms, RunTimeText,
    ::testing::Values(TimeCase{"8:30:00 PM", hms(20, 30, 0)}, TimeCase{"20:30:00", hms(20, 30, 0)},
                      TimeCase{"8:30 pm", hms(20, 30, 0)}, TimeCase{"8:30:00PM", hms(20, 30, 0)},
                      TimeCase{"9 PM", hms(21, 0, 0)}, TimeCase{" 9:00:00 AM ", hms(9, 0, 0)},
                      TimeCase{"12:00:00 AM", 0}, TimeCase{"12:15:00 PM", hms(12, 15, 0)},
                      TimeCase{"0:00", 0}, TimeCase{"23:59:59", hms(23, 59, 59)},
                      TimeCase{"8:30:00 p.m.", hms(20, 30, 0)}, TimeCase{"abc", -1}, TimeCase{"", -1},
                      TimeCase{"24:00", -1}, TimeCase{"13:00 PM", -1}, TimeCase{"0:30 AM", -1},
                      TimeCase{"8:60", -1}, TimeCase{"8:30:61", -1}, TimeCase{"20", -1}, TimeCase{"8:3", -1},
                      TimeCase{"8:30:00 XM", -1}));

// Both texts give the same count-downs from 8:29:50 PM, starting at 0:00:10. Nine ticks end at
// 8:29:58 PM, one tick before firing, so neither text starts a run.
TEST(NightRun, TwentyFourHourTextCountsAsItsTwelveHourForm) {
    QStringList seen[2];
    int starts[2] = {0, 0};
    const char* texts[2] = {"8:30:00 PM", "20:30:00"};
    for (int k = 0; k < 2; ++k) {
        Rig rig;
        rig.night.setRunTime(texts[k]);
        rig.night.setArmed(true);
        seen[k] = rig.tickFrom(at(20, 29, 50), 9);
        starts[k] = rig.starts;
    }
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0].first(), " Batch will Start in 0:00:10");
    EXPECT_EQ(starts[0], 0);
    EXPECT_EQ(starts[1], 0);
}

// Hours take no leading zero, while minutes and seconds always have two digits, so 61 gives
// 0:01:01.
TEST(NightRun, CountDownFormat) {
    EXPECT_EQ(NightRun::formatCountDown(0), "0:00:00");
    EXPECT_EQ(NightRun::formatCountDown(59), "0:00:59");
    EXPECT_EQ(NightRun::formatCountDown(61), "0:01:01");
    EXPECT_EQ(NightRun::formatCountDown(hms(23, 59, 59)), "23:59:59");
}

} // namespace
