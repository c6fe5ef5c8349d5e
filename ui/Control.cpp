#include "ui/Control.h"

#include <set>
#include <stdexcept>
#include <string>

#include "ui/Application.h"
#include "ui/Form.h"

namespace ui {

Control::~Control() {
    // A child window that outlives its control (its parent not yet destroyed) must
    // not reach this object any more.
    if (window_) {
        if (original_) SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    }
}

Control* Control::FromHandle(HWND child) {
    return child ? reinterpret_cast<Control*>(GetWindowLongPtrA(child, GWLP_USERDATA)) : nullptr;
}

HWND Control::ParentHandle() const { return parent_ ? parent_->Handle() : owner_.Handle(); }

HFONT Control::Font() const { return ownFont_ ? static_cast<HFONT>(ownFont_.Get()) : owner_.Font(); }

void Control::UseOwnFont(const FontSpec& f) {
    ownFont_.Reset(CreateFontA(f.height, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                               DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, f.name.c_str()));
    if (window_) SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), TRUE);
}

void Control::CreateChild(const char* className, const char* text, DWORD style, DWORD exStyle) {
    // Siblings clip each other, so overlapping controls (a paint box inside a bevel) paint cleanly.
    window_ = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_CLIPSIBLINGS | style, place_.left,
                              place_.top, place_.width, place_.height, ParentHandle(), nullptr,
                              Application::Get().Instance(), this);
    if (!window_) throw std::runtime_error(std::string("Cannot create the control ") + className);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
}

void Control::FillGround(HDC dc) const {
    RECT all;
    GetClientRect(window_, &all);
    FillRect(dc, &all, owner_.BackgroundBrush());
}

std::string Control::Caption() const {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window_)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Control::SetCaption(const std::string& caption) { SetWindowTextA(window_, caption.c_str()); }

bool Control::Enabled() const { return IsWindowEnabled(window_) != FALSE; }

void Control::SetEnabled(bool enabled) { EnableWindow(window_, enabled ? TRUE : FALSE); }

bool Control::Visible() const { return (GetWindowLongA(window_, GWL_STYLE) & WS_VISIBLE) != 0; }

void Control::SetVisible(bool visible) { ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE); }

void Control::Focus() { SetFocus(window_); }

LRESULT Control::Message(UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(window_, msg, wp, lp);
}

LRESULT CALLBACK Control::KitWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lp);
        auto* self = static_cast<Control*>(create->lpCreateParams);
        self->window_ = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    Control* self = FromHandle(hwnd);
    if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
    LRESULT result = 0;
    Guarded([&] { result = self->Message(msg, wp, lp); });
    return result;
}

void Control::RegisterKitClass(const char* className, UINT style) {
    static std::set<std::string> registered;
    if (!registered.insert(className).second) return;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = KitWindowProc;
    wc.hInstance = Application::Get().Instance();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = className;
    RegisterClassExA(&wc);
}

void Control::Subclass() {
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
}

LRESULT Control::SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) { return CallOriginal(msg, wp, lp); }

LRESULT Control::CallOriginal(UINT msg, WPARAM wp, LPARAM lp) {
    return CallWindowProcA(original_, window_, msg, wp, lp);
}

LRESULT CALLBACK Control::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Control* self = FromHandle(hwnd);
    if (!self || !self->original_) return DefWindowProcA(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        const WNDPROC original = self->original_;
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        self->original_ = nullptr;
        self->window_ = nullptr;
        return CallWindowProcA(original, hwnd, msg, wp, lp);
    }
    LRESULT result = 0;
    bool handled = false;
    Guarded([&] {
        result = self->SubclassMessage(msg, wp, lp);
        handled = true;
    });
    // A handler that threw still lets the control do its own work.
    return handled ? result : CallWindowProcA(self->original_, hwnd, msg, wp, lp);
}

}  // namespace ui
