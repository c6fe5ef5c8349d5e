#include "app/WindowSet.h"

#include "autorun/AutorunWindow.h"
#include "cleaner/CleanerWindow.h"
#include "clock/ClockWindow.h"
#include "app/Palette.h"
#include "memory/MonitorWindow.h"
#include "planner/PlannerWindow.h"
#include "ui/Application.h"

void CreateWindowSet() {
    ui::Application& app = ui::Application::Get();
    app.CreateForm(Form1);
    app.CreateForm(Manager);
    app.CreateForm(RegForm);
    app.CreateForm(Finder);
    app.CreateForm(Ram1);
    app.CreateForm(Offer1);
}
