#include "clock/manager1.h"

TManager* Manager = nullptr;

namespace {

ui::FormDesign PaletteDesign() {
    ui::FormDesign d;
    d.className = "TManager";
    d.caption = "Manager";
    d.clientWidth = 200;
    d.clientHeight = 80;
    d.border = ui::BorderStyle::None;
    d.stayOnTop = true;
    d.color = ui::Color::Black();
    d.position = ui::Position::ScreenCenter;
    return d;
}

}  // namespace

TManager::TManager() : ui::Form(PaletteDesign()) {}
