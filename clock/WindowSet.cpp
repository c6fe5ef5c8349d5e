/*
 * Hands the window pointers to the application one after another; the order of the calls is the
 * order of creation, the clock first.
 */
#include "clock/WindowSet.h"

#include "autorun/RegView.h"
#include "cleaner/Finder1.h"
#include "clock/Unit1.h"
#include "clock/manager1.h"
#include "memory/Ram.h"
#include "planner/plan.h"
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
