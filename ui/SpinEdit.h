// An edit with up/down buttons holding a whole number. With minimum equal to
// maximum no bounds apply: the buttons and the Up and Down keys step by 1 without
// limit, negative values included. Typed characters other than digits, '+', '-' and
// the locale's decimal separator are refused with a beep; pasted text is taken as it is.
// Given the focus by the keyboard, it selects its whole text.
#pragma once
#include <string>

#include "ui/Control.h"

namespace ui {

class SpinEdit : public Control {
public:
    SpinEdit(Form& owner, const Bounds& place, int minimum, int maximum, int value);
    ~SpinEdit() override;

    // The text read as a signed 32-bit number; anything else reads as the minimum.
    int Value() const;
    void SetValue(int value);
    std::string Text() const { return Caption(); }
    void SetText(const std::string& text) { SetCaption(text); }

    HWND UpDownHandle() const { return upDown_; }

    // The edit and its arrows.
    void SetAccessibleName(const std::string& name) override;

    LRESULT Notify(NMHDR* header) override;
    void ApplyDpi() override;

private:
    LRESULT SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void Step(int delta);
    void FitToPlace();
    bool Bounded() const { return minimum_ < maximum_; }

    int minimum_, maximum_;
    HWND upDown_ = nullptr;  // child of the form, destroyed with it
};

// The text as a SpinEdit reads it: a signed 32-bit number, or `fallback`.
int ReadSpinValue(const std::string& text, int fallback);

}  // namespace ui
