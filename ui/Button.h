// Push button, radio button and check box: the system's button class.
#pragma once
#include <functional>
#include <string>

#include "ui/Control.h"
#include "ui/Hint.h"

namespace ui {

class Button : public Control {
public:
    Button(Form& owner, const Bounds& place, const std::string& caption);

    // Also fired by Enter or Space while the button has the focus.
    std::function<void()> OnClick;

    void Command(WORD code) override;
    int FittingWidth() const override;

private:
    LRESULT SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

// Radio buttons with the same parent form one group: exactly one of them is
// checked once any is. OnClick fires only when the button becomes checked by the
// user (a click, or an arrow key within the group); setting Checked from code fires nothing.
class RadioButton : public Control {
public:
    struct Style {
        std::optional<COLORREF> textColor;  // drawn without the visual style, so the colour shows
        std::optional<FontSpec> font;
    };
    RadioButton(Form& owner, const Bounds& place, const std::string& caption, bool checked = false,
                Style style = {});

    bool Checked() const;
    // Checking one clears the others of its group.
    void SetChecked(bool checked);

    std::function<void()> OnClick;

    void Command(WORD code) override;
    int FittingWidth() const override;

private:
    LRESULT SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void CheckByUser();
    void UpdateTabStops();
};

class CheckBox : public Control {
public:
    CheckBox(Form& owner, const Bounds& place, const std::string& caption, bool checked = false);

    bool Checked() const;
    void SetChecked(bool checked);  // fires nothing
    // A tooltip of the check box's own, shown while the pointer rests on it.
    void SetHint(const std::string& hint);
    const std::string& Hint() const { return hint_.Text(); }

    // The user ticked or cleared the box.
    std::function<void()> OnClick;

    void Command(WORD code) override;
    int FittingWidth() const override;

private:
    ui::Hint hint_;
};

}  // namespace ui
