#include "planner/plan.h"

TOffer1* Offer1 = nullptr;

TOffer1::TOffer1() : ui::Form(ui::ToolWindowDesign("TOffer1", "Offer1", 513, 181)) {
    OnCreate = [this] { FormCreate(); };
}

void TOffer1::FormCreate() { SetCaption(" VeroZuveReruzera"); }
