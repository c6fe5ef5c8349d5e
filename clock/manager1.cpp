#include "clock/manager1.h"

TManager* Manager = nullptr;

TManager::TManager()
    : ui::Form({.className = "TManager",
                .caption = "Manager",
                .clientWidth = 200,
                .clientHeight = 80,
                .border = ui::BorderStyle::None,
                .stayOnTop = true,
                .color = ui::Color::Black(),
                .position = ui::Position::ScreenCenter}) {}
