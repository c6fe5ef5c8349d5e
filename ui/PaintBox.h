// An area the form draws into from its own code (a timer tick, say). It keeps
// nothing between draws: uncovered, it shows the form's ground until the next draw.
#pragma once
#include <functional>

#include "ui/Control.h"

namespace ui {

class PaintBox : public Control {
public:
    PaintBox(Form& owner, const Bounds& place);

    // Draws now, with a DC clipped to the box; (0, 0) is its top-left corner, and
    // coordinates are 96-dpi pixels, scaled to the form's dpi.
    void Draw(const std::function<void(HDC)>& draw);

private:
    LRESULT Message(UINT msg, WPARAM wp, LPARAM lp) override;
};

}  // namespace ui
