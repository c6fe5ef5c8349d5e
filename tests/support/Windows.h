// The program's windows as the in-process tests reach them: made one at a time with
// ui::Application::CreateForm, or all six by MakeWindowSet as the program makes them.
// The application owns them; these only point at them until the next reset.
#pragma once
#include <optional>

#include "app/Palette.h"
#include "app/WindowSet.h"
#include "autorun/AutorunWindow.h"
#include "cleaner/CleanerWindow.h"
#include "clock/ClockWindow.h"
#include "memory/MonitorWindow.h"
#include "planner/PlannerWindow.h"

inline ClockWindow* clockWindow = nullptr;
inline Palette* paletteWindow = nullptr;
inline AutorunWindow* autorunWindow = nullptr;
inline CleanerWindow* cleanerWindow = nullptr;
inline MonitorWindow* monitorWindow = nullptr;
inline PlannerWindow* plannerWindow = nullptr;

inline WindowSet& MakeWindowSet() {
    static std::optional<WindowSet> windows;
    windows.emplace();
    clockWindow = &windows->Clock();
    paletteWindow = &windows->ToolPalette();
    autorunWindow = &windows->Autorun();
    cleanerWindow = &windows->Cleaner();
    monitorWindow = &windows->Monitor();
    plannerWindow = &windows->Planner();
    return *windows;
}
