// Window texts in the program's UTF-8, through the platform's wide calls, so a
// caption outside the ANSI code page reaches the screen and comes back unchanged.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

namespace ui {

std::string WindowText(HWND window);
void SetWindowTextUtf8(HWND window, std::string_view text);

// A cursor of the system's own set (IDC_ARROW, IDC_WAIT, ...).
HCURSOR SystemCursor(LPCSTR id);

}  // namespace ui
