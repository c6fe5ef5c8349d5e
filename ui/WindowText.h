// Window texts in the program's UTF-8, through the platform's wide calls, so a
// caption outside the ANSI code page reaches the screen and comes back unchanged.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

namespace ui {

std::string WindowText(HWND window);
// The same as the platform keeps it, for measuring and drawing.
std::wstring WideWindowText(HWND window);
void SetWindowTextUtf8(HWND window, std::string_view text);

// The longest start of the text that fits in `room` UTF-16 units (the zero
// excluded) and ends on a whole character, never on half of a surrogate pair.
std::wstring_view FittingStart(std::wstring_view text, size_t room);
// Copies that start into a buffer of `room` units, the zero included.
void CopyFitting(std::wstring_view text, wchar_t* to, size_t room);

// A cursor of the system's own set (IDC_ARROW, IDC_WAIT, ...).
HCURSOR SystemCursor(LPCSTR id);

}  // namespace ui
