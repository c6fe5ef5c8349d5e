/*
 * Binds each C++ control object to one Win32 child window and keeps its geometry, font and
 * messages in step with the form. The link is the window's user data, which holds the object
 * pointer; whichever side goes first clears it, so the survivor does not reach a dead partner.
 * Windows of the kit's own classes are served by KitWindowProc, system controls by SubclassProc
 * once their procedure has been swapped, and both pass messages to a virtual method inside
 * Guarded. Geometry exists twice: the design at 96 dpi stays fixed, and the pixel layout is
 * recomputed from it when the dpi changes.
 */
#include "ui/Control.h"

#include <set>
#include <stdexcept>
#include <string>

#include "system/Text.h"
#include "ui/Application.h"
#include "ui/Dpi.h"
#include "ui/Form.h"
#include "ui/PictureScale.h"
#include "ui/WindowText.h"

namespace ui {

// The form gets the pointer while the object is still being built and has no window; window_ stays
// null until the derived constructor calls CreateChild.
Control::Control(Form& owner, const Bounds& place)
    : owner_(owner), place_(place), layout_(ScaledBounds(place, owner.Dpi())) {
    owner_.AddControl(this);
}

Control::Control(Control& parent, const Bounds& place)
    : owner_(parent.Owner()), parent_(&parent), place_(place), layout_(ScaledBounds(place, owner_.Dpi())) {
    owner_.AddControl(this);
}

Control::~Control() {
    owner_.RemoveControl(this);
    // A child window that outlives its control (its parent not yet destroyed) must
    // not reach this object any more.
    if (window_) {
        // Without its own procedure back, the orphaned window would still enter SubclassProc, find
        // no object and get only DefWindowProcW, losing its behaviour as a system control.
        if (original_) SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    }
}

Control* Control::FromHandle(HWND child) {
    // The cast is unchecked, so the window's user data must be either zero or a pointer stored by
    // this class.
    return child ? reinterpret_cast<Control*>(GetWindowLongPtrW(child, GWLP_USERDATA)) : nullptr;
}

HWND Control::ParentHandle() const { return parent_ ? parent_->Handle() : owner_.Handle(); }

HFONT Control::Font() const { return ownFont_ ? ownFont_.Get() : owner_.Font(); }

int Control::Dpi() const { return owner_.Dpi(); }

int Control::Scale(int length) const { return owner_.Scale(length); }

void Control::UseOwnFont(const FontSpec& f) {
    // The design is kept so that ApplyDpi can make the font again at another dpi.
    ownFontDesign_ = f;
    ownFont_ = DesignFont(f, Dpi());
    if (window_) SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), TRUE);
}

void Control::CreateChild(const wchar_t* className, const std::string& text, DWORD style, DWORD exStyle) {
    // Siblings clip each other, so overlapping controls (a paint box inside a bevel) paint cleanly.
    window_ = CreateWindowExW(exStyle, className, Widen(text).c_str(), WS_CHILD | WS_CLIPSIBLINGS | style,
                              layout_.left, layout_.top, layout_.width, layout_.height, ParentHandle(), nullptr,
                              Application::Get().Instance(), this);
    if (!window_) throw std::runtime_error("Cannot create the control " + Narrow(className));
    // System classes ignore the creation parameter, so this is where their link is made; for kit
    // classes KitWindowProc already made it during WM_NCCREATE.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
}

void Control::ApplyLayout() {
    SetWindowPos(window_, nullptr, layout_.left, layout_.top, layout_.width, layout_.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::SetLayoutWidth(int width) {
    // Lasts only until the next ApplyDpi, which starts again from the designed width.
    layout_.width = width;
    ApplyLayout();
}

// The form must already report its new dpi and font, since both are read from it here.
void Control::ApplyDpi() {
    if (ownFontDesign_) UseOwnFont(*ownFontDesign_);  // sets it on the window too
    layout_ = ScaledBounds(place_, Dpi());
    ApplyLayout();
    if (!ownFontDesign_) SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), TRUE);
}

void Control::FillGround(HDC dc) const {
    RECT all;
    GetClientRect(window_, &all);
    FillRect(dc, &all, owner_.BackgroundBrush());
}

std::string Control::Caption() const { return WindowText(window_); }

void Control::SetCaption(const std::string& caption) {
    SetWindowTextUtf8(window_, caption);
    owner_.FitCaption(*this);  // a longer text may need more room, a shorter one gives it back
}

bool Control::Enabled() const { return IsWindowEnabled(window_) != FALSE; }

void Control::SetEnabled(bool enabled) { EnableWindow(window_, enabled ? TRUE : FALSE); }

// Reads the control's own style bit; IsWindowVisible would also say no while a parent is hidden.
bool Control::Visible() const { return (GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE) != 0; }

void Control::SetVisible(bool visible) { ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE); }

void Control::Focus() { SetFocus(window_); }

void Control::SetAccessibleName(const std::string& name) { annotation_.SetName(window_, name); }

LRESULT Control::Message(UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(window_, msg, wp, lp);
}

LRESULT CALLBACK Control::KitWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Linked this early because messages such as WM_CREATE arrive before CreateWindowExW returns,
    // and Message needs window_ by then.
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        auto* self = static_cast<Control*>(create->lpCreateParams);
        self->window_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    Control* self = FromHandle(hwnd);
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    // The last message a window gets: both directions of the link are cut, so a later ~Control
    // leaves the dead handle alone.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    // While its parts (child windows) still exist.
    if (msg == WM_DESTROY) self->annotation_.Clear();
    LRESULT result = 0;
    // Exceptions must not unwind through the system's calling code; after one, the result stays 0.
    Guarded([&] { result = self->Message(msg, wp, lp); });
    return result;
}

void Control::RegisterKitClass(const wchar_t* className, UINT style) {
    static std::set<std::wstring> registered;
    // A repeated name returns here, so the style given with the first call is the one that counts.
    if (!registered.insert(className).second) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = KitWindowProc;
    wc.hInstance = Application::Get().Instance();
    wc.hCursor = SystemCursor(IDC_ARROW);
    wc.lpszClassName = className;
    RegisterClassExW(&wc);
}

// Call after CreateChild: it needs the window, and SubclassProc needs the object pointer stored in
// it.
void Control::Subclass() {
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
}

LRESULT Control::SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) { return CallOriginal(msg, wp, lp); }

LRESULT Control::CallOriginal(UINT msg, WPARAM wp, LPARAM lp) {
    return CallWindowProcW(original_, window_, msg, wp, lp);
}

LRESULT CALLBACK Control::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Control* self = FromHandle(hwnd);
    if (!self || !self->original_) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_DESTROY) self->annotation_.Clear();
    if (msg == WM_NCDESTROY) {
        // Copied first because original_ is cleared below, yet the control's own procedure must
        // still see this message to free what it holds.
        const WNDPROC original = self->original_;
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->original_ = nullptr;
        self->window_ = nullptr;
        return CallWindowProcW(original, hwnd, msg, wp, lp);
    }
    LRESULT result = 0;
    bool handled = false;
    Guarded([&] {
        result = self->SubclassMessage(msg, wp, lp);
        handled = true;
    });
    // A handler that threw still lets the control do its own work.
    return handled ? result : CallWindowProcW(self->original_, hwnd, msg, wp, lp);
}

}  // namespace ui
