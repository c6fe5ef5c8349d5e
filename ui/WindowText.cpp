#include "ui/WindowText.h"

#include <algorithm>

#include "system/Text.h"

namespace ui {

std::string WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

void SetWindowTextUtf8(HWND window, std::string_view text) { SetWindowTextW(window, Widen(text).c_str()); }

std::wstring_view FittingStart(std::wstring_view text, size_t room) {
    size_t length = std::min(text.size(), room);
    if (length < text.size() && length > 0 && IS_HIGH_SURROGATE(text[length - 1])) --length;
    return text.substr(0, length);
}

HCURSOR SystemCursor(LPCSTR id) {
    // The system cursors are numbered resources: the same number names them for either call.
    return LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(id));
}

}  // namespace ui
