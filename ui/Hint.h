// A tooltip for one control, shown while the pointer rests on it, also while its
// form is not the active window. The control is one tool of its form's tooltip
// window (Form::Tooltip), which every hint of the form shares and which goes with the form.
#pragma once
#include <windows.h>

#include <string>

namespace ui {

class Form;

// Tooltips break lines at CR LF when they have a width to keep to: this one, in 96-dpi pixels.
inline constexpr int kTooltipWidth = 400;

class Hint {
public:
    const std::string& Text() const { return text_; }
    // Makes the control a tool of the form's tooltip on first use; later calls change its text.
    void Set(Form& owner, HWND tool, const std::string& text);

private:
    std::string text_;
    HWND tooltip_ = nullptr;  // the tooltip that holds the tool
};

}  // namespace ui
