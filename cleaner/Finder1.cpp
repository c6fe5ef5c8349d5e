#include "cleaner/Finder1.h"

TFinder* Finder = nullptr;

namespace {

ui::FormDesign Design() {
    ui::FormDesign d;
    d.className = "TFinder";
    d.caption = "FileDelForm";
    d.clientWidth = 538;
    d.clientHeight = 199;
    d.border = ui::BorderStyle::ToolWindow;
    d.position = ui::Position::ScreenCenter;
    return d;
}

}  // namespace

TFinder::TFinder() : ui::Form(Design()) {
    OnCreate = [this] { FormCreate(); };
}

void TFinder::FormCreate() { SetCaption(" VozaZuzoRavir"); }
