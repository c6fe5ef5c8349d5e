#include "ui/TransparentButton.h"

#include <commctrl.h>
#include <oleacc.h>

#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Image.h"

namespace ui {

namespace {

std::string WithoutSurroundingBlanks(const std::string& text) {
    const char* const blanks = " \t\r\n";
    // A text of blanks alone gives npos, for which substr would throw, hence the early return. For
    // " Save " first is 1 and the last non-blank 4, so 4 - 1 + 1 = 4 characters stay.
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Bit 30 is the key's previous state: set when it was already down, so autorepeat neither presses
// nor clicks again.
bool Repeated(LPARAM keyData) { return (keyData & (1 << 30)) != 0; }

}  // namespace

TransparentButton::TransparentButton(Form& owner, const Bounds& place, FrameStyle frame)
    : Control(owner, place), frame_(frame) {
    RegisterKitClass(L"TTransparentButton");
    CreateChild(L"TTransparentButton", "", WS_VISIBLE);
    // Drawn by the kit: without this, screen readers know it only as an area.
    Annotations().SetRole(window_, ROLE_SYSTEM_PUSHBUTTON);
}

void TransparentButton::LoadGlyph(const char* name) {
    glyph_ = LoadPicture(name, Dpi());
    glyphName_ = name;
    BITMAP info{};
    GetObjectW(glyph_.Get(), sizeof info, &info);
    os::MemoryDC dc(nullptr);
    os::Selected selected(dc.Get(), glyph_.Get());
    transparent_ = GetPixel(dc.Get(), 0, info.bmHeight - 1);
    InvalidateRect(window_, nullptr, FALSE);
}

void TransparentButton::ApplyDpi() {
    Control::ApplyDpi();
    // LoadGlyph assigns glyphName_ from its argument, so it is handed a copy rather than the
    // field's own characters.
    if (!glyphName_.empty()) LoadGlyph(std::string(glyphName_).c_str());
}

void TransparentButton::SetHint(const std::string& hint) {
    hint_.Set(Owner(), window_, hint);
    SetCaption(WithoutSurroundingBlanks(hint));
}

void TransparentButton::SetTabStop(bool tabStop) {
    const LONG style = GetWindowLongW(window_, GWL_STYLE);
    SetWindowLongW(window_, GWL_STYLE, tabStop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

void TransparentButton::PaintBuffered(HDC dc) {
    // The glyph goes on in three steps; drawn off screen first, the screen never shows
    // a step between (a flush of the window in the middle would show a broken glyph).
    RECT all;
    GetClientRect(window_, &all);
    os::MemoryDC buffer(dc);
    const os::UniqueBitmap picture(CreateCompatibleBitmap(dc, all.right, all.bottom));
    os::Selected selected(buffer.Get(), picture.Get());
    Paint(buffer.Get());
    BitBlt(dc, 0, 0, all.right, all.bottom, buffer.Get(), 0, 0, SRCCOPY);
}

void TransparentButton::Paint(HDC dc) {
    FillGround(dc);
    RECT all;
    GetClientRect(window_, &all);
    const int shift = pressed_ ? 1 : 0;
    if (glyph_) {
        BITMAP info{};
        GetObjectW(glyph_.Get(), sizeof info, &info);
        // Centred, then moved one pixel right and down while pressed: a glyph 16 wide in a width
        // of 25 starts at (25 - 16) / 2 = 4, or at 5 when pressed.
        const int x = (all.right - info.bmWidth) / 2 + shift;
        const int y = (all.bottom - info.bmHeight) / 2 + shift;
        DrawTransparent(dc, glyph_.Get(), x, y, transparent_);
    }
    if (frame_ == FrameStyle::Regular) DrawEdge(dc, &all, pressed_ ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // The focus mark, as a push button shows it: hidden while the window hides its keyboard cues.
    const bool cuesHidden = (SendMessageW(window_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
    if (GetFocus() == window_ && !cuesHidden) {
        RECT mark = all;
        const int inset = frame_ == FrameStyle::Regular ? 3 : 2;  // inside the frame's two pixels
        InflateRect(&mark, -inset, -inset);
        // The dots are the inverse of what lies beneath: visible on any ground.
        ::SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &mark);
    }
}

void TransparentButton::SetPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    InvalidateRect(window_, nullptr, FALSE);
}

void TransparentButton::Click() {
    if (OnClick) OnClick();
}

LRESULT TransparentButton::Message(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintBuffered(os::Painting(window_).Get());
        return 0;
    case WM_PRINTCLIENT:  // drawn into its form's picture of itself
        Paint(reinterpret_cast<HDC>(wp));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetWindowLongW(window_, GWL_STYLE) & WS_TABSTOP) SetFocus(window_);
        SetCapture(window_);
        spacePressed_ = false;
        SetPressed(true);
        return 0;
    case WM_LBUTTONUP: {
        const bool wasPressed = pressed_ && !spacePressed_;
        SetPressed(false);
        ReleaseCapture();
        RECT all;
        GetClientRect(window_, &all);
        const POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        if (wasPressed && PtInRect(&all, at)) Click();
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (!spacePressed_) SetPressed(false);
        return 0;
    case WM_GETDLGCODE: {
        // Enter is the button's own, not the dialog navigation's (which would look
        // for a default button); Space reaches it anyway.
        const auto* message = reinterpret_cast<const MSG*>(lp);
        if (message && message->message == WM_KEYDOWN && message->wParam == VK_RETURN) return DLGC_WANTMESSAGE;
        return 0;
    }
    case WM_KEYDOWN:
        if (wp == VK_SPACE && !Repeated(lp) && GetCapture() != window_) {
            spacePressed_ = true;
            SetPressed(true);
            return 0;
        }
        if (wp == VK_RETURN && !Repeated(lp)) {
            Click();
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wp == VK_SPACE && spacePressed_) {
            spacePressed_ = false;
            SetPressed(false);
            Click();
            return 0;
        }
        break;
    case WM_SETFOCUS:
        InvalidateRect(window_, nullptr, FALSE);
        break;
    case WM_KILLFOCUS:
        // A Space held while the focus moves on clicks nothing.
        if (spacePressed_) {
            spacePressed_ = false;
            SetPressed(false);
        }
        InvalidateRect(window_, nullptr, FALSE);
        break;
    case WM_UPDATEUISTATE: {
        const LRESULT result = Control::Message(msg, wp, lp);
        InvalidateRect(window_, nullptr, FALSE);
        return result;
    }
    }
    return Control::Message(msg, wp, lp);
}

}  // namespace ui
