// A lowered box: a frame only. Once the form is built it lies beneath every
// sibling, so the controls it frames paint over its inside.
#pragma once
#include "ui/Control.h"

namespace ui {

class Bevel : public Control {
public:
    Bevel(Form& owner, const Bounds& place);

private:
    LRESULT Message(UINT msg, WPARAM wp, LPARAM lp) override;
};

}  // namespace ui
