#include "ui/TransparentButton.h"

#include <commctrl.h>

#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Image.h"

namespace ui {

TransparentButton::TransparentButton(Form& owner, const Bounds& place, FrameStyle frame)
    : Control(owner, place), frame_(frame) {
    RegisterKitClass("TTransparentButton");
    CreateChild("TTransparentButton", "", WS_VISIBLE);
}

void TransparentButton::LoadGlyph(const char* name) {
    glyph_ = LoadBitmapResource(name);
    BITMAP info{};
    GetObjectA(glyph_.Get(), sizeof info, &info);
    MemoryDC dc(nullptr);
    Selected selected(dc.Get(), glyph_.Get());
    transparent_ = GetPixel(dc.Get(), 0, info.bmHeight - 1);
    InvalidateRect(window_, nullptr, FALSE);
}

void TransparentButton::SetHint(const std::string& hint) {
    hint_ = hint;
    if (!tooltip_) {
        // Always-tip: the clock and palette show hints without being the active window.
        tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                   WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Owner().Handle(),
                                   nullptr, Application::Get().Instance(), nullptr);
        SendMessageA(tooltip_, TTM_SETMAXTIPWIDTH, 0, 400);  // lets CR LF break lines
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = Owner().Handle();
        tool.uId = reinterpret_cast<UINT_PTR>(window_);
        tool.lpszText = const_cast<char*>(hint_.c_str());
        SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = Owner().Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(window_);
    tool.lpszText = const_cast<char*>(hint_.c_str());
    SendMessageA(tooltip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

void TransparentButton::Paint(HDC dc) {
    RECT all;
    GetClientRect(window_, &all);
    FillRect(dc, &all, Owner().BackgroundBrush());
    const int shift = pressed_ ? 1 : 0;
    if (glyph_) {
        BITMAP info{};
        GetObjectA(glyph_.Get(), sizeof info, &info);
        const int x = (all.right - info.bmWidth) / 2 + shift;
        const int y = (all.bottom - info.bmHeight) / 2 + shift;
        DrawTransparent(dc, static_cast<HBITMAP>(glyph_.Get()), x, y, transparent_);
    }
    if (frame_ == FrameStyle::Regular) DrawEdge(dc, &all, pressed_ ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

LRESULT TransparentButton::Message(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window_, &ps);
        Paint(dc);
        EndPaint(window_, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetCapture(window_);
        pressed_ = true;
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP: {
        const bool wasPressed = pressed_;
        pressed_ = false;
        ReleaseCapture();
        InvalidateRect(window_, nullptr, FALSE);
        RECT all;
        GetClientRect(window_, &all);
        const POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        if (wasPressed && PtInRect(&all, at) && OnClick) OnClick();
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (pressed_) {
            pressed_ = false;
            InvalidateRect(window_, nullptr, FALSE);
        }
        return 0;
    }
    return Control::Message(msg, wp, lp);
}

}  // namespace ui
