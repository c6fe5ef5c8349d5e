#include "planner/plan.h"

TOffer1* Offer1 = nullptr;

namespace {

ui::FormDesign Design() {
    ui::FormDesign d;
    d.className = "TOffer1";
    d.caption = "Offer1";
    d.clientWidth = 513;
    d.clientHeight = 181;
    d.border = ui::BorderStyle::ToolWindow;
    d.position = ui::Position::ScreenCenter;
    return d;
}

}  // namespace

TOffer1::TOffer1() : ui::Form(Design()) {
    OnCreate = [this] { FormCreate(); };
}

void TOffer1::FormCreate() { SetCaption(" VeroZuveReruzera"); }
