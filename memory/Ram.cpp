#include "memory/Ram.h"

TRam1* Ram1 = nullptr;

TRam1::TRam1() : ui::Form(ui::ToolWindowDesign("TRam1", "Ram1", 320, 186)) {
    OnCreate = [this] { FormCreate(); };
}

void TRam1::FormCreate() { SetCaption(" DuzIvirarodu"); }
