#include "ui/Dpi.h"

#include <climits>
#include <stdexcept>
#include <string>

#include "system/Handle.h"
#include "system/Text.h"
#include "ui/PictureScale.h"

namespace ui {

int ScaledLength(int length, int dpi) {
    const long long product = static_cast<long long>(length) * dpi;
    // Division truncates toward zero, so half the divisor moves a half away from it.
    const long long result = (product >= 0 ? product + 48 : product - 48) / 96;
    if (result > INT_MAX || result < INT_MIN) {
        throw std::overflow_error("Length " + std::to_string(length) + " at " + std::to_string(dpi) +
                                  " dpi is out of range");
    }
    return static_cast<int>(result);
}

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using GetDpiForSystemFn = UINT(WINAPI*)();
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

// Fn must match the export's real signature and calling convention; nothing checks the cast.
template <typename Fn>
Fn User32Function(const char* name) {
    // user32 is loaded with the program: its handle stays valid for the whole run.
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

int ScreenDpi() {
    os::ScreenDC screen;
    // With no screen DC the answer is the design dpi, so callers get a positive number and sizes
    // stay as designed.
    const int dpi = screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0;
    return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

int WindowDpi(HWND window) {
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    // A null window, or a 0 from the call for an invalid one, ends in the screen's dpi.
    if (getDpiForWindow && window) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi > 0) return static_cast<int>(dpi);
    }
    return ScreenDpi();
}

int SystemDpi() {
    static const auto getDpiForSystem = User32Function<GetDpiForSystemFn>("GetDpiForSystem");
    if (getDpiForSystem) {
        const UINT dpi = getDpiForSystem();
        if (dpi > 0) return static_cast<int>(dpi);
    }
    return ScreenDpi();
}

int SystemMetric(int index, int dpi) {
    static const auto forDpi = User32Function<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
    if (forDpi) return forDpi(index, static_cast<UINT>(dpi));
    // Here dpi has no effect: the metric comes at the system's own scale.
    return GetSystemMetrics(index);
}

// Grows a client rectangle in place to the whole window's; FALSE means no menu bar is allowed for.
void AdjustFrame(RECT& rect, DWORD style, DWORD exStyle, int dpi) {
    static const auto forDpi = User32Function<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
    if (forDpi && forDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi))) return;
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

LOGFONTW StatusFont(int dpi) {
    static const auto forDpi = User32Function<SystemParametersInfoForDpiFn>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi)))
        return metrics.lfStatusFont;
    // Before Windows 10 every window has the system's dpi, which this font is for.
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics.lfStatusFont;
}

os::UniqueFont DesignFont(const FontSpec& f, int dpi) {
    return os::UniqueFont(CreateFontW(ScaledLength(f.height, dpi), 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                                  FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH | FF_DONTCARE, Widen(f.name).c_str()));
}

Bounds ScaledBounds(const Bounds& design, int dpi) {
    // Each length is rounded by itself: at 120 dpi, left 10 and width 10 are 12.5 each, so the
    // right edge lands on 24 or 26, not 25.
    return {ScaledLength(design.left, dpi), ScaledLength(design.top, dpi), ScaledLength(design.width, dpi),
            ScaledLength(design.height, dpi)};
}

}  // namespace ui
