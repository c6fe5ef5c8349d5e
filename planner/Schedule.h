// The planner's once-a-second test, as plain values: which plan fires on a tick,
// and the run-once values a switch-off writes. No window system in here.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace planner {

enum class PlanMode { OnTime, OnTimer, Signal };

enum class PlanAction { None, SwitchOff, Signal };

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
// Beyond this between two ticks (sleep, a clock that was set) only the exact second counts.
constexpr std::int64_t kCrossingLimitMs = 60 * 1000;
// After a time plan fired, the same plan stays quiet this long in real time: a clock set
// back (a time synchronisation) must not cross the chosen second again.
constexpr std::int64_t kRefireHoldMs = 2 * 60 * 1000;

// Milliseconds since midnight of a time of day.
constexpr std::int64_t TimeOfDayMs(int hour, int minute, int second, int millisecond = 0) {
    return ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
}

// True when the chosen second (ms since midnight, a whole second) was reached between
// the previous tick and this one: it lies after `previousMs` and at or before
// `currentMs`, wrapping at midnight. When the ticks lie more than a minute apart in
// real time (`gapMs`) or on the clock, or the clock went back, only a tick within the
// chosen second itself counts.
bool TimeReached(std::int64_t targetMs, std::int64_t previousMs, std::int64_t currentMs, std::int64_t gapMs);

// One tick's inputs: the plan the window shows now and the two readings of the clock.
struct TickInput {
    PlanMode mode = PlanMode::OnTime;
    std::int64_t previousMs = 0;  // time of day of the previous tick (or of the first arming)
    std::int64_t currentMs = 0;   // time of day of this tick
    std::int64_t gapMs = 0;       // real time since the previous tick (or the first arming)
    std::int32_t counter = 0;     // the tick counter, this tick already counted
    std::int64_t targetMs = 0;    // the chosen time of day
    // The "On timer" minutes; none when the text cannot be read as a number.
    std::optional<std::int32_t> minutes = 0;
    // Real time since this time plan (the same mode and chosen time) last fired; none if never.
    std::optional<std::int64_t> sinceFiredMs;
};

// The minutes text as a number: a signed 32-bit whole number, blanks before and after
// it skipped; anything else (empty, a decimal separator, out of range) is none.
std::optional<std::int32_t> ReadMinutes(std::string_view text);

// "On timer" never fires on unreadable minutes: read as 0 they would switch off within
// the first minute. A time plan does not fire again within kRefireHoldMs of its last firing.
PlanAction DecideTick(const TickInput& tick);

// The tick counter and the clock readings of the previous tick, kept between ticks.
class Schedule {
public:
    // Clears the counter (the window's creation).
    void Reset();
    // The first arming: the first tick counts from this moment. Later armings change nothing.
    void Arm(std::int64_t timeOfDayMs, std::int64_t monotonicMs);
    bool Armed() const { return armed_; }

    // Counts the tick, decides it, and remembers this tick's readings for the next one.
    PlanAction Tick(PlanMode mode, std::int64_t targetMs, std::optional<std::int32_t> minutes,
                    std::int64_t timeOfDayMs, std::int64_t monotonicMs);

    std::int32_t Counter() const { return counter_; }

private:
    bool armed_ = false;
    std::int32_t counter_ = 0;
    std::int64_t previousMs_ = 0;
    std::int64_t previousMonotonicMs_ = 0;
    // The time plans that fired less than kRefireHoldMs ago.
    struct Firing {
        PlanMode mode;
        std::int64_t targetMs;
        std::int64_t monotonicMs;
    };
    std::vector<Firing> firings_;
};

// "App0", "App1", ... with each entry quoted, in the order given; an entry that starts
// with a quote is a command line of the user's own and stays as it is.
std::vector<std::pair<std::string, std::string>> RunOnceValues(const std::vector<std::string>& programs);

}  // namespace planner
