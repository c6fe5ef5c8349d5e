// The planner's tick decision and its run-once values, as plain values.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "planner/Schedule.h"

namespace {

using planner::PlanAction;
using planner::PlanMode;
using planner::TimeOfDayMs;

constexpr std::int64_t T(int h, int m, int s, int ms = 0) { return TimeOfDayMs(h, m, s, ms); }

// One row of the table; the text is printed when the row fails, as the rows have no other name.
struct TickCase {
    const char* what;
    planner::TickInput tick;
    PlanAction expected;
};

// Clock readings and gap are given separately: the gap is the real time since the previous tick. A
// row can so describe a clock that was set, such as 12:00 to 15:00 within a gap of 1000 ms.
planner::TickInput AtTime(PlanMode mode, std::int64_t target, std::int64_t previous, std::int64_t current,
                          std::int64_t gap) {
    planner::TickInput t;
    t.mode = mode;
    t.targetMs = target;
    t.previousMs = previous;
    t.currentMs = current;
    t.gapMs = gap;
    // With 0 minutes, a timer plan would fire at count 5. A time plan that looked at the counter
    // by mistake would thus fire in rows that expect None.
    t.counter = 5;
    t.minutes = 0;
    return t;
}

// A timer of m minutes fires on counts m * 60 + 1 to m * 60 + 60: for 2 that is 121 to 180. For -1
// the range would be -59 to 0, which a count starting at 1 does not reach. Missing minutes stand
// for text that could not be read, and do not fire.
planner::TickInput OnTimer(std::optional<std::int32_t> minutes, std::int32_t counter) {
    planner::TickInput t;
    t.mode = PlanMode::OnTimer;
    t.minutes = minutes;
    t.counter = counter;
    // A clock reading that would fire a time plan, so only the counter decides.
    t.targetMs = T(12, 0, 0);
    t.previousMs = T(11, 59, 59, 500);
    t.currentMs = T(12, 0, 0, 500);
    t.gapMs = 1000;
    return t;
}

// The tick after a firing of the same plan, `sinceFiredMs` later in real time.
planner::TickInput AfterFiring(planner::TickInput t, std::int64_t sinceFiredMs) {
    // A time plan that fired less than 120000 ms ago is held back: 119999 gives None and 120000
    // fires again. Timer plans ignore this value, since they are meant to fire on each tick of
    // their minute.
    t.sinceFiredMs = sinceFiredMs;
    return t;
}

const PlanMode kOnTime = PlanMode::OnTime;
const PlanAction kOff = PlanAction::SwitchOff;
const PlanAction kNone = PlanAction::None;

// For time plans the rows pin two ways to fire. If the clock moved on in step with a gap of at
// most 60000 ms, the target must lie after the previous reading and not after the current one, so
// 11:59:59.950 to 12:00:01.030 fires for 12:00:00. If the clock jumped or the gap was longer,
// times in between do not count, and the current reading must lie within the chosen second: a jump
// to 15:00:00.500 fires for 15:00:00, a jump from 12:00 to 15:00 does not fire for 13:00.
const TickCase kTicks[] = {
    {"timer 0 fires on the first tick", OnTimer(0, 1), kOff},
    {"timer 0 fires on tick 60", OnTimer(0, 60), kOff},
    {"timer 0 is over on tick 61", OnTimer(0, 61), kNone},
    {"timer 2 waits through tick 120", OnTimer(2, 120), kNone},
    {"timer 2 fires first on tick 121", OnTimer(2, 121), kOff},
    {"timer 2 fires last on tick 180", OnTimer(2, 180), kOff},
    {"timer 2 is over on tick 181", OnTimer(2, 181), kNone},
    {"timer -1 not on the first tick", OnTimer(-1, 1), kNone},
    {"timer -1 not on tick 60", OnTimer(-1, 60), kNone},
    {"timer -1 not on tick 61", OnTimer(-1, 61), kNone},
    {"timer with unreadable minutes not on the first tick", OnTimer(std::nullopt, 1), kNone},
    {"timer with unreadable minutes not on tick 60", OnTimer(std::nullopt, 60), kNone},
    {"timer ignores an earlier firing", AfterFiring(OnTimer(0, 2), 1000), kOff},
    {"timer ignores the clock", [] { auto t = OnTimer(1, 61); t.previousMs = t.currentMs = T(3, 0, 0); return t; }(),
     kOff},

    {"tick within the chosen second", AtTime(kOnTime, T(12, 0, 0), T(11, 59, 59, 400), T(12, 0, 0, 400), 1000), kOff},
    {"tick just before the chosen second", AtTime(kOnTime, T(12, 0, 0), T(11, 59, 58, 999), T(11, 59, 59, 999), 1000),
     kNone},
    {"tick just after, second already passed", AtTime(kOnTime, T(12, 0, 0), T(12, 0, 0, 1), T(12, 0, 1, 1), 1000),
     kNone},
    {"tick exactly at the second", AtTime(kOnTime, T(12, 0, 0), T(11, 59, 59), T(12, 0, 0), 1000), kOff},
    {"tick exactly at the previous second", AtTime(kOnTime, T(12, 0, 0), T(12, 0, 0), T(12, 0, 1), 1000), kNone},
    {"skipped second still fires", AtTime(kOnTime, T(12, 0, 0), T(11, 59, 59, 950), T(12, 0, 1, 30), 1080), kOff},
    {"two ticks in the second: first fires", AtTime(kOnTime, T(12, 0, 0), T(11, 59, 59, 990), T(12, 0, 0, 10), 20),
     kOff},
    {"two ticks in the second: second stays", AtTime(kOnTime, T(12, 0, 0), T(12, 0, 0, 10), T(12, 0, 0, 990), 980),
     kNone},
    {"two ticks in one millisecond", AtTime(kOnTime, T(12, 0, 0), T(12, 0, 0), T(12, 0, 0), 0), kNone},
    {"midnight crossed", AtTime(kOnTime, T(0, 0, 0), T(23, 59, 59, 600), T(0, 0, 0, 600), 1000), kOff},
    {"last second before midnight, crossed", AtTime(kOnTime, T(23, 59, 59), T(23, 59, 58, 600), T(23, 59, 59, 600), 1000),
     kOff},
    {"last second before midnight, passed", AtTime(kOnTime, T(23, 59, 59), T(23, 59, 59, 600), T(0, 0, 0, 600), 1000),
     kNone},
    {"midnight crossed in a long tick", AtTime(kOnTime, T(0, 0, 0), T(23, 59, 30), T(0, 0, 20), 50000), kOff},
    {"a minute exactly still crosses", AtTime(kOnTime, T(12, 0, 30), T(12, 0, 0), T(12, 1, 0), 60000), kOff},
    {"gap over a minute: time in between missed", AtTime(kOnTime, T(12, 3, 0), T(12, 0, 0, 500), T(12, 5, 0, 500),
                                                         300000),
     kNone},
    {"gap over a minute: exact second fires", AtTime(kOnTime, T(12, 5, 0), T(12, 0, 0, 500), T(12, 5, 0, 500), 300000),
     kOff},
    {"slept a whole day: crossing does not count",
     AtTime(kOnTime, T(12, 0, 0), T(11, 59, 59, 200), T(12, 0, 1, 100), 86401900), kNone},
    {"clock set forward past the time", AtTime(kOnTime, T(13, 0, 0), T(12, 0, 0, 500), T(15, 0, 0, 500), 1000), kNone},
    {"clock set forward onto the time", AtTime(kOnTime, T(15, 0, 0), T(12, 0, 0, 500), T(15, 0, 0, 500), 1000), kOff},
    {"clock set back over the time", AtTime(kOnTime, T(11, 30, 0), T(12, 0, 0, 500), T(11, 0, 0, 500), 1000), kNone},
    {"clock set back onto the time", AtTime(kOnTime, T(11, 0, 0), T(12, 0, 0, 500), T(11, 0, 0, 500), 1000), kOff},
    // The tick after a firing at 12:00:00.900, its clock set back: on its own each would
    // fire (the chosen second again, or crossed again); after the firing none does.
    {"back 1 s onto the second", AtTime(kOnTime, T(12, 0, 0), T(12, 0, 0, 900), T(12, 0, 0, 850), 950), kOff},
    {"back 1 s onto the second, after firing",
     AfterFiring(AtTime(kOnTime, T(12, 0, 0), T(12, 0, 0, 900), T(12, 0, 0, 850), 950), 950), kNone},
    {"back 2 s, crossed again", AtTime(kOnTime, T(12, 0, 0), T(11, 59, 59, 900), T(12, 0, 0, 900), 1000), kOff},
    {"back 2 s, crossed again, after firing",
     AfterFiring(AtTime(kOnTime, T(12, 0, 0), T(11, 59, 59, 900), T(12, 0, 0, 900), 1000), 2000), kNone},
    {"back 5 s, crossed again after 4 s",
     AfterFiring(AtTime(kOnTime, T(12, 0, 0), T(11, 59, 59, 900), T(12, 0, 0, 900), 1000), 5000), kNone},
    {"back 1 h, after firing",
     AfterFiring(AtTime(kOnTime, T(12, 0, 0), T(12, 0, 0, 900), T(11, 0, 1, 900), 1000), 1000), kNone},
    {"signal back 2 s, after firing",
     AfterFiring(AtTime(PlanMode::Signal, T(7, 30, 0), T(7, 29, 59, 900), T(7, 30, 0, 900), 1000), 2000), kNone},
    {"crossed again just inside two minutes",
     AfterFiring(AtTime(kOnTime, T(12, 0, 0), T(11, 59, 59, 900), T(12, 0, 0, 900), 1000), 119999), kNone},
    {"crossed again after two minutes",
     AfterFiring(AtTime(kOnTime, T(12, 0, 0), T(11, 59, 59, 900), T(12, 0, 0, 900), 1000), 120000), kOff},
    {"signal on its second", AtTime(PlanMode::Signal, T(7, 30, 0), T(7, 29, 59, 700), T(7, 30, 0, 700), 1000),
     PlanAction::Signal},
    {"signal off its second", AtTime(PlanMode::Signal, T(7, 30, 0), T(7, 30, 0, 700), T(7, 30, 1, 700), 1000), kNone},
    {"signal ignores the counter", [] { auto t = AtTime(PlanMode::Signal, T(7, 0, 0), T(7, 0, 1), T(7, 0, 2), 1000);
                                        // Count 1 with 0 minutes would fire a timer plan, while
                                        // the clock is already past 7:00:00, so any firing here
                                        // would come from the counter.
                                        t.counter = 1;
                                        return t; }(),
     kNone},
};

TEST(PlanTick, DecidesEachCaseOfTheTable) {
    // EXPECT lets the loop run on after a failure, so one run reports all the wrong rows.
    for (const TickCase& c : kTicks) EXPECT_EQ(planner::DecideTick(c.tick), c.expected) << c.what;
}

// A window-system timer drifts: seconds without a tick and seconds with two.
// Whatever the rhythm, the chosen second fires exactly once.
TEST(PlanTick, DriftingTimerFiresTheChosenSecondExactlyOnce) {
    // 1500 and 1999 leave some seconds without a tick; 500 and 333 put two or more into one.
    const int intervals[] = {985, 1000, 1015, 1500, 1999, 500, 333};
    // The offsets shift where in the second the ticks fall, including right on its first and last
    // millisecond.
    const int offsets[] = {0, 1, 499, 998, 999};
    for (PlanMode mode : {PlanMode::OnTime, PlanMode::Signal}) {
        for (int interval : intervals) {
            for (int offset : offsets) {
                planner::Schedule schedule;
                // The run starts a minute before its target, midnight, so the crossing also wraps
                // the time of day. The real time starts at an unrelated 5000 because only its
                // differences should matter.
                std::int64_t now = T(23, 59, 0, offset), mono = 5000;
                schedule.Arm(now, mono);
                int fired = 0;
                // About four minutes of ticks: one up to midnight and nearly three after it. That
                // outlasts the two-minute hold, so a late second firing would be counted too.
                for (int i = 0; i < 240000 / interval; ++i) {
                    // Wraps at midnight: 100 ms before it, a step of 333 gives 233.
                    now = (now + interval) % planner::kDayMs;
                    mono += interval;
                    if (schedule.Tick(mode, T(0, 0, 0), 0, now, mono) != PlanAction::None) ++fired;
                }
                EXPECT_EQ(fired, 1) << "interval " << interval << " offset " << offset;
            }
        }
    }
}

TEST(PlanTick, FirstTickCountsFromTheFirstArming) {
    planner::Schedule before;
    // Arming supplies the previous reading that the first tick needs. From 11:59:59.700 to
    // 12:00:00.700 noon is crossed.
    before.Arm(T(11, 59, 59, 700), 0);
    EXPECT_EQ(before.Tick(kOnTime, T(12, 0, 0), 0, T(12, 0, 0, 700), 1000), kOff);

    planner::Schedule after;
    // Here noon is already 200 ms past at arming, so the first tick has nothing to cross.
    after.Arm(T(12, 0, 0, 200), 0);
    EXPECT_EQ(after.Tick(kOnTime, T(12, 0, 0), 0, T(12, 0, 1, 200), 1000), kNone);

    // A later arming changes neither the count nor where the next tick counts from.
    planner::Schedule twice;
    twice.Arm(T(11, 0, 0), 0);
    // The clock moves almost an hour in 1000 ms of real time and ends short of noon, so nothing
    // fires, but this reading becomes the previous one.
    EXPECT_EQ(twice.Tick(kOnTime, T(12, 0, 0), 0, T(11, 59, 59, 500), 1000), kNone);
    // If this call moved the previous reading to 12:00:00.400, the next tick would start inside
    // the chosen second and stay silent. It fires because it still counts from 11:59:59.500.
    twice.Arm(T(12, 0, 0, 400), 1900);
    EXPECT_EQ(twice.Tick(kOnTime, T(12, 0, 0), 0, T(12, 0, 0, 500), 2000), kOff);
    EXPECT_EQ(twice.Counter(), 2);
}

// Runs `ticks` one-second ticks of an "On timer" plan; returns the ticks that fired.
std::vector<int> TimerFirings(int minutes, int ticks) {
    planner::Schedule schedule;
    schedule.Arm(T(8, 0, 0), 0);
    std::vector<int> fired;
    // Counting from 1 makes i equal to the schedule's counter on that tick.
    for (int i = 1; i <= ticks; ++i)
        if (schedule.Tick(PlanMode::OnTimer, 0, minutes, T(8, 0, 0) + i * 1000, i * 1000) == kOff) fired.push_back(i);
    return fired;
}

// Both ends are included: Range(1, 60) holds 60 numbers.
std::vector<int> Range(int first, int last) {
    std::vector<int> r;
    for (int i = first; i <= last; ++i) r.push_back(i);
    return r;
}

TEST(PlanTick, TimerFiresOnTheSixtyTicksOfItsMinute) {
    // The runs go on well past the last expected tick, so a timer that did not stop after its
    // minute would show up as extra entries.
    EXPECT_EQ(TimerFirings(0, 200), Range(1, 60));
    EXPECT_EQ(TimerFirings(2, 300), Range(121, 180));
    EXPECT_EQ(TimerFirings(-1, 300), std::vector<int>{});
}

// The counter counts delivered ticks from the first arming, whatever the mode.
TEST(PlanTick, ModeChangedPartWayKeepsTheCountFromTheFirstArming) {
    // The timer's range for 5 minutes, ticks 301 to 360, passes while the mode is still "On time",
    // so it does not fire at all. For 15 minutes it fires on 901 to 960, counted from the arming
    // and not from the change at tick 600.
    for (const auto& [minutes, expected] :
         std::vector<std::pair<int, std::vector<int>>>{{5, {}}, {15, Range(901, 960)}}) {
        planner::Schedule schedule;
        schedule.Arm(T(8, 0, 0), 0);
        std::vector<int> fired;
        for (int i = 1; i <= 1500; ++i) {
            const PlanMode mode = i <= 600 ? kOnTime : PlanMode::OnTimer;
            // The time plan's 20:00 stays out of reach: 1500 ticks from 8:00 end at 8:25.
            if (schedule.Tick(mode, T(20, 0, 0), minutes, T(8, 0, 0) + i * 1000, i * 1000) == kOff) fired.push_back(i);
        }
        EXPECT_EQ(fired, expected) << minutes << " minutes";
    }
}

TEST(PlanTick, TimerCountsDeliveredTicksNotClockTime) {
    planner::Schedule schedule;
    schedule.Arm(T(8, 0, 0), 0);
    std::int64_t mono = 0;
    std::vector<int> fired;
    for (int i = 1; i <= 70; ++i) {
        // By tick 30 the clock has moved 69 s, so a timer that measured time would stop at tick
        // 29. The expected range runs to tick 60.
        mono += i == 30 ? 40000 : 1000;  // a long pause in the middle arrives as one tick
        if (schedule.Tick(PlanMode::OnTimer, 0, 0, T(8, 0, 0) + mono, mono) == kOff) fired.push_back(i);
    }
    EXPECT_EQ(fired, Range(1, 60));
    EXPECT_EQ(schedule.Counter(), 70);
    schedule.Reset();
    EXPECT_EQ(schedule.Counter(), 0);
}

// A time plan fires at 12:00:00; on the tick after the firing the clock reads `backMs`
// earlier than it would; ticks go on every `intervalMs` for `seconds` of real time.
// The real times of the firings, in ms after the first.
std::vector<std::int64_t> FiringsAfterStepBack(PlanMode mode, std::int64_t backMs, int intervalMs, int phaseMs,
                                               int seconds) {
    planner::Schedule schedule;
    // Starts about three seconds before noon, with the phase placing the ticks within the second.
    std::int64_t now = T(11, 59, 57, phaseMs), mono = 1000;
    schedule.Arm(now, mono);
    std::vector<std::int64_t> fired;
    for (std::int64_t start = mono; mono - start < seconds * 1000LL;) {
        now += intervalMs;
        mono += intervalMs;
        // True on just one tick, the one right after the first firing. With a 1000 ms interval,
        // phase 0 and 2000 back, noon fires at real time 4000, the tick at 5000 reads 11:59:59,
        // and the one at 6000 reads noon again.
        if (fired.size() == 1 && mono - intervalMs == fired[0]) now -= backMs;
        // The remainder of a negative number is negative in C++, so a day is added before the
        // second remainder to keep the time of day from 0 up.
        now = (now % planner::kDayMs + planner::kDayMs) % planner::kDayMs;
        if (schedule.Tick(mode, T(12, 0, 0), 0, now, mono) != PlanAction::None) fired.push_back(mono);
    }
    std::vector<std::int64_t> relative;
    // Taking the first firing as zero makes results comparable between intervals and phases. If
    // nothing fired, the loop does not run and the result is empty.
    for (std::int64_t t : fired) relative.push_back(t - fired.front());
    return relative;
}

TEST(PlanTick, ClockSetBackAfterAFiringDoesNotFireAgainWithinTwoMinutes) {
    // The short steps bring noon round again within seconds, inside the hold. After an hour's step
    // it does not come back within the 180 s of the run, so a single firing is expected there too.
    const std::int64_t backs[] = {1000, 2000, 5000, 3600000};
    const int intervals[] = {950, 1000, 1050};
    const int phases[] = {0, 1, 500, 950, 999};
    for (PlanMode mode : {PlanMode::OnTime, PlanMode::Signal})
        for (std::int64_t back : backs)
            for (int interval : intervals)
                for (int phase : phases)
                    EXPECT_EQ(FiringsAfterStepBack(mode, back, interval, phase, 180), std::vector<std::int64_t>{0})
                        << "back " << back << " ms, interval " << interval << ", phase " << phase;
}

TEST(PlanTick, ANewCrossingAfterTwoMinutesFires) {
    for (PlanMode mode : {PlanMode::OnTime, PlanMode::Signal}) {
        // Set back three minutes: the chosen second comes again three minutes later.
        const std::vector<std::int64_t> threeMinutes = FiringsAfterStepBack(mode, 180000, 1000, 400, 240);
        // Checked with ASSERT because the next line reads element 1.
        ASSERT_EQ(threeMinutes.size(), 2u);
        // A crossing is noticed on the next tick, so one interval of 1000 ms is the tolerance.
        EXPECT_NEAR(threeMinutes[1], 180000, 1000);
        // Set back an hour: an hour later.
        const std::vector<std::int64_t> anHour = FiringsAfterStepBack(mode, 3600000, 1000, 400, 3700);
        ASSERT_EQ(anHour.size(), 2u);
        EXPECT_NEAR(anHour[1], 3600000, 1000);
    }
}

// Another chosen time is another plan, and "On time" and "Signal" are two plans.
TEST(PlanTick, TheHoldKeepsOnlyThePlansThatFired) {
    const std::int64_t noon = T(12, 0, 0);
    planner::Schedule schedule;
    schedule.Arm(T(11, 59, 59, 500), 0);
    EXPECT_EQ(schedule.Tick(kOnTime, noon, 0, T(12, 0, 0, 500), 1000), kOff);
    // Only a second after the noon firing, yet it fires: the hold applies to the plan that fired,
    // not to the schedule as a whole.
    EXPECT_EQ(schedule.Tick(kOnTime, T(12, 0, 1), 0, T(12, 0, 1, 500), 2000), kOff);
    // Back to noon, the clock set back over it: noon is still held, though another time fired since.
    EXPECT_EQ(schedule.Tick(kOnTime, noon, 0, T(11, 59, 59, 900), 2400), kNone);
    // Noon is crossed with a gap of 400 ms and would fire on its own, but its firing at 1000 is
    // just 1800 ms old.
    EXPECT_EQ(schedule.Tick(kOnTime, noon, 0, T(12, 0, 0, 300), 2800), kNone);
    // The signal at noon has not fired yet.
    EXPECT_EQ(schedule.Tick(PlanMode::Signal, noon, 0, T(11, 59, 59, 950), 2850), kNone);
    // Same target as the held plan but another mode, so it has its own hold and fires.
    EXPECT_EQ(schedule.Tick(PlanMode::Signal, noon, 0, T(12, 0, 0, 350), 3250), PlanAction::Signal);
    // Two minutes after its firing the first plan may fire again.
    EXPECT_EQ(schedule.Tick(kOnTime, noon, 0, T(11, 59, 59, 900), 120900), kNone);
    // 120100 ms have passed since this plan fired at 1000. The other plans fired at 2000 and 3250,
    // less than two minutes ago, so a hold shared between plans would still block this one.
    EXPECT_EQ(schedule.Tick(kOnTime, noon, 0, T(12, 0, 0, 100), 121100), kOff);
}

TEST(ReadMinutes, WholeNumbersInRangeWithBlanksAroundArmTheRestRefuse) {
    // The whole text has to be one decimal number with at most one sign directly before its digits
    // and blanks only around it. Values outside 32 bits are refused, not clipped. Negative numbers
    // are read as they stand; it is the tick decision that keeps them from firing.
    struct Case {
        const char* text;
        std::optional<std::int32_t> read;
    } cases[] = {
        {"5", 5},
        {"5 ", 5},
        {" 7", 7},
        {"  12\t ", 12},
        {"-3", -3},
        {"+4", 4},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"99999999999", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"12.5", std::nullopt},
        {"12,5", std::nullopt},
        {"--3", std::nullopt},
        {"+-3", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"- 3", std::nullopt},
        {"1 2", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"5min", std::nullopt},
    };
    // The quotes in the message make leading and trailing blanks visible.
    for (const Case& c : cases) EXPECT_EQ(planner::ReadMinutes(c.text), c.read) << "'" << c.text << "'";
}

TEST(RunOnceValues, NamesCountFromZeroAndPathsAreQuoted) {
    EXPECT_TRUE(planner::RunOnceValues({}).empty());

    const auto three = planner::RunOnceValues({"C:\\a.exe", "C:\\Program Files\\b c.exe", "\"C:\\x y\\z.exe\" /s"});
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"App0", "\"C:\\a.exe\""},
        {"App1", "\"C:\\Program Files\\b c.exe\""},
        {"App2", "\"C:\\x y\\z.exe\" /s"},  // already quoted: as it is
    };
    // Vectors are compared in order, so this also checks the sequence, which a map would hide.
    EXPECT_EQ(three, expected);

    std::vector<std::string> eleven;
    for (int i = 0; i < 11; ++i) eleven.push_back("C:\\p" + std::to_string(i) + ".exe");
    const auto values = planner::RunOnceValues(eleven);
    ASSERT_EQ(values.size(), 11u);
    // The step from 9 to 10 shows that the order follows the list and not the alphabet, where
    // App10 would come before App2.
    EXPECT_EQ(values[9].first, "App9");
    EXPECT_EQ(values.back(), (std::pair<std::string, std::string>{"App10", "\"C:\\p10.exe\""}));
}

}  // namespace
