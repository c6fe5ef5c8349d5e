#include "app/WindowSet.h"

#include "app/Palette.h"
#include "autorun/AutorunWindow.h"
#include "cleaner/CleanerWindow.h"
#include "clock/ClockWindow.h"
#include "memory/MonitorWindow.h"
#include "planner/PlannerWindow.h"
#include "ui/Application.h"

WindowSet::WindowSet() {
    ui::Application& app = ui::Application::Get();
    app.CreateForm(clock_);
    app.CreateForm(palette_);
    // Handed over at once: the tray icon may be chosen while the tools are made.
    clock_->OpensPalette(*palette_);
    app.CreateForm(autorun_);
    app.CreateForm(cleaner_);
    app.CreateForm(monitor_);
    app.CreateForm(planner_);
    palette_->Opens({.monitor = monitor_, .cleaner = cleaner_, .autorun = autorun_, .planner = planner_});
}
