#include "ui/GroupBox.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>

#include "ui/WindowText.h"
#include "ui/Form.h"

namespace ui {

namespace {

// The caption starts this far in from the frame's left end, in 96-dpi pixels (where
// the platform's own group box has it), and leaves as much room before the right end.
constexpr int kCaptionInset = 8;

// One past the last column the text inks when drawn from x = 0 with the DC's font. It
// can lie beyond the measured width: some platforms (Wine among them) space the drawn
// letters a little wider than they measure them.
int InkRight(HDC dc, const std::wstring& text, int measuredWidth, int height) {
    const int width = measuredWidth * 2 + height;  // room for any spread of the letters
    os::MemoryDC mono(dc);
    os::UniqueBitmap bits(CreateBitmap(width, height, 1, 1, nullptr));
    os::Selected picture(mono.Get(), bits.Get());
    os::Selected font(mono.Get(), GetCurrentObject(dc, OBJ_FONT));
    PatBlt(mono.Get(), 0, 0, width, height, WHITENESS);
    RECT r{0, 0, width, height};
    SetTextColor(mono.Get(), RGB(0, 0, 0));
    SetBkMode(mono.Get(), TRANSPARENT);
    DrawTextW(mono.Get(), text.c_str(), -1, &r, DT_SINGLELINE | DT_NOCLIP);
    for (int x = width - 1; x >= 0; --x)
        for (int y = 0; y < height; ++y)
            if (GetPixel(mono.Get(), x, y) == RGB(0, 0, 0)) return x + 1;
    return 0;
}

}  // namespace

GroupBox::GroupBox(Form& owner, const Bounds& place, const std::string& caption) : Control(owner, place) {
    CreateChild(L"BUTTON", caption, WS_VISIBLE | BS_GROUPBOX | WS_CLIPCHILDREN);
    Subclass();
}

RECT GroupBox::CaptionRect(HDC dc) const {
    const std::wstring text = WideWindowText(window_);
    if (text.empty()) return {};
    RECT r{Scale(kCaptionInset), 0, Scale(kCaptionInset), 0};
    DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    r.right = std::max<LONG>(r.right, r.left + InkRight(dc, text, r.right - r.left, r.bottom - r.top));
    return r;
}

int GroupBox::FittingWidth() const {
    os::ScreenDC screen(window_);
    os::Selected font(screen.Get(), Font());
    const RECT caption = CaptionRect(screen.Get());
    if (caption.right <= caption.left) return 0;
    return caption.right + Scale(kCaptionInset);
}

void GroupBox::Paint(HDC dc) {
    RECT client;
    GetClientRect(window_, &client);
    // The ground and the colours the form hands out, as it does for a static text.
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
        Owner().Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window_)));
    FillRect(dc, &client, brush ? brush : Owner().BackgroundBrush());

    os::Selected font(dc, Font());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT frame = client;
    frame.top += metrics.tmHeight / 2 - 1;  // the line runs through the caption's middle
    const RECT caption = CaptionRect(dc);
    const bool enabled = IsWindowEnabled(window_) != FALSE;
    const HTHEME theme = GetWindowTheme(window_);

    const int saved = SaveDC(dc);
    // The line stops at the caption and resumes after it.
    if (caption.right > caption.left) ExcludeClipRect(dc, caption.left, caption.top, caption.right, caption.bottom);
    if (theme) {
        const int state = enabled ? GBS_NORMAL : GBS_DISABLED;
        RECT inside;
        if (SUCCEEDED(GetThemeBackgroundContentRect(theme, dc, BP_GROUPBOX, state, &frame, &inside)))
            ExcludeClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
        DrawThemeBackground(theme, dc, BP_GROUPBOX, state, &frame, nullptr);
    } else {
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    }
    RestoreDC(dc, saved);

    if (caption.right <= caption.left) return;
    // Drawn as it was measured: the theme's own text call may space the letters otherwise.
    const std::wstring text = WideWindowText(window_);
    RECT at = caption;
    COLORREF color = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    if (theme) GetThemeColor(theme, BP_GROUPBOX, enabled ? GBS_NORMAL : GBS_DISABLED, TMT_TEXTCOLOR, &color);
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), -1, &at, DT_SINGLELINE | DT_NOCLIP);
}

LRESULT GroupBox::SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND: {
        // The form clips its children, so nothing else paints the ground inside the frame.
        FillGround(reinterpret_cast<HDC>(wp));
        return 1;
    }
    case WM_PAINT:
        Paint(os::Painting(window_).Get());
        return 0;
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wp));
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_SETFONT:
    case WM_UPDATEUISTATE:
    case WM_THEMECHANGED:
    case WM_SYSCOLORCHANGE: {
        // The platform's control draws itself at once on some of these; the kit's
        // drawing then takes its place.
        const LRESULT result = CallOriginal(msg, wp, lp);
        InvalidateRect(window_, nullptr, TRUE);
        return result;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // The labels inside take the form's ground and colours, as if they sat on it.
        return SendMessageW(Owner().Handle(), msg, wp, lp);
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_NOTIFYFORMAT:
        return SendMessageW(Owner().Handle(), msg, wp, lp);
    }
    return CallOriginal(msg, wp, lp);
}

}  // namespace ui
