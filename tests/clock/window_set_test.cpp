// The whole window set, created in-process as the program creates it.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "autorun/RegView.h"
#include "cleaner/Finder1.h"
#include "clock/Unit1.h"
#include "clock/WindowSet.h"
#include "clock/manager1.h"
#include "memory/Ram.h"
#include "planner/plan.h"
#include "ui/Application.h"

namespace {

// SetUp initializes the application before CreateWindowSet runs, and TearDown resets it, so that
// each test works on a newly created set.
class WindowSet : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        CreateWindowSet();
    }
    void TearDown() override { ui::Application::Get().Reset(); }
};

// One row of the table below, in creation order. The form pointers are copied when the table is
// built, so it must be built after SetUp has created the windows.
struct Expected {
    ui::Form* form;
    const char* className;
    const char* caption;
    int clientWidth, clientHeight;
    bool toolWindow;
};

TEST_F(WindowSet, CreatesSixWindowsInOrderEachFromItsDesign) {
    const Expected windows[] = {
        {Form1, "TForm1", "Tockmere", 128, 28, false},
        {Manager, "TManager", "Manager", 200, 80, false},
        {RegForm, "TRegForm", " ZuzaRiz Evuduraz Odudov", 454, 241, true},
        {Finder, "TFinder", " VozaZuzoRavir", 538, 199, true},
        {Ram1, "TRam1", " DuzIvirarodu", 320, 186, true},
        {Offer1, "TOffer1", " VeroZuveReruzera", 513, 181, true},
    };
    EXPECT_EQ(ui::Application::Get().MainForm(), Form1);
    std::vector<ui::Form*> order;
    for (const Expected& w : windows) order.push_back(w.form);
    // Comparing the whole list catches a missing, an extra and a misplaced form alike.
    EXPECT_EQ(ui::Application::Get().Forms(), order);
    for (const Expected& w : windows) {
        // ASSERT rather than EXPECT: the next line calls through the pointer, so a null form has
        // to end the test here.
        ASSERT_NE(w.form, nullptr) << w.className;
        HWND hwnd = w.form->Handle();
        char name[64] = {};
        GetClassNameA(hwnd, name, sizeof name);
        EXPECT_STREQ(name, w.className);
        EXPECT_EQ(w.form->Caption(), w.caption) << w.className;  // set by the creation handler
        RECT client;
        GetClientRect(hwnd, &client);
        // A client rectangle starts at 0,0, so right and bottom are its width and height.
        EXPECT_EQ(client.right, w.clientWidth) << w.className;
        EXPECT_EQ(client.bottom, w.clientHeight) << w.className;
        const LONG style = GetWindowLongA(hwnd, GWL_STYLE), ex = GetWindowLongA(hwnd, GWL_EXSTYLE);
        EXPECT_EQ((ex & WS_EX_TOOLWINDOW) != 0, w.toolWindow) << w.className;
        // WS_CAPTION is two bits, one of them WS_BORDER. A plain border would pass a test for
        // non-zero, so both bits are compared.
        EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, w.toolWindow) << w.className;
        EXPECT_FALSE(style & WS_THICKFRAME) << w.className;  // fixed size
        EXPECT_FALSE(w.form->Visible()) << w.className;
    }
}

TEST_F(WindowSet, ToolsAreCentredWhenFirstShownAndStayWhereTheyWereLeft) {
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    for (ui::Form* tool : std::initializer_list<ui::Form*>{Manager, RegForm, Finder, Ram1, Offer1}) {
        tool->Show();
        const int centreX = tool->Left() + tool->Width() / 2, centreY = tool->Top() + tool->Height() / 2;
        // Halving whole numbers can lose a pixel: a 455 wide window at 284 on a 1024 wide work
        // area has its centre at 284 + 227 = 511, not 512.
        EXPECT_NEAR(centreX, (work.left + work.right) / 2, 1) << tool->Caption();
        EXPECT_NEAR(centreY, (work.top + work.bottom) / 2, 1) << tool->Caption();
        tool->SetPosition(10, 20);
        // Sent, not posted, so the close has been handled before visibility is checked.
        SendMessageA(tool->Handle(), WM_CLOSE, 0, 0);  // closing a tool hides it
        EXPECT_FALSE(tool->Visible());
        tool->Show();
        EXPECT_EQ(tool->Left(), 10);
        EXPECT_EQ(tool->Top(), 20);
        tool->Hide();
    }
    // Closing all five tools must leave the application running.
    EXPECT_FALSE(ui::Application::Get().Terminated());
}

}  // namespace
