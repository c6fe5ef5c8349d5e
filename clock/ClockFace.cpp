/*
 * Works out which digit bitmaps to load and which disc to show, leaving the drawing to the caller.
 * The caller keeps the shown second and minute between calls; with both at kNothingShown the first
 * plan fills all six slots.
 */
#include "clock/ClockFace.h"

#include <cmath>

Redraw PlanRedraw(TimeOfDay now, int& shownSec, int& shownMin) {
    Redraw r;
    auto pair = [&r](ClockSlot tens, ClockSlot units, int value) {
        // A value of 7 loads 0 and 7, so the leading zero is drawn.
        r.loads[r.count++] = {tens, value / 10};
        r.loads[r.count++] = {units, value % 10};
    };
    if (now.second == shownSec) return r;
    pair(kSec1, kSec2, now.second);
    shownSec = now.second;
    if (now.minute != shownMin) {
        pair(kMin1, kMin2, now.minute);
        pair(kHour1, kHour2, now.hour);
        shownMin = now.minute;
    }
    return r;
}

const char* DigitResource(int digit) {
    static const char* const names[] = {"T0", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9"};
    return names[digit];
}

int FreePercentage(std::uint64_t availPhys, std::uint64_t totalPhys) {
    const auto freeKiB = static_cast<std::int64_t>(availPhys / 1024);
    const auto totalKiB = static_cast<std::int64_t>(totalPhys / 1024);
    // A total under 1 KiB would otherwise be a division by zero. Three eighths free is 37.5 and
    // gives 38, one eighth is 12.5 and gives 12.
    if (totalKiB <= 0) return 0;
    // nearbyint rounds in the default mode, to nearest with halves to even.
    return static_cast<int>(std::nearbyint(static_cast<double>(freeKiB * 100) / static_cast<double>(totalKiB)));
}

const char* DiscResource(int freePercentage) {
    if (freePercentage < 40) return "GREEN";
    if (freePercentage < 60) return "YELLOW";
    return "RED";
}
