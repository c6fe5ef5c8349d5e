// One graph tick's drawing, into any device context: the monitor's paint box on
// screen, or a bitmap in the tests.
#pragma once
#include <windows.h>

#include "memory/LoadHistory.h"

inline constexpr int kGraphWidth = 250;
inline constexpr int kGraphHeight = 100;

// Black area, green grid every 10 pixels, the history as a lime curve; clipped to
// the 250 x 100 area at the DC's origin, so x = 250 and y = 100 stay untouched.
void DrawLoadGraph(HDC dc, const LoadHistory& history);
