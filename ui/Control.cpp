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
    if (window_) SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
}

Control* Control::FromHandle(HWND child) {
    return child ? reinterpret_cast<Control*>(GetWindowLongPtrA(child, GWLP_USERDATA)) : nullptr;
}

void Control::CreateChild(const char* className, const char* text, DWORD style, DWORD exStyle) {
    window_ = CreateWindowExA(exStyle, className, text, WS_CHILD | style, place_.left, place_.top,
                              place_.width, place_.height, owner_.Handle(), nullptr,
                              Application::Get().Instance(), this);
    if (!window_) throw std::runtime_error(std::string("Cannot create the control ") + className);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(owner_.Font()), FALSE);
}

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

}  // namespace ui
