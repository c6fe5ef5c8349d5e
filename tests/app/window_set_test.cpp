// The whole window set, created in-process as the program creates it.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "autorun/AutorunWindow.h"
#include "cleaner/CleanerWindow.h"
#include "clock/ClockWindow.h"
#include "app/WindowSet.h"
#include "app/Palette.h"
#include "memory/MonitorWindow.h"
#include "planner/PlannerWindow.h"
#include "ui/Application.h"
#include "tests/support/Windows.h"

namespace {

class WindowSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        MakeWindowSet();
    }
    void TearDown() override { ui::Application::Get().Reset(); }
};

struct Expected {
    ui::Form* form;
    const char* className;
    const char* caption;
    int clientWidth, clientHeight;
    bool toolWindow;
};

TEST_F(WindowSetTest, CreatesSixWindowsInOrderEachFromItsDesign) {
    const Expected windows[] = {
        {clockWindow, "TForm1", "Tockmere", 128, 28, false},
        {paletteWindow, "TManager", "Manager", 200, 80, false},
        {autorunWindow, "TRegForm", " ZuzaRiz Evuduraz Odudov", 454, 241, true},
        {cleanerWindow, "TFinder", " VozaZuzoRavir", 538, 199, true},
        {monitorWindow, "TRam1", " DuzIvirarodu", 320, 186, true},
        {plannerWindow, "TOffer1", " VeroZuveReruzera", 513, 181, true},
    };
    EXPECT_EQ(ui::Application::Get().MainForm(), clockWindow);
    std::vector<ui::Form*> order;
    for (const Expected& w : windows) order.push_back(w.form);
    EXPECT_EQ(ui::Application::Get().Forms(), order);
    for (const Expected& w : windows) {
        ASSERT_NE(w.form, nullptr) << w.className;
        HWND hwnd = w.form->Handle();
        char name[64] = {};
        GetClassNameA(hwnd, name, sizeof name);
        EXPECT_STREQ(name, w.className);
        EXPECT_EQ(w.form->Caption(), w.caption) << w.className;  // set by the creation handler
        RECT client;
        GetClientRect(hwnd, &client);
        EXPECT_EQ(client.right, w.clientWidth) << w.className;
        EXPECT_EQ(client.bottom, w.clientHeight) << w.className;
        const LONG style = GetWindowLongA(hwnd, GWL_STYLE), ex = GetWindowLongA(hwnd, GWL_EXSTYLE);
        EXPECT_EQ((ex & WS_EX_TOOLWINDOW) != 0, w.toolWindow) << w.className;
        EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, w.toolWindow) << w.className;
        EXPECT_FALSE(style & WS_THICKFRAME) << w.className;  // fixed size
        EXPECT_FALSE(w.form->Visible()) << w.className;
    }
}

TEST_F(WindowSetTest, ToolsAreCentredWhenFirstShownAndStayWhereTheyWereLeft) {
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    for (ui::Form* tool : std::initializer_list<ui::Form*>{paletteWindow, autorunWindow, cleanerWindow, monitorWindow, plannerWindow}) {
        tool->Show();
        const int centreX = tool->Left() + tool->Width() / 2, centreY = tool->Top() + tool->Height() / 2;
        EXPECT_NEAR(centreX, (work.left + work.right) / 2, 1) << tool->Caption();
        EXPECT_NEAR(centreY, (work.top + work.bottom) / 2, 1) << tool->Caption();
        tool->SetPosition(10, 20);
        SendMessageA(tool->Handle(), WM_CLOSE, 0, 0);  // closing a tool hides it
        EXPECT_FALSE(tool->Visible());
        tool->Show();
        EXPECT_EQ(tool->Left(), 10);
        EXPECT_EQ(tool->Top(), 20);
        tool->Hide();
    }
    EXPECT_FALSE(ui::Application::Get().Terminated());
}

}  // namespace
