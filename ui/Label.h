// Static text that sizes itself to its text; may sit inside a group box.
#pragma once
#include <string>

#include "ui/Control.h"

namespace ui {

class GroupBox;

class Label : public Control {
public:
    Label(Form& owner, int left, int top, const std::string& caption, bool bold = false);
    // Inside a group box, in the box's client coordinates.
    Label(GroupBox& box, int left, int top, const std::string& caption, bool bold = false);

    // Sets the text and resizes the label to it.
    void SetText(const std::string& text);
    std::string Text() const { return Caption(); }

    void ApplyDpi() override;

private:
    void Create(const std::string& caption, bool bold);
    void FitToText();
};

}  // namespace ui
