/*
 * Decides once per tick whether the current plan fires. Schedule keeps what must survive between
 * ticks (the counter, the previous clock readings and the recent firings), packs it with the new
 * readings into a TickInput, and leaves the verdict to DecideTick, which has no state of its own.
 * Time plans compare clock readings through TimeReached; the minutes plan looks only at the
 * counter.
 */
#include "planner/Schedule.h"

#include <cstdint>

#include "system/RunOnce.h"

namespace planner {

namespace {

// The % operator keeps the sign of its left side, so a negative difference needs a day added:
// -1000 becomes 86399000.
std::int64_t WrapDay(std::int64_t ms) {
    const std::int64_t r = ms % kDayMs;
    return r < 0 ? r + kDayMs : r;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<std::int32_t> ReadMinutes(std::string_view text) {
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > std::int64_t{INT32_MAX} + 1) return std::nullopt;  // before it can overflow
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // The loop lets 2147483648 through because it is valid with a minus sign; here the same digits
    // without one are refused.
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

bool TimeReached(std::int64_t targetMs, std::int64_t previousMs, std::int64_t currentMs, std::int64_t gapMs) {
    const std::int64_t advance = WrapDay(currentMs - previousMs);  // a clock set back shows as nearly a day
    if (gapMs >= 0 && gapMs <= kCrossingLimitMs && advance <= kCrossingLimitMs) {
        // Measuring both distances from the previous tick makes midnight harmless. From
        // 23:59:59.500 to 00:00:00.500 the advance is 1000, and a target of 0 lies 500 after the
        // start, so it is reached. A distance of 0 is excluded because the previous tick already
        // covered that instant.
        const std::int64_t sincePrevious = WrapDay(targetMs - previousMs);
        return sincePrevious > 0 && sincePrevious <= advance;
    }
    return WrapDay(currentMs) / 1000 == WrapDay(targetMs) / 1000;
}

PlanAction DecideTick(const TickInput& tick) {
    const bool held = tick.sinceFiredMs && *tick.sinceFiredMs < kRefireHoldMs;
    switch (tick.mode) {
        case PlanMode::OnTime:
            return !held && TimeReached(tick.targetMs, tick.previousMs, tick.currentMs, tick.gapMs)
                       ? PlanAction::SwitchOff
                       : PlanAction::None;
        // With 1 minute chosen, counters 61 to 120 all give 1, so the verdict is SwitchOff on each
        // of those 60 ticks; 0 minutes matches from the first tick on.
        case PlanMode::OnTimer:
            // Truncating division, as the counter's signed type gives it.
            return tick.minutes && *tick.minutes == (static_cast<std::int64_t>(tick.counter) - 1) / 60
                       ? PlanAction::SwitchOff
                       : PlanAction::None;
        case PlanMode::Signal:
            return !held && TimeReached(tick.targetMs, tick.previousMs, tick.currentMs, tick.gapMs)
                       ? PlanAction::Signal
                       : PlanAction::None;
    }
    return PlanAction::None;
}

void Schedule::Reset() { counter_ = 0; }

void Schedule::Arm(std::int64_t timeOfDayMs, std::int64_t monotonicMs) {
    if (armed_) return;
    armed_ = true;
    previousMs_ = timeOfDayMs;
    previousMonotonicMs_ = monotonicMs;
}

PlanAction Schedule::Tick(PlanMode mode, std::int64_t targetMs, std::optional<std::int32_t> minutes,
                          std::int64_t timeOfDayMs, std::int64_t monotonicMs) {
    // An unarmed first tick is compared with itself: the advance is 0, so no time plan can fire on
    // it.
    if (!armed_) Arm(timeOfDayMs, monotonicMs);
    // Wraps like the 32-bit counter it is, without overflow.
    counter_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter_) + 1u);
    TickInput tick;
    tick.mode = mode;
    tick.previousMs = previousMs_;
    tick.currentMs = timeOfDayMs;
    tick.gapMs = monotonicMs - previousMonotonicMs_;
    tick.counter = counter_;
    tick.minutes = minutes;
    tick.targetMs = targetMs;
    // Expired firings go first, so the list stays short and a match found below is still within
    // the hold.
    std::erase_if(firings_, [&](const Firing& f) { return monotonicMs - f.monotonicMs >= kRefireHoldMs; });
    // Another chosen time, or the other time plan, is another plan: it may fire at once.
    for (const Firing& f : firings_)
        if (f.mode == mode && f.targetMs == targetMs) tick.sinceFiredMs = monotonicMs - f.monotonicMs;
    // Replaced only after the old readings were copied into `tick`; done earlier, every gap would
    // be 0.
    previousMs_ = timeOfDayMs;
    previousMonotonicMs_ = monotonicMs;
    const PlanAction action = DecideTick(tick);
    // Minutes plans are not recorded, since DecideTick applies the hold to time plans alone. A
    // held plan yields None, so its hold is not prolonged.
    if (action != PlanAction::None && mode != PlanMode::OnTimer) firings_.push_back({mode, targetMs, monotonicMs});
    return action;
}

std::vector<std::pair<std::string, std::string>> RunOnceValues(const std::vector<std::string>& programs) {
    std::vector<std::pair<std::string, std::string>> values;
    values.reserve(programs.size());
    for (std::size_t i = 0; i < programs.size(); ++i)
        values.emplace_back("App" + std::to_string(i), QuotedProgram(programs[i], LeadingQuote::Keep));
    return values;
}

}  // namespace planner
