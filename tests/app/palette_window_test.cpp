// The tool palette built in-process with the whole window set, as the program builds it.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autorun/AutorunWindow.h"
#include "clock/ClockWindow.h"
#include "cleaner/CleanerWindow.h"
#include "app/WindowSet.h"
#include "app/Palette.h"
#include "memory/MonitorWindow.h"
#include "planner/PlannerWindow.h"
#include "system/ProgramDir.h"
#include "system/Registry.h"
#include "tests/e2e/AccessibleNames.h"
#include "tests/e2e/Driver.h"
#include "tests/e2e/InProcess.h"
#include "ui/Application.h"
#include "tests/support/Windows.h"

namespace {

using e2e::PlaceIn;

class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        MakeWindowSet();
    }
    void TearDown() override { ui::Application::Get().Reset(); }
};

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

struct ButtonDesign {
    const char* name;
    ui::TransparentButton Palette::*member;
    int left;
    const char* hint;
    SIZE glyph;
};

const ButtonDesign kButtons[] = {
    {"PlannerButton", &Palette::PlannerButton, 0, " VeroZuveReruzera", {30, 33}},
    {"MonitorButton", &Palette::MonitorButton, 40, "DuzIvirarodu", {34, 28}},
    {"CleanerButton", &Palette::CleanerButton, 80, "VozaZuzoRavir", {34, 32}},
    {"AutorunButton", &Palette::AutorunButton, 120, "ZuzaRiz Evuduraz Odudov", {32, 32}},
    {"CloseButton", &Palette::CloseButton, 160, "Close Manager", {26, 24}},
};

TEST_F(PaletteTest, BannerOverFiveGlyphButtonsAtTheirPlacesWithTheirHints) {
    HWND palette = paletteWindow->Handle();
    const RECT banner = PlaceIn(palette, paletteWindow->Banner.Handle());
    EXPECT_EQ(banner.left, 0);
    EXPECT_EQ(banner.top, 0);
    EXPECT_EQ(banner.right, 200);
    EXPECT_EQ(banner.bottom, 40);
    const SIZE picture = BitmapSize(paletteWindow->Banner.Picture());
    EXPECT_EQ(picture.cx, 200);
    EXPECT_EQ(picture.cy, 40);
    for (const ButtonDesign& b : kButtons) {
        const ui::TransparentButton& button = paletteWindow->*b.member;
        const RECT place = PlaceIn(palette, button.Handle());
        EXPECT_EQ(place.left, b.left) << b.name;
        EXPECT_EQ(place.top, 40) << b.name;
        EXPECT_EQ(place.right - place.left, 40) << b.name;
        EXPECT_EQ(place.bottom - place.top, 40) << b.name;
        EXPECT_EQ(button.Hint(), b.hint) << b.name;
        ASSERT_NE(button.Glyph(), nullptr) << b.name;
        const SIZE glyph = BitmapSize(button.Glyph());
        EXPECT_EQ(glyph.cx, b.glyph.cx) << b.name;
        EXPECT_EQ(glyph.cy, b.glyph.cy) << b.name;
    }
    // Declared, so created, in the design's order.
    const std::vector<HWND> expected = {paletteWindow->MonitorButton.Handle(), paletteWindow->CleanerButton.Handle(),
                                        paletteWindow->AutorunButton.Handle(), paletteWindow->CloseButton.Handle(),
                                        paletteWindow->Banner.Handle(),  paletteWindow->PlannerButton.Handle()};
    EXPECT_EQ(e2e::Children(palette), expected);
}

TEST_F(PaletteTest, ShowsTheBannerAndTheGlyphsOnBlackWithTheirGroundsLeftOut) {
    paletteWindow->Show();
    UpdateWindow(paletteWindow->Handle());
    Pump();
    Sleep(100);
    Pump();
    const RECT r = [&] {
        RECT w;
        GetWindowRect(paletteWindow->Handle(), &w);
        return w;
    }();
    ASSERT_EQ(r.right - r.left, 200);
    ASSERT_EQ(r.bottom - r.top, 80);
    const e2e::Screen screen = e2e::ReadScreen(r.left, r.top, 200, 80);
    auto at = [&](int x, int y) { return screen.At(r.left + x, r.top + y); };
    // The banner: grey ground, dark letters.
    int dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = at(x, y);
            ASSERT_LE(std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) -
                          std::min({GetRValue(c), GetGValue(c), GetBValue(c)}),
                      14)
                << "banner not grey at " << x << "," << y;
            dark += GetRValue(c) < 80;
        }
    EXPECT_GT(dark, 600);
    // The buttons: no magenta ground shows, the corners of every cell are the palette's black,
    // and each glyph puts colour in the middle of its cell.
    for (const ButtonDesign& b : kButtons) {
        int drawn = 0;
        for (int y = 40; y < 80; ++y)
            for (int x = b.left; x < b.left + 40; ++x) {
                ASSERT_NE(at(x, y), RGB(255, 0, 255)) << b.name << " " << x << "," << y;
                drawn += at(x, y) != RGB(0, 0, 0);
            }
        EXPECT_GT(drawn, 150) << b.name;
        EXPECT_EQ(at(b.left, 40), RGB(0, 0, 0)) << b.name;
        EXPECT_EQ(at(b.left + 39, 79), RGB(0, 0, 0)) << b.name;
    }
    // The cross is red where its arms meet.
    const COLORREF centre = at(180, 60);
    EXPECT_GT(GetRValue(centre), 150);
    EXPECT_LT(GetGValue(centre), 100);
}

struct ToolCase {
    const char* name;
    void (Palette::*click)();
    ui::Form** tool;
};

TEST_F(PaletteTest, EachToolButtonShowsItsToolAndHidesThePalette) {
    const ToolCase cases[] = {
        {"planner", &Palette::OpenPlanner, reinterpret_cast<ui::Form**>(&plannerWindow)},
        {"monitor", &Palette::OpenMonitor, reinterpret_cast<ui::Form**>(&monitorWindow)},
        {"cleaner", &Palette::OpenCleaner, reinterpret_cast<ui::Form**>(&cleanerWindow)},
        {"autorun", &Palette::OpenAutorunViewer, reinterpret_cast<ui::Form**>(&autorunWindow)},
    };
    for (int i = 0; i < 4; ++i) {
        const ToolCase& c = cases[i];
        paletteWindow->Show();
        ASSERT_FALSE((*c.tool)->Visible()) << c.name;
        (paletteWindow->*c.click)();
        EXPECT_TRUE((*c.tool)->Visible()) << c.name;
        EXPECT_FALSE(paletteWindow->Visible()) << c.name;
        // Only the chosen tool opened; those opened before stay open.
        for (int j = 0; j < 4; ++j) EXPECT_EQ((*cases[j].tool)->Visible(), j <= i) << c.name << " / " << cases[j].name;
    }
    paletteWindow->Show();
    paletteWindow->OnCloseClick();
    EXPECT_FALSE(paletteWindow->Visible());
    EXPECT_FALSE(ui::Application::Get().Terminated());
}

// Each tool, shown again after the keyboard was on its last control (the planner's
// "Apply" among them), starts at the first control of its tab order.
TEST_F(PaletteTest, EveryToolShownAgainHasTheFocusOnItsFirstTabStop) {
    struct Case {
        const char* name;
        ui::Form* tool;
        HWND first;  // the first tab stop: a list, or the checked one of a radio group
        HWND last;   // where known: the planner's is "Apply"
    } cases[] = {
        {"planner", plannerWindow, plannerWindow->ProgramList.Handle(), plannerWindow->ApplyButton.Handle()},
        {"monitor", monitorWindow, monitorWindow->NormalButton.Handle(), monitorWindow->MemsweepButton.Handle()},
        {"cleaner", cleanerWindow, cleanerWindow->MaskList.Handle(), nullptr},
        {"autorun", autorunWindow, autorunWindow->ProgramList.Handle(), nullptr},
    };
    for (const Case& c : cases) {
        c.tool->Show();
        SetForegroundWindow(c.tool->Handle());
        e2e::Pump(100);
        EXPECT_EQ(GetFocus(), c.first) << c.name << ", first show";
        // The last tab stop is the one before the first, round the window.
        const HWND last = GetNextDlgTabItem(c.tool->Handle(), c.first, TRUE);
        if (c.last) {
            ASSERT_EQ(last, c.last) << c.name;
        }
        ASSERT_NE(last, c.first) << c.name;
        // As a keyboard user leaves it: Shift+Tab to the last control, Alt+F4.
        e2e::PressChord(VK_SHIFT, VK_TAB);
        e2e::Pump(100);
        ASSERT_EQ(GetFocus(), last) << c.name;
        e2e::PressChord(VK_MENU, VK_F4);
        e2e::Pump(100);
        ASSERT_FALSE(c.tool->Visible()) << c.name;
        c.tool->Show();
        SetForegroundWindow(c.tool->Handle());
        e2e::Pump(100);
        EXPECT_EQ(GetFocus(), c.first) << c.name << ", shown again";
        c.tool->Close();
    }
}

// Where `window` stands in the top-level stacking order; 0 is the top.
int StackPlace(HWND window) {
    int place = 0;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT), ++place)
        if (w == window) return place;
    return -1;
}

TEST_F(PaletteTest, AToolAlreadyOpenStaysWhereItIsAndIsNotBroughtToTheFront) {
    monitorWindow->Show();
    monitorWindow->SetPosition(30, 40);
    cleanerWindow->Show();
    cleanerWindow->SetPosition(60, 60);  // over the monitor
    Pump();
    ASSERT_LT(StackPlace(cleanerWindow->Handle()), StackPlace(monitorWindow->Handle()));

    paletteWindow->Show();
    paletteWindow->OpenMonitor();
    Pump();
    EXPECT_TRUE(monitorWindow->Visible());
    EXPECT_FALSE(paletteWindow->Visible());
    EXPECT_EQ(monitorWindow->Left(), 30);
    EXPECT_EQ(monitorWindow->Top(), 40);
    EXPECT_LT(StackPlace(cleanerWindow->Handle()), StackPlace(monitorWindow->Handle()));
}

// The glyph buttons speak their hints, without the planner's leading space; the hints stay as they are.
TEST_F(PaletteTest, EveryControlTellsAScreenReaderWhatItIs) {
    std::vector<e2e::ExpectedName> expected = {{paletteWindow->Banner.Handle(), &paletteWindow->Banner, "Tockmere"}};
    for (const ButtonDesign& b : kButtons) {
        const ui::TransparentButton& button = paletteWindow->*b.member;
        std::string spoken = b.hint;
        if (spoken.front() == ' ') spoken.erase(0, 1);
        expected.push_back({button.Handle(), &button, spoken});
        EXPECT_EQ(button.Caption(), spoken) << b.name;
        EXPECT_EQ(button.Hint(), b.hint) << b.name;
        // A button, where the platform keeps what the program tells it.
        if (e2e::PlatformKeepsAnnotations()) {
            EXPECT_EQ(e2e::PlatformAccessibleRole(button.Handle()), ROLE_SYSTEM_PUSHBUTTON) << b.name;
        }
    }
    e2e::ExpectEveryControlNamed(paletteWindow->Handle(), expected);
    EXPECT_EQ(paletteWindow->PlannerButton.Caption(), "VeroZuveReruzera");
}

void PressKey(WORD key) {
    e2e::PressKey(key);
    e2e::Pump(60);
}

// The palette shown as the disc's click shows it, with the keyboard's focus cues on.
void ShowPaletteForKeys() {
    paletteWindow->Show();
    SetForegroundWindow(paletteWindow->Handle());
    e2e::Pump(150);
    SendMessageW(paletteWindow->Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    e2e::Pump(50);
}

TEST_F(PaletteTest, TakesTheFocusWhenShownAndTabGoesRoundItsFiveButtons) {
    ShowPaletteForKeys();
    // Creation order is tab order.
    const std::vector<HWND> round = {paletteWindow->MonitorButton.Handle(), paletteWindow->CleanerButton.Handle(), paletteWindow->AutorunButton.Handle(),
                                     paletteWindow->CloseButton.Handle(), paletteWindow->PlannerButton.Handle()};
    EXPECT_EQ(GetFocus(), round[0]);
    for (size_t i = 1; i <= round.size(); ++i) {
        PressKey(VK_TAB);
        EXPECT_EQ(GetFocus(), round[i % round.size()]) << "after " << i << " Tab";
    }
    // Shift+Tab goes back.
    e2e::PressChord(VK_SHIFT, VK_TAB);
    e2e::Pump(100);
    EXPECT_EQ(GetFocus(), round[4]);
}

TEST_F(PaletteTest, TheFocusedButtonShowsADottedFrameOnlyWhileFocusCuesShow) {
    ShowPaletteForKeys();
    ASSERT_EQ(GetFocus(), paletteWindow->MonitorButton.Handle());
    RECT r;
    GetWindowRect(paletteWindow->Handle(), &r);
    // Two pixels inside each button's cell, along its top: the glyphs start lower.
    auto dotsAlongTop = [&](int cellLeft) {
        UpdateWindow(paletteWindow->Handle());
        e2e::Pump(30);
        const e2e::Screen screen = e2e::ReadScreen(r.left + cellLeft + 2, r.top + 42, 36, 1);
        int lit = 0;
        for (COLORREF c : screen.pixels) lit += c != RGB(0, 0, 0);
        return lit;
    };
    EXPECT_GE(dotsAlongTop(40), 12) << "focused, cues shown";
    EXPECT_EQ(dotsAlongTop(80), 0) << "not focused";
    PressKey(VK_TAB);
    EXPECT_EQ(dotsAlongTop(40), 0) << "the focus went on";
    EXPECT_GE(dotsAlongTop(80), 12);
    // Cues hidden, as the system hides them after a click: the frame goes. (A platform
    // that keeps no such state, as Wine 8, leaves the cues shown, and the frame with them.)
    SendMessageW(paletteWindow->Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    e2e::Pump(50);
    ASSERT_EQ(GetFocus(), paletteWindow->CleanerButton.Handle());
    if (SendMessageW(paletteWindow->CleanerButton.Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) {
        EXPECT_EQ(dotsAlongTop(80), 0) << "cues hidden";
    } else {
        EXPECT_GE(dotsAlongTop(80), 12) << "cues shown";
    }
}

TEST_F(PaletteTest, SpaceAndEnterPressTheFocusedButtonAndNoOtherKeyClosesThePalette) {
    ShowPaletteForKeys();
    // Escape and Alt+F4 leave it open: only its buttons close it.
    PressKey(VK_ESCAPE);
    e2e::PressChord(VK_MENU, VK_F4);
    e2e::Pump(150);
    EXPECT_TRUE(paletteWindow->Visible());
    EXPECT_FALSE(ui::Application::Get().Terminated());

    // Space clicks as it is let go: the monitor opens then, not at the press.
    ASSERT_EQ(GetFocus(), paletteWindow->MonitorButton.Handle());
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    down.ki.wVk = VK_SPACE;
    SendInput(1, &down, sizeof down);
    e2e::Pump(100);
    EXPECT_FALSE(monitorWindow->Visible());
    EXPECT_TRUE(paletteWindow->Visible());
    INPUT up = down;
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &up, sizeof up);
    e2e::Pump(100);
    EXPECT_TRUE(monitorWindow->Visible());
    EXPECT_FALSE(paletteWindow->Visible());

    // Enter on the cleaner's button, reached with Tab.
    ShowPaletteForKeys();
    ASSERT_EQ(GetFocus(), paletteWindow->MonitorButton.Handle());  // where the keyboard left it
    PressKey(VK_TAB);
    ASSERT_EQ(GetFocus(), paletteWindow->CleanerButton.Handle());
    PressKey(VK_RETURN);
    EXPECT_TRUE(cleanerWindow->Visible());
    EXPECT_FALSE(paletteWindow->Visible());
    EXPECT_FALSE(plannerWindow->Visible());
    EXPECT_FALSE(autorunWindow->Visible());
}

// Opened from the palette, as the user opens it, with the keyboard alone.
TEST_F(PaletteTest, APlannerLeftWithTheFocusOnApplyComesBackWithItOnTheList) {
    plannerWindow->Show();
    SetForegroundWindow(plannerWindow->Handle());
    e2e::Pump(100);
    plannerWindow->ApplyButton.Focus();
    e2e::Pump(50);
    ASSERT_EQ(GetFocus(), plannerWindow->ApplyButton.Handle());
    plannerWindow->OnCloseClick();  // "Close": "Apply" here would arm the real switch-off
    e2e::Pump(50);
    ShowPaletteForKeys();
    ASSERT_EQ(GetFocus(), paletteWindow->MonitorButton.Handle());
    // Shift+Tab from the first button reaches the planner's, last in the palette's tab order.
    e2e::PressChord(VK_SHIFT, VK_TAB);
    e2e::Pump(100);
    ASSERT_EQ(GetFocus(), paletteWindow->PlannerButton.Handle());
    PressKey(VK_RETURN);
    ASSERT_TRUE(plannerWindow->Visible());
    e2e::Pump(100);
    EXPECT_EQ(GetFocus(), plannerWindow->ProgramList.Handle());
    EXPECT_NE(GetFocus(), plannerWindow->ApplyButton.Handle());
    plannerWindow->Close();
}

std::string AutostartValue() {
    Registry r;
    return r.OpenKey(kRunOnceKey, false) ? r.ReadString(kAutostartValue) : "(no key)";
}

// The tray icon's callback as a version-4 shell sends it: the event in the low word of
// lParam, the icon's id (0) in the high word, the pointer's place in wParam.
void TrayEvents(const std::vector<UINT>& events) {
    for (UINT event : events) SendMessageW(clockWindow->Handle(), WM_USER, MAKEWPARAM(800, 760), MAKELPARAM(event, 0));
    e2e::Pump(150);
}

TEST_F(PaletteTest, TheTrayIconChosenByClickOrKeyboardOpensThePaletteWithTheKeyboardOnItsFirstButton) {
    struct Case {
        const char* what;
        std::vector<UINT> events;
        bool opens;
    } cases[] = {
        {"selected", {NIN_SELECT}, true},
        {"selected from the keyboard", {NIN_KEYSELECT}, true},
        {"Enter in the notification area", {NIN_KEYSELECT, NIN_KEYSELECT}, true},
        {"left click", {WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT}, true},
        {"double click", {WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, true},
        {"right click", {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}, false},
        {"pointer over it", {WM_MOUSEMOVE}, false},
    };
    const std::string registered = "\"" + ProgramFile() + "\"";
    ASSERT_TRUE(clockWindow->Tray.Added());
    ASSERT_EQ(clockWindow->Tray.Data().uCallbackMessage, 1024u);
    // Another window has the keyboard, as when the notification area had it.
    HWND other = CreateWindowExW(0, L"STATIC", L"Other", WS_POPUP | WS_VISIBLE, 500, 500, 80, 40, nullptr, nullptr,
                                 nullptr, nullptr);
    for (const bool paletteOpen : {false, true}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + (paletteOpen ? ", palette open" : "");
            if (paletteOpen) {
                paletteWindow->Show();
            } else {
                paletteWindow->Hide();
            }
            Registry r;
            ASSERT_TRUE(r.OpenKey(kRunOnceKey, true));
            r.WriteString(kAutostartValue, "something else");
            SetForegroundWindow(other);
            e2e::Pump(100);
            // The activation comes through the window system, later on a busy machine.
            e2e::PumpUntil([&] { return GetFocus() == other; }, 5000);
            ASSERT_EQ(GetFocus(), other) << what;
            TrayEvents(c.events);
            EXPECT_EQ(paletteWindow->Visible(), c.opens || paletteOpen) << what;
            EXPECT_EQ(AutostartValue(), c.opens ? registered : "something else") << what;
            // The palette's activation, and with it the focus, may come a moment later.
            const HWND expected = c.opens ? paletteWindow->MonitorButton.Handle() : other;
            e2e::PumpUntil([&] { return GetFocus() == expected; }, 3000);
            EXPECT_EQ(GetFocus(), expected) << what;
            // Nothing more: no tool opens, nothing ends.
            for (ui::Form* tool : std::initializer_list<ui::Form*>{plannerWindow, monitorWindow, cleanerWindow, autorunWindow})
                EXPECT_FALSE(tool->Visible()) << what;
            EXPECT_FALSE(ui::Application::Get().Terminated()) << what;
        }
    }
    DestroyWindow(other);
}

}  // namespace
