#include "ui/Cursor.h"

#include <windows.h>

#include "ui/WindowText.h"

namespace ui {

namespace {
ScreenCursor current = ScreenCursor::Default;
}

void SetScreenCursor(ScreenCursor cursor) {
    current = cursor;
    // Show it at once where the pointer is, not only at the next move.
    POINT p;
    if (!GetCursorPos(&p)) return;
    HWND under = WindowFromPoint(p);
    DWORD process = 0;
    if (!under) return;
    GetWindowThreadProcessId(under, &process);
    if (process != GetCurrentProcessId()) return;
    if (cursor == ScreenCursor::Default) {
        // The window under the pointer chooses its own again.
        SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    } else {
        SetCursor(SystemCursor(IDC_WAIT));
    }
}

ScreenCursor GetScreenCursor() { return current; }

}  // namespace ui
