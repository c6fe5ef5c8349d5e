// For tests that build the program's forms in their own process.
#pragma once
#include <windows.h>

#include <string>

#include "ui/Application.h"

namespace e2e {

// Serves the thread's messages, as the program's loop does (Tab and the arrows go
// through the dialog navigation), for `ms` milliseconds; with 0 only what waits now.
inline void Pump(DWORD ms = 100) {
    const ULONGLONG end = GetTickCount64() + ms;
    do {
        ui::Application::Get().ProcessMessages();
        if (ms) Sleep(5);
    } while (GetTickCount64() < end);
}

// Serves the thread's messages until the condition holds; false when it still does
// not after `timeoutMs`.
template <typename Condition>
bool PumpUntil(Condition condition, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (!condition()) {
        if (GetTickCount64() >= end) return false;
        ui::Application::Get().ProcessMessages();
        Sleep(5);
    }
    return true;
}

// Whether the keyboard focus is on one of the window's controls.
inline bool FocusIn(HWND window) {
    HWND focus = GetFocus();
    return focus && IsChild(window, focus);
}

// A child's window rectangle in its parent's client coordinates.
inline RECT PlaceIn(HWND parent, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

inline std::string ClassOf(HWND w) {
    char name[64] = {};
    GetClassNameA(w, name, sizeof name);
    return name;
}

}  // namespace e2e
