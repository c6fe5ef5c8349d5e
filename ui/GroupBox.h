// A captioned frame; the parent window of the labels placed in it.
#pragma once
#include <string>

#include "ui/Control.h"

namespace ui {

class GroupBox : public Control {
public:
    GroupBox(Form& owner, const Bounds& place, const std::string& caption);

private:
    LRESULT SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

}  // namespace ui
