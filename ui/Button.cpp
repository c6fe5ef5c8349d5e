#include "ui/Button.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Dpi.h"
#include "ui/Form.h"
#include "ui/PictureScale.h"
#include "ui/WindowText.h"

namespace ui {

namespace {

// Enter on a focused button clicks it, as in any dialog; Tab and the rest stay
// with the dialog navigation.
bool IsEnterKey(LPARAM lp) {
    const auto* msg = reinterpret_cast<const MSG*>(lp);
    return msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
}

// The width the platform's button needs for its text at its font: the text, and for
// radio buttons and check boxes the glyph and the gap before the text, as drawn at
// the window's dpi. Zero where the platform cannot say.
int IdealWidth(HWND button) {
    SIZE ideal{};
    if (!SendMessageW(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal))) return 0;
    return static_cast<int>(ideal.cx);
}

// The same for a radio button or check box, measured: the glyph as the platform draws it
// (which can be for another dpi than the window's, where the platform's controls do not
// follow a change of monitor), the gap of half an average letter before the text, the
// text, and a pixel on each side for the focus mark. The larger of this and the
// platform's own answer is taken.
int GlyphAndTextWidth(HWND button, int part, int dpi) {
    os::ScreenDC dc(button);
    os::Selected font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(button, WM_GETFONT, 0, 0)));
    SIZE glyph{};
    const HTHEME theme = GetWindowTheme(button);
    if (!theme || FAILED(GetThemePartSize(theme, dc.Get(), part, 1, nullptr, TS_DRAW, &glyph)))
        glyph.cx = std::max(SystemMetric(SM_CXMENUCHECK, dpi), ScaledLength(13, dpi));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    const std::wstring text = WideWindowText(button);
    SIZE extent{};
    GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
    return glyph.cx + metrics.tmAveCharWidth / 2 + extent.cx + 2 * ScaledLength(1, dpi);
}

}  // namespace

// ---- Button ----

Button::Button(Form& owner, const Bounds& place, const std::string& caption) : Control(owner, place) {
    CreateChild(L"BUTTON", caption, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
    Subclass();
}

int Button::FittingWidth() const { return IdealWidth(window_); }

void Button::Command(WORD code) {
    if (code == BN_CLICKED && OnClick) OnClick();
}

LRESULT Button::SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_GETDLGCODE:
        if (IsEnterKey(lp)) return CallOriginal(msg, wp, lp) | DLGC_WANTMESSAGE;
        break;
    case WM_KEYDOWN:
        if (wp == VK_RETURN) {
            if (IsWindowEnabled(window_)) SendMessageW(window_, BM_CLICK, 0, 0);
            return 0;
        }
        break;
    }
    return CallOriginal(msg, wp, lp);
}

// ---- RadioButton ----

RadioButton::RadioButton(Form& owner, const Bounds& place, const std::string& caption, bool checked, Style style)
    : Control(owner, place) {
    if (style.font) UseOwnFont(*style.font);
    if (style.textColor) SetTextColor(*style.textColor);
    // Not the automatic kind: the group is the parent's radio buttons, wherever they
    // stand in the tab order, and the kit decides when a click checks one.
    CreateChild(L"BUTTON", caption, WS_VISIBLE | BS_RADIOBUTTON);
    // The visual style draws its own text colour; without it the colour the form hands out shows.
    if (style.textColor) SetWindowTheme(window_, L"", L"");
    Subclass();
    if (checked) SetChecked(true);
    UpdateTabStops();
}

namespace {

// The radio buttons of a parent, in tab order. Another program may put windows of
// its own among the children: only the form's own controls count.
std::vector<RadioButton*> GroupOf(const Form& owner, HWND parent) {
    std::vector<RadioButton*> group;
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (auto* radio = dynamic_cast<RadioButton*>(owner.ControlOf(w))) group.push_back(radio);
    return group;
}

}  // namespace

int RadioButton::FittingWidth() const {
    return std::max(IdealWidth(window_), GlyphAndTextWidth(window_, BP_RADIOBUTTON, Dpi()));
}

bool RadioButton::Checked() const { return SendMessageW(window_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void RadioButton::SetChecked(bool checked) {
    if (checked) {
        for (RadioButton* other : GroupOf(Owner(), ParentHandle()))
            if (other != this) SendMessageW(other->Handle(), BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessageW(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    UpdateTabStops();
}

void RadioButton::UpdateTabStops() {
    // One stop per group, on the checked button (the first while none is).
    const std::vector<RadioButton*> group = GroupOf(Owner(), ParentHandle());
    RadioButton* stop = group.empty() ? nullptr : group.front();
    for (RadioButton* r : group)
        if (r->Checked()) stop = r;
    for (RadioButton* r : group) {
        const LONG style = GetWindowLongW(r->Handle(), GWL_STYLE);
        SetWindowLongW(r->Handle(), GWL_STYLE, r == stop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
}

void RadioButton::CheckByUser() {
    if (Checked()) return;  // a click on the checked one changes nothing
    SetChecked(true);
    if (OnClick) OnClick();
}

void RadioButton::Command(WORD code) {
    if (code == BN_CLICKED || code == BN_DOUBLECLICKED) CheckByUser();
}

LRESULT RadioButton::SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_GETDLGCODE:
        // The arrow keys move within the group; the dialog navigation would leave it.
        return CallOriginal(msg, wp, lp) | DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (wp == VK_UP || wp == VK_DOWN || wp == VK_LEFT || wp == VK_RIGHT) {
            const std::vector<RadioButton*> group = GroupOf(Owner(), ParentHandle());
            const int n = static_cast<int>(group.size());
            int at = 0;
            while (at < n && group[at] != this) ++at;
            const int step = (wp == VK_DOWN || wp == VK_RIGHT) ? 1 : -1;
            for (int k = 1; k < n; ++k) {
                RadioButton* next = group[((at + step * k) % n + n) % n];
                if (!IsWindowEnabled(next->Handle()) || !IsWindowVisible(next->Handle())) continue;
                SetFocus(next->Handle());
                next->CheckByUser();
                break;
            }
            return 0;
        }
        break;
    }
    return CallOriginal(msg, wp, lp);
}

// ---- CheckBox ----

CheckBox::CheckBox(Form& owner, const Bounds& place, const std::string& caption, bool checked)
    : Control(owner, place) {
    CreateChild(L"BUTTON", caption, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX);
    SetChecked(checked);
}

int CheckBox::FittingWidth() const {
    return std::max(IdealWidth(window_), GlyphAndTextWidth(window_, BP_CHECKBOX, Dpi()));
}

bool CheckBox::Checked() const { return SendMessageW(window_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::SetChecked(bool checked) {
    SendMessageW(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::Command(WORD code) {
    if (code == BN_CLICKED && OnClick) OnClick();
}

void CheckBox::SetHint(const std::string& hint) { hint_.Set(Owner(), window_, hint); }

}  // namespace ui
