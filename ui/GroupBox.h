// A captioned frame; the parent window of the labels placed in it. The kit draws
// frame and caption itself, the caption measured and drawn in the box's own font,
// so no platform cuts its last letter.
#pragma once
#include <string>

#include "ui/Control.h"

namespace ui {

class GroupBox : public Control {
public:
    GroupBox(Form& owner, const Bounds& place, const std::string& caption);

    int FittingWidth() const override;

private:
    LRESULT SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint(HDC dc);
    // Where the caption goes, in the box's client coordinates; empty without one.
    RECT CaptionRect(HDC dc) const;
};

}  // namespace ui
