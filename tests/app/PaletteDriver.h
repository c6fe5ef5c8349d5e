// Opening the tool palette of a running tockmere.exe as a user does: pointer into
// the top-left corner, click on the memory disc, then a click on one of its buttons.
#pragma once
#include <windows.h>

#include "tests/e2e/Driver.h"

namespace palette {

// PaletteTest buttons, left to right, each 40 x 40 below the 40 pixel banner.
enum Button { Planner = 0, MonitorWindowTest = 1, Cleaner = 2, Autorun = 3, CloseManager = 4 };

inline bool Visible(HWND w) { return IsWindowVisible(w) != FALSE; }

inline RECT RectOf(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

// Reveals the clock and clicks its disc; the palette window once it shows, else null.
inline HWND Open(const e2e::Program& program) {
    HWND clock = program.WaitForWindow("TForm1");
    HWND palette = program.WaitForWindow("TManager");
    if (!clock || !palette) return nullptr;
    if (!e2e::MovePointer(20, 10)) return nullptr;
    if (!e2e::WaitUntil([&] { return Visible(clock) && RectOf(clock).left == 0; }, 3000)) return nullptr;
    if (!e2e::ClickAt(117, 12)) return nullptr;  // the disc at 110, 5, 15 x 15
    return e2e::WaitUntil([&] { return Visible(palette); }, 3000) ? palette : nullptr;
}

inline bool Press(HWND palette, Button button) {
    const RECT r = RectOf(palette);  // no frame: the window is its client area
    return e2e::ClickAt(r.left + 40 * button + 20, r.top + 60);
}

}  // namespace palette
