#include "ui/TransparentButton.h"

#include <commctrl.h>

#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Image.h"

namespace ui {

TransparentButton::TransparentButton(Form& owner, const Bounds& place, FrameStyle frame)
    : Control(owner, place), frame_(frame) {
    RegisterKitClass(L"TTransparentButton");
    CreateChild(L"TTransparentButton", "", WS_VISIBLE);
}

void TransparentButton::LoadGlyph(const char* name) {
    glyph_ = LoadPicture(name, Dpi());
    glyphName_ = name;
    BITMAP info{};
    GetObjectW(glyph_.Get(), sizeof info, &info);
    MemoryDC dc(nullptr);
    Selected selected(dc.Get(), glyph_.Get());
    transparent_ = GetPixel(dc.Get(), 0, info.bmHeight - 1);
    InvalidateRect(window_, nullptr, FALSE);
}

void TransparentButton::ApplyDpi() {
    Control::ApplyDpi();
    if (!glyphName_.empty()) LoadGlyph(std::string(glyphName_).c_str());
}

void TransparentButton::SetHint(const std::string& hint) { hint_.Set(Owner(), window_, hint); }

void TransparentButton::Paint(HDC dc) {
    FillGround(dc);
    RECT all;
    GetClientRect(window_, &all);
    const int shift = pressed_ ? 1 : 0;
    if (glyph_) {
        BITMAP info{};
        GetObjectW(glyph_.Get(), sizeof info, &info);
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
