// Typing and waiting as the planner's window tests need them.
#pragma once
#include <windows.h>

#include <string>

namespace planner_test {

// Types the characters one by one, as key strokes of the focused window; returns
// once they are sent, not taken.
void TypeText(const std::string& text);

// Dispatches this thread's messages for the time given.
void Pump(DWORD ms);
// Dispatches messages until the condition holds or the time is up.
template <typename Condition>
bool PumpUntil(Condition condition, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (GetTickCount64() >= end) return false;
        Pump(10);
    }
}

}  // namespace planner_test
