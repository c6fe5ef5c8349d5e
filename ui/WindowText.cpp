/*
 * Reads and sets window texts as UTF-16, converting at the edges, and cuts texts to fit fixed
 * buffers.
 */
#include "ui/WindowText.h"

#include <algorithm>

#include "system/Text.h"

namespace ui {

std::string WindowText(HWND window) { return Narrow(WideWindowText(window)); }

std::wstring WideWindowText(HWND window) {
    // One unit more for the zero; the text is then cut to the count really copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void SetWindowTextUtf8(HWND window, std::string_view text) { SetWindowTextW(window, Widen(text).c_str()); }

std::wstring_view FittingStart(std::wstring_view text, size_t room) {
    size_t length = std::min(text.size(), room);
    // A cut between the halves of a pair drops both: one letter and one pair are 3 units, so a
    // room of 2 keeps only the letter.
    if (length < text.size() && length > 0 && IS_HIGH_SURROGATE(text[length - 1])) --length;
    return text.substr(0, length);
}

void CopyFitting(std::wstring_view text, wchar_t* to, size_t room) {
    if (room == 0) return;
    const std::wstring_view fitting = FittingStart(text, room - 1);
    fitting.copy(to, fitting.size());
    to[fitting.size()] = L'\0';
}

HCURSOR SystemCursor(LPCSTR id) {
    // The system cursors are numbered resources: the same number names them for either call.
    return LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(id));
}

}  // namespace ui
