// A tooltip for one control, shown while the pointer rests on it, also while its
// form is not the active window. The tooltip window is owned by the form and goes with it.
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
    // Creates the tooltip on first use; later calls change its text.
    void Set(Form& owner, HWND tool, const std::string& text);

private:
    std::string text_;
    HWND tooltip_ = nullptr;
};

}  // namespace ui
