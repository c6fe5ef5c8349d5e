// The dpi a window is shown at, and the platform's measures for it. The per-monitor
// functions exist from Windows 10 on; they are looked up when first needed, so the
// program still starts on Windows 7 and 8, where every window has the system's dpi.
#pragma once
#include <windows.h>

#include "system/Handle.h"
#include "ui/Types.h"

namespace ui {

// Designs give places, sizes and font heights at this dpi.
inline constexpr int kDesignDpi = 96;

// A 96-dpi length (a place or a size) at `dpi`: length * dpi / 96, a half rounded away
// from zero, as MulDiv rounds. Throws std::overflow_error where the result leaves int.
int ScaledLength(int length, int dpi);

// Sent before WM_DPICHANGED from Windows 10 (1703) on; the headers for the oldest
// supported Windows do not name it.
inline constexpr UINT kGetDpiScaledSize = 0x02E4;

// The dpi of the monitor the window is on (the system's before Windows 10).
int WindowDpi(HWND window);

// The dpi the system draws its own parts at, the same for every window before Windows 10.
int SystemDpi();

// A system metric (GetSystemMetrics index) at `dpi`.
int SystemMetric(int index, int dpi);

// The window rectangle around a client rectangle, for the frame a window has at `dpi`.
void AdjustFrame(RECT& rect, DWORD style, DWORD exStyle, int dpi);

// The font the system gives tooltips and status bars, at `dpi`.
LOGFONTW StatusFont(int dpi);

// A font of a design (its height in 96-dpi pixels) made for `dpi`.
os::UniqueFont DesignFont(const FontSpec& design, int dpi);

// A design's place or size at `dpi`: each of the four scaled on its own, so controls
// of equal size stay equal.
Bounds ScaledBounds(const Bounds& design, int dpi);

}  // namespace ui
