// What the clock face must redraw for a time of day, and the indicator's colour.
#pragma once
#include <array>
#include <cstdint>

struct TimeOfDay {
    int hour;    // 0..23
    int minute;  // 0..59
    int second;  // 0..59
};

// The six digit slots, left to right.
enum ClockSlot { kHour1, kHour2, kMin1, kMin2, kSec1, kSec2, kSlotCount };

// Held by ShownSec and ShownMin before the first drawing; no time equals it.
inline constexpr int kNothingShown = -1;

struct DigitLoad {
    ClockSlot slot;
    int digit;
};

struct Redraw {
    int count = 0;
    std::array<DigitLoad, kSlotCount> loads{};
};

// The seconds pair is redrawn when the second changed; minutes and hours only
// with it, and only when the minute changed too. Updates the shown second and minute.
Redraw PlanRedraw(TimeOfDay now, int& shownSec, int& shownMin);

// Resource name of a digit bitmap: "T0" to "T9".
const char* DigitResource(int digit);

// Whole-number share of physical memory that is free, a half going to the even neighbour.
int FreePercentage(std::uint64_t availPhys, std::uint64_t totalPhys);

// "GREEN" below 40, "YELLOW" from 40 to 59, "RED" from 60 up.
const char* DiscResource(int freePercentage);
