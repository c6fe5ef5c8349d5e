#include "ui/SpinEdit.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "system/Locale.h"
#include "system/Text.h"
#include "ui/Application.h"

namespace ui {

namespace {

// A typed character as the wide loop hands it over: one UTF-16 unit, so a letter
// such as U+0131 is never taken for the digit of its low byte.
bool Typeable(wchar_t c) {
    // Control characters are editing commands (backspace, Ctrl+V, Ctrl+C), not text.
    if (c < 0x20) return true;
    if ((c >= L'0' && c <= L'9') || c == L'+' || c == L'-') return true;
    const std::wstring separator = Widen(DecimalSeparator());  // read at each keystroke
    return !separator.empty() && c == separator[0];
}

}  // namespace

int ReadSpinValue(const std::string& text, int fallback) {
    size_t i = 0;
    // Leading blanks can only come from pasted text; the number after them is what was meant.
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return fallback;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return fallback;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > std::int64_t{INT_MAX} + 1) return fallback;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT_MAX || value < INT_MIN) return fallback;
    return static_cast<int>(value);
}

SpinEdit::SpinEdit(Form& owner, const Bounds& place, int minimum, int maximum, int value)
    : Control(owner, place), minimum_(minimum), maximum_(maximum) {
    CreateChild(L"EDIT", "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    Subclass();
    // Not a tab stop: the keyboard steps the value from the edit.
    upDown_ = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT, 0, 0, 0, 0,
                              ParentHandle(), nullptr, Application::Get().Instance(), nullptr);
    if (!upDown_) throw std::runtime_error("Cannot create the control msctls_updown32");
    // The form reflects the arrows' notifications to the control named here.
    SetWindowLongPtrW(upDown_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The arrows shrink the edit and take the right end of the place.
    SendMessageW(upDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(window_), 0);
    FitToPlace();
    // Its own position never moves (each step is refused and done on the text), so it
    // never meets a limit; a rising range makes "up" a positive step.
    SendMessageW(upDown_, UDM_SETRANGE32, 0, 2);
    SendMessageW(upDown_, UDM_SETPOS32, 0, 1);
    // One step per repeat, however long a button is held.
    UDACCEL single{0, 1};
    SendMessageW(upDown_, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&single));
    SetValue(value);
}

void SpinEdit::FitToPlace() {
    // The arrows keep the size and overlap with the edit's border the platform chose;
    // the pair is moved out to the right end of the place, which the alignment may fall short of.
    const HWND parent = ParentHandle();
    RECT arrows, edit;
    GetWindowRect(upDown_, &arrows);
    GetWindowRect(window_, &edit);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&arrows), 2);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&edit), 2);
    const int shift = Layout().left + Layout().width - arrows.right;
    if (shift == 0) return;
    SetWindowPos(upDown_, nullptr, arrows.left + shift, arrows.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(window_, nullptr, 0, 0, edit.right - edit.left + shift, edit.bottom - edit.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SpinEdit::ApplyDpi() {
    // The edit takes the whole place again; the arrows then take its right end, as at creation.
    Control::ApplyDpi();
    SendMessageW(upDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(window_), 0);
    FitToPlace();
}

SpinEdit::~SpinEdit() {
    // Arrows outliving the control (their form not yet destroyed) must not reach it.
    if (window_ && upDown_ && IsWindow(upDown_)) SetWindowLongPtrW(upDown_, GWLP_USERDATA, 0);
}

void SpinEdit::SetAccessibleName(const std::string& name) {
    Control::SetAccessibleName(name);
    Annotations().SetName(upDown_, name);
}

int SpinEdit::Value() const { return ReadSpinValue(Text(), minimum_); }

void SpinEdit::SetValue(int value) {
    if (Bounded()) value = std::clamp(value, minimum_, maximum_);
    SetText(std::to_string(value));
}

void SpinEdit::Step(int delta) {
    std::int64_t next = std::int64_t{Value()} + delta;
    // Without bounds the value still stays a 32-bit number: it stops at the ends instead of wrapping.
    next = std::clamp<std::int64_t>(next, INT_MIN, INT_MAX);
    SetValue(static_cast<int>(next));
}

LRESULT SpinEdit::Notify(NMHDR* header) {
    if (header->code != UDN_DELTAPOS) return 0;
    const auto* change = reinterpret_cast<NMUPDOWN*>(header);
    if (change->iDelta != 0) Step(change->iDelta > 0 ? 1 : -1);
    return 1;  // the arrows keep their own position
}

LRESULT SpinEdit::SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_GETDLGCODE:
        // The dialog navigation of the message loop must leave Up and Down to the edit.
        return CallOriginal(msg, wp, lp) | DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (wp == VK_UP || wp == VK_DOWN) {
            Step(wp == VK_UP ? 1 : -1);
            return 0;
        }
        break;
    case WM_CHAR:
        if (!Typeable(static_cast<wchar_t>(wp))) {
            MessageBeep(MB_OK);
            return 0;
        }
        break;
    case WM_SETFOCUS: {
        // Reached by the keyboard (Tab, or the form given back the focus), the whole
        // text is selected, as in a dialog, so what is typed replaces it; a click
        // puts the caret where it points.
        const LRESULT result = CallOriginal(msg, wp, lp);
        const bool byPointer = GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
        if (!byPointer) SendMessageW(window_, EM_SETSEL, 0, -1);
        return result;
    }
    case WM_ENABLE:
        // The arrows belong to the edit: they go dim and come back with it.
        EnableWindow(upDown_, static_cast<BOOL>(wp));
        break;
    case WM_SHOWWINDOW:
        ShowWindow(upDown_, wp ? SW_SHOWNA : SW_HIDE);
        break;
    }
    return CallOriginal(msg, wp, lp);
}

}  // namespace ui
