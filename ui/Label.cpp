#include "ui/Label.h"

#include "ui/Form.h"
#include "ui/GroupBox.h"
#include "ui/WindowText.h"

namespace ui {

Label::Label(Form& owner, int left, int top, const std::string& caption, bool bold)
    : Control(owner, {left, top, 0, 0}) {
    Create(caption, bold);
}

Label::Label(GroupBox& box, int left, int top, const std::string& caption, bool bold)
    : Control(box, {left, top, 0, 0}) {
    Create(caption, bold);
}

void Label::Create(const std::string& caption, bool bold) {
    if (bold) {
        FontSpec font = Owner().FontDesign();  // the form's face and height, in bold
        font.bold = true;
        UseOwnFont(font);
    }
    CreateChild(L"STATIC", caption, WS_VISIBLE | SS_LEFT | SS_NOPREFIX);
    FitToText();
}

void Label::ApplyDpi() {
    Control::ApplyDpi();
    FitToText();
}

void Label::SetText(const std::string& text) {
    SetCaption(text);
    FitToText();
}

void Label::FitToText() {
    // Measured as the static control draws it: the wide text in the label's font.
    const std::wstring text = WideWindowText(window_);
    os::ScreenDC screen(window_);
    os::Selected font(screen.Get(), Font());
    RECT r{0, 0, 0, 0};
    DrawTextW(screen.Get(), text.empty() ? L" " : text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX);
    Bounds fitted = Layout();
    fitted.width = text.empty() ? 0 : r.right;
    fitted.height = r.bottom;
    SetLayout(fitted);
    ApplyLayout();
    // The old text may have been wider: the ground beneath must be redrawn.
    InvalidateRect(ParentHandle(), nullptr, TRUE);
}

}  // namespace ui
