// Flat glyph button: draws its glyph centred with the colour of the glyph's
// lower-left pixel left transparent, so the picture sits on the form's ground.
// Its window text is its hint without surrounding blanks, so screen readers say
// what it does. With a tab stop it takes the focus, shows it with a dotted frame
// (unless the window's keyboard cues are hidden) and clicks on Space and Enter.
#pragma once
#include <functional>
#include <string>

#include "ui/Control.h"
#include "system/Handle.h"
#include "ui/Hint.h"

namespace ui {

enum class FrameStyle { None, Regular };

class TransparentButton : public Control {
public:
    TransparentButton(Form& owner, const Bounds& place, FrameStyle frame);

    // Replaces the glyph by the named picture at the form's dpi and redraws.
    void LoadGlyph(const char* name);
    HBITMAP Glyph() const { return glyph_.Get(); }

    const std::string& Hint() const { return hint_.Text(); }
    void SetHint(const std::string& hint);

    // A button without one never takes the focus, not even from a click.
    void SetTabStop(bool tabStop);

    std::function<void()> OnClick;

    void ApplyDpi() override;

private:
    LRESULT Message(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint(HDC dc);
    void PaintBuffered(HDC dc);
    void SetPressed(bool pressed);
    void Click();

    FrameStyle frame_;
    std::string glyphName_;
    os::UniqueBitmap glyph_;
    COLORREF transparent_ = RGB(255, 255, 255);
    ui::Hint hint_;
    bool pressed_ = false;
    bool spacePressed_ = false;  // held down by the Space key, not the mouse
};

}  // namespace ui
