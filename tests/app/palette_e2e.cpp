// The tool palette of the real tockmere.exe, opened from the clock's disc and used
// with the pointer.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/PaletteDriver.h"
#include "tests/e2e/Driver.h"

namespace {

const std::string kExe = e2e::WindowsPath(TOCKMERE_EXE);

using palette::RectOf;
using palette::Visible;

// The palette's buttons that show a tool, with the class of the tool's window.
struct Tool {
    palette::Button button;
    const char* toolClass;
};
const Tool kTools[] = {{palette::Planner, "TOffer1"},
                       {palette::MonitorWindowTest, "TRam1"},
                       {palette::Cleaner, "TFinder"},
                       {palette::Autorun, "TRegForm"}};

class PaletteE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(e2e::MovePointer(600, 700)); }
};

// Where a window stands in the top-level stacking order; 0 is the top.
int StackPlace(HWND window) {
    int place = 0;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT), ++place)
        if (w == window) return place;
    return -1;
}

TEST_F(PaletteE2E, TheDiscOpensItCentredAndEachButtonShowsItsToolAndHidesIt) {
    e2e::Program program(kExe);
    HWND palette = palette::Open(program);
    ASSERT_NE(palette, nullptr);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const RECT r = RectOf(palette);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 80);
    EXPECT_NEAR((r.left + r.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, (work.top + work.bottom) / 2, 1);

    for (const Tool& c : kTools) {
        HWND tool = program.WaitForWindow(c.toolClass);
        ASSERT_NE(tool, nullptr) << c.toolClass;
        if (!Visible(palette)) {
            ASSERT_EQ(palette::Open(program), palette) << c.toolClass;
        }
        EXPECT_FALSE(Visible(tool)) << c.toolClass;
        ASSERT_TRUE(palette::Press(palette, c.button)) << c.toolClass;
        EXPECT_TRUE(e2e::WaitUntil([&] { return Visible(tool) && !Visible(palette); }, 3000)) << c.toolClass;
        // Not modal: the clock and the palette still take input.
        EXPECT_TRUE(IsWindowEnabled(program.WaitForWindow("TForm1")));
        EXPECT_TRUE(IsWindowEnabled(palette));
    }

    // "Close Manager" only hides the palette: the tools stay open.
    ASSERT_EQ(palette::Open(program), palette);
    ASSERT_TRUE(palette::Press(palette, palette::CloseManager));
    EXPECT_TRUE(e2e::WaitUntil([&] { return !Visible(palette); }, 3000));
    for (const Tool& c : kTools) EXPECT_TRUE(Visible(program.WaitForWindow(c.toolClass))) << c.toolClass;
    EXPECT_TRUE(program.Running());
}

TEST_F(PaletteE2E, AToolAlreadyOpenStaysWhereItIsAndBehindTheOthers) {
    e2e::Program program(kExe);
    HWND monitor = program.WaitForWindow("TRam1");
    HWND cleaner = program.WaitForWindow("TFinder");
    ASSERT_TRUE(monitor && cleaner);

    HWND palette = palette::Open(program);
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette::Press(palette, palette::MonitorWindowTest));
    ASSERT_TRUE(e2e::WaitUntil([&] { return Visible(monitor); }, 3000));
    // Moved by hand to where the cleaner will cover part of it.
    SetWindowPos(monitor, nullptr, 150, 330, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(e2e::WaitUntil([&] { return RectOf(monitor).left == 150; }, 2000));
    ASSERT_EQ(palette::Open(program), palette);
    ASSERT_TRUE(palette::Press(palette, palette::Cleaner));
    ASSERT_TRUE(e2e::WaitUntil([&] { return Visible(cleaner); }, 3000));
    ASSERT_LT(StackPlace(cleaner), StackPlace(monitor));
    const RECT before = RectOf(monitor);

    ASSERT_EQ(palette::Open(program), palette);
    ASSERT_TRUE(palette::Press(palette, palette::MonitorWindowTest));
    EXPECT_TRUE(e2e::WaitUntil([&] { return !Visible(palette); }, 3000));
    // The press is handled to its end, the monitor shown or left where it is.
    EXPECT_TRUE(e2e::Answers(palette));
    const RECT after = RectOf(monitor);
    EXPECT_TRUE(Visible(monitor));
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_LT(StackPlace(cleaner), StackPlace(monitor)) << "the monitor was brought to the front";
}

// The focus and the active window of the thread that owns `window`, as the system holds them.
GUITHREADINFO FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info;
}

// The palette's button of that place, left to right.
HWND ButtonAt(HWND palette, palette::Button place) {
    const RECT all = RectOf(palette);
    for (HWND b : e2e::Children(palette, "TTransparentButton"))
        if (RectOf(b).left - all.left == 40 * place) return b;
    return nullptr;
}

// Tab until the button has the focus; false when a round of the palette never reaches it.
bool TabTo(HWND palette, HWND button) {
    // Keys pressed before the activation has set the focus would land on no button.
    e2e::WaitUntil([&] { return IsChild(palette, FocusOf(palette).hwndFocus) != FALSE; }, 3000);
    for (int i = 0; i < 6; ++i) {
        const HWND was = FocusOf(palette).hwndFocus;
        if (was == button) return true;
        e2e::PressKey(VK_TAB);
        e2e::WaitUntil([&] { return FocusOf(palette).hwndFocus != was; }, 1000);
    }
    return FocusOf(palette).hwndFocus == button;
}

TEST_F(PaletteE2E, OpenedByAClickItHasTheKeyboardTabReachesEveryButtonAndEnterOpensItsTool) {
    e2e::Program program(kExe);
    HWND clock = program.WaitForWindow("TForm1");
    HWND palette = palette::Open(program);
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(e2e::WaitUntil([&] { return FocusOf(palette).hwndActive == palette; }, 3000));
    const std::vector<HWND> buttons = e2e::Children(palette, "TTransparentButton");
    ASSERT_EQ(buttons.size(), 5u);
    // The focus comes to one of its buttons, never to the clock. The palette is active a
    // moment before its activation handler has set the focus, so that is waited for.
    EXPECT_TRUE(e2e::WaitUntil(
        [&] { return std::find(buttons.begin(), buttons.end(), FocusOf(palette).hwndFocus) != buttons.end(); },
        3000));
    EXPECT_NE(FocusOf(palette).hwndFocus, clock);

    // Tab goes round all five.
    std::vector<HWND> reached;
    for (int i = 0; i < 5; ++i) {
        const HWND was = FocusOf(palette).hwndFocus;
        reached.push_back(was);
        e2e::PressKey(VK_TAB);
        e2e::WaitUntil([&] { return FocusOf(palette).hwndFocus != was; }, 1000);
    }
    std::sort(reached.begin(), reached.end());
    std::vector<HWND> all = buttons;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(reached, all);
    EXPECT_TRUE(Visible(palette)) << "Tab closed the palette";

    for (const Tool& c : kTools) {
        HWND tool = program.WaitForWindow(c.toolClass);
        ASSERT_NE(tool, nullptr) << c.toolClass;
        if (!Visible(palette)) {
            ASSERT_EQ(palette::Open(program), palette) << c.toolClass;
            ASSERT_TRUE(e2e::WaitUntil([&] { return FocusOf(palette).hwndActive == palette; }, 3000)) << c.toolClass;
        }
        ASSERT_TRUE(TabTo(palette, ButtonAt(palette, c.button))) << c.toolClass;
        ASSERT_FALSE(Visible(tool)) << c.toolClass;
        e2e::PressKey(VK_RETURN);
        EXPECT_TRUE(e2e::WaitUntil([&] { return Visible(tool) && !Visible(palette); }, 3000)) << c.toolClass;
        EXPECT_NE(FocusOf(clock).hwndActive, clock) << c.toolClass;
    }

    // "Close Manager" by Space.
    ASSERT_EQ(palette::Open(program), palette);
    ASSERT_TRUE(e2e::WaitUntil([&] { return FocusOf(palette).hwndActive == palette; }, 3000));
    ASSERT_TRUE(TabTo(palette, ButtonAt(palette, palette::CloseManager)));
    e2e::PressKey(VK_SPACE);
    EXPECT_TRUE(e2e::WaitUntil([&] { return !Visible(palette); }, 3000));
    for (const Tool& c : kTools) EXPECT_TRUE(Visible(program.WaitForWindow(c.toolClass))) << c.toolClass;
    EXPECT_TRUE(program.Running());
}

}  // namespace
