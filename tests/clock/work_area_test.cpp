// Every window of the set on its monitor's work area: where it is first centred,
// and where it was left, at the screen's own scale. work_area_dpi.sh runs it again
// at 200 % on the tests' 1,024 x 768 screen, where two tools are wider than the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "autorun/AutorunWindow.h"
#include "cleaner/CleanerWindow.h"
#include "clock/ClockWindow.h"
#include "app/WindowSet.h"
#include "app/Palette.h"
#include "memory/MonitorWindow.h"
#include "planner/PlannerWindow.h"
#include "tests/e2e/InProcess.h"
#include "ui/Application.h"
#include "tests/support/Windows.h"

namespace {

struct Named {
    const char* name;
    ui::Form* form;
};

std::vector<Named> Windows() {
    return {{"palette", paletteWindow}, {"planner", plannerWindow}, {"monitor", monitorWindow}, {"cleaner", cleanerWindow}, {"autorun", autorunWindow}};
}

RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

RECT PlaceOf(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
}

// On the work area: wholly, or where it is larger, from the work area's top-left corner on.
void ExpectOnWorkArea(const Named& w, const std::string& when) {
    const RECT work = WorkAreaOf(w.form->Handle());
    const RECT r = PlaceOf(w.form->Handle());
    const std::string what = std::string(w.name) + ", " + when + ": " + std::to_string(r.left) + "," +
                             std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " x " +
                             std::to_string(r.bottom - r.top);
    EXPECT_GE(r.left, work.left) << what;
    EXPECT_GE(r.top, work.top) << what;
    if (r.right - r.left <= work.right - work.left) {
        EXPECT_LE(r.right, work.right) << what;
    } else {
        EXPECT_EQ(r.left, work.left) << what;
    }
    if (r.bottom - r.top <= work.bottom - work.top) {
        EXPECT_LE(r.bottom, work.bottom) << what;
    } else {
        EXPECT_EQ(r.top, work.top) << what;
    }
}

class WorkArea : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        MakeWindowSet();
        if (const char* given = std::getenv("TOCKMERE_EXPECT_DPI")) {
            ASSERT_EQ(plannerWindow->Dpi(), std::atoi(given)) << "the prefix's scale did not take";
        }
    }
    void TearDown() override { ui::Application::Get().Reset(); }
};

TEST_F(WorkArea, EveryWindowFirstShownIsCentredOnTheWorkAreaOrAlignedWithItsCorner) {
    for (const Named& w : Windows()) {
        w.form->Show();
        e2e::Pump(50);
        ExpectOnWorkArea(w, "first shown");
        // Centred where it fits.
        const RECT work = WorkAreaOf(w.form->Handle());
        const RECT r = PlaceOf(w.form->Handle());
        const int width = r.right - r.left;
        if (width <= work.right - work.left) {
            EXPECT_EQ(r.left, work.left + (work.right - work.left - width) / 2) << w.name;
        }
        w.form->Close();
    }
}

TEST_F(WorkArea, AWindowLeftPartlyOffTheWorkAreaComesBackOnIt) {
    for (const Named& w : Windows()) {
        w.form->Show();
        e2e::Pump(50);
        const RECT work = WorkAreaOf(w.form->Handle());
        const POINT places[] = {{work.right - 40, work.bottom - 30}, {work.left - 300, work.top - 50},
                                {work.left + 10, work.bottom - 5}};
        for (const POINT& p : places) {
            w.form->SetPosition(p.x, p.y);
            w.form->Close();
            w.form->Show();
            e2e::Pump(50);
            ExpectOnWorkArea(w, "left at " + std::to_string(p.x) + "," + std::to_string(p.y));
        }
        // A place that was wholly inside stays as it was.
        w.form->SetPosition(work.left + 3, work.top + 4);
        w.form->Close();
        w.form->Show();
        const RECT r = PlaceOf(w.form->Handle());
        if (r.right <= work.right && r.bottom <= work.bottom) {
            EXPECT_EQ(r.left, work.left + 3) << w.name;
            EXPECT_EQ(r.top, work.top + 4) << w.name;
        }
        w.form->Close();
    }
}

TEST_F(WorkArea, TheClockKeepsItsPlaceBeyondTheLeftEdge) {
    clockWindow->Show(false);  // as the program shows it at the start of its loop
    EXPECT_TRUE(clockWindow->Visible());
    EXPECT_EQ(clockWindow->Left(), clockWindow->Scale(kOutLeft));
    EXPECT_EQ(clockWindow->Top(), 0);
    clockWindow->Hide();
}

}  // namespace
