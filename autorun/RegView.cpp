#include "autorun/RegView.h"

TRegForm* RegForm = nullptr;

namespace {

ui::FormDesign Design() {
    ui::FormDesign d;
    d.className = "TRegForm";
    d.caption = "RegForm";
    d.clientWidth = 454;
    d.clientHeight = 241;
    d.border = ui::BorderStyle::ToolWindow;
    d.position = ui::Position::ScreenCenter;
    return d;
}

}  // namespace

TRegForm::TRegForm() : ui::Form(Design()) {
    OnCreate = [this] { FormCreate(); };
}

void TRegForm::FormCreate() { SetCaption(" ZuzaRiz Evuduraz Odudov"); }
