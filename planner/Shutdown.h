// What a firing plan does to the machine: the run-once registration, the switch-off
// request and the signal sound. The window reaches them through its Effects, so
// tests can put harmless ones in their place.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace planner {

// Writes "App0", "App1", ... under the key, created if missing; nothing else of the key
// is touched. A key that cannot be opened writes nothing; a failed write throws.
void RegisterPrograms(const std::string& keyPath, const std::vector<std::string>& programs);

// Enables the shutdown privilege and asks the system to shut down and switch off.
void PowerOffComputer();

// Plays the sound without waiting for it; no default sound when it cannot be played.
void PlaySignal(const std::string& path, HWND window);

struct ClockReading {
    std::int64_t timeOfDayMs;  // local time since midnight
    std::int64_t monotonicMs;  // real time, unaffected by setting the clock
};
ClockReading ReadClock();

}  // namespace planner
