#include "memory/Ram.h"

TRam1* Ram1 = nullptr;

namespace {

ui::FormDesign Design() {
    ui::FormDesign d;
    d.className = "TRam1";
    d.caption = "Ram1";
    d.clientWidth = 320;
    d.clientHeight = 186;
    d.border = ui::BorderStyle::ToolWindow;
    d.position = ui::Position::ScreenCenter;
    return d;
}

}  // namespace

TRam1::TRam1() : ui::Form(Design()) {
    OnCreate = [this] { FormCreate(); };
}

void TRam1::FormCreate() { SetCaption(" DuzIvirarodu"); }
