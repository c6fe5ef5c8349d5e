#include "autorun/RegView.h"

TRegForm* RegForm = nullptr;

TRegForm::TRegForm() : ui::Form(ui::ToolWindowDesign("TRegForm", "RegForm", 454, 241)) {
    OnCreate = [this] { FormCreate(); };
}

void TRegForm::FormCreate() { SetCaption(" ZuzaRiz Evuduraz Odudov"); }
