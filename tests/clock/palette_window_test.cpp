// The tool palette built in-process with the whole window set, as the program builds it.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autorun/RegView.h"
#include "clock/Unit1.h"
#include "cleaner/Finder1.h"
#include "clock/WindowSet.h"
#include "clock/manager1.h"
#include "memory/Ram.h"
#include "planner/plan.h"
#include "system/ProgramDir.h"
#include "system/Registry.h"
#include "tests/e2e/AccessibleNames.h"
#include "tests/e2e/Driver.h"
#include "tests/e2e/InProcess.h"
#include "ui/Application.h"

namespace {

using e2e::PlaceIn;

class Palette : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        CreateWindowSet();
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
    ui::TransparentButton TManager::*member;
    int left;
    const char* hint;
    SIZE glyph;
};

const ButtonDesign kButtons[] = {
    {"TransparentButton1", &TManager::TransparentButton1, 0, " VeroZuveReruzera", {30, 33}},
    {"Button1", &TManager::Button1, 40, "DuzIvirarodu", {34, 28}},
    {"Button2", &TManager::Button2, 80, "VozaZuzoRavir", {34, 32}},
    {"Button3", &TManager::Button3, 120, "ZuzaRiz Evuduraz Odudov", {32, 32}},
    {"Button4", &TManager::Button4, 160, "Close Manager", {26, 24}},
};

TEST_F(Palette, BannerOverFiveGlyphButtonsAtTheirPlacesWithTheirHints) {
    HWND palette = Manager->Handle();
    const RECT banner = PlaceIn(palette, Manager->Image1.Handle());
    EXPECT_EQ(banner.left, 0);
    EXPECT_EQ(banner.top, 0);
    EXPECT_EQ(banner.right, 200);
    EXPECT_EQ(banner.bottom, 40);
    const SIZE picture = BitmapSize(Manager->Image1.Picture());
    EXPECT_EQ(picture.cx, 200);
    EXPECT_EQ(picture.cy, 40);
    for (const ButtonDesign& b : kButtons) {
        const ui::TransparentButton& button = Manager->*b.member;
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
    const std::vector<HWND> expected = {Manager->Button1.Handle(), Manager->Button2.Handle(),
                                        Manager->Button3.Handle(), Manager->Button4.Handle(),
                                        Manager->Image1.Handle(),  Manager->TransparentButton1.Handle()};
    EXPECT_EQ(e2e::Children(palette), expected);
}

TEST_F(Palette, ShowsTheBannerAndTheGlyphsOnBlackWithTheirGroundsLeftOut) {
    Manager->Show();
    UpdateWindow(Manager->Handle());
    Pump();
    Sleep(100);
    Pump();
    const RECT r = [&] {
        RECT w;
        GetWindowRect(Manager->Handle(), &w);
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
    void (TManager::*click)();
    ui::Form** tool;
};

TEST_F(Palette, EachToolButtonShowsItsToolAndHidesThePalette) {
    const ToolCase cases[] = {
        {"planner", &TManager::TransparentButton1Click, reinterpret_cast<ui::Form**>(&Offer1)},
        {"monitor", &TManager::Button1Click, reinterpret_cast<ui::Form**>(&Ram1)},
        {"cleaner", &TManager::Button2Click, reinterpret_cast<ui::Form**>(&Finder)},
        {"autorun", &TManager::Button3Click, reinterpret_cast<ui::Form**>(&RegForm)},
    };
    for (int i = 0; i < 4; ++i) {
        const ToolCase& c = cases[i];
        Manager->Show();
        ASSERT_FALSE((*c.tool)->Visible()) << c.name;
        (Manager->*c.click)();
        EXPECT_TRUE((*c.tool)->Visible()) << c.name;
        EXPECT_FALSE(Manager->Visible()) << c.name;
        // Only the chosen tool opened; those opened before stay open.
        for (int j = 0; j < 4; ++j) EXPECT_EQ((*cases[j].tool)->Visible(), j <= i) << c.name << " / " << cases[j].name;
    }
    Manager->Show();
    Manager->Button4Click();
    EXPECT_FALSE(Manager->Visible());
    EXPECT_FALSE(ui::Application::Get().Terminated());
}

// Each tool, shown again after the keyboard was on its last control (the planner's
// "Apply" among them), starts at the first control of its tab order.
TEST_F(Palette, EveryToolShownAgainHasTheFocusOnItsFirstTabStop) {
    struct Case {
        const char* name;
        ui::Form* tool;
        HWND first;  // the first tab stop: a list, or the checked one of a radio group
        HWND last;   // where known: the planner's is "Apply"
    } cases[] = {
        {"planner", Offer1, Offer1->ListView1.Handle(), Offer1->Button4.Handle()},
        {"monitor", Ram1, Ram1->RadioButton2.Handle(), Ram1->TransparentButton1.Handle()},
        {"cleaner", Finder, Finder->ListView1.Handle(), nullptr},
        {"autorun", RegForm, RegForm->ListView1.Handle(), nullptr},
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

TEST_F(Palette, AToolAlreadyOpenStaysWhereItIsAndIsNotBroughtToTheFront) {
    Ram1->Show();
    Ram1->SetPosition(30, 40);
    Finder->Show();
    Finder->SetPosition(60, 60);  // over the monitor
    Pump();
    ASSERT_LT(StackPlace(Finder->Handle()), StackPlace(Ram1->Handle()));

    Manager->Show();
    Manager->Button1Click();
    Pump();
    EXPECT_TRUE(Ram1->Visible());
    EXPECT_FALSE(Manager->Visible());
    EXPECT_EQ(Ram1->Left(), 30);
    EXPECT_EQ(Ram1->Top(), 40);
    EXPECT_LT(StackPlace(Finder->Handle()), StackPlace(Ram1->Handle()));
}

// The glyph buttons speak their hints, without the planner's leading space; the hints stay as they are.
TEST_F(Palette, EveryControlTellsAScreenReaderWhatItIs) {
    std::vector<e2e::ExpectedName> expected = {{Manager->Image1.Handle(), &Manager->Image1, "Tockmere"}};
    for (const ButtonDesign& b : kButtons) {
        const ui::TransparentButton& button = Manager->*b.member;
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
    e2e::ExpectEveryControlNamed(Manager->Handle(), expected);
    EXPECT_EQ(Manager->TransparentButton1.Caption(), "VeroZuveReruzera");
}

void PressKey(WORD key) {
    e2e::PressKey(key);
    e2e::Pump(60);
}

// The palette shown as the disc's click shows it, with the keyboard's focus cues on.
void ShowPaletteForKeys() {
    Manager->Show();
    SetForegroundWindow(Manager->Handle());
    e2e::Pump(150);
    SendMessageW(Manager->Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    e2e::Pump(50);
}

TEST_F(Palette, TakesTheFocusWhenShownAndTabGoesRoundItsFiveButtons) {
    ShowPaletteForKeys();
    // Creation order is tab order.
    const std::vector<HWND> round = {Manager->Button1.Handle(), Manager->Button2.Handle(), Manager->Button3.Handle(),
                                     Manager->Button4.Handle(), Manager->TransparentButton1.Handle()};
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

TEST_F(Palette, TheFocusedButtonShowsADottedFrameOnlyWhileFocusCuesShow) {
    ShowPaletteForKeys();
    ASSERT_EQ(GetFocus(), Manager->Button1.Handle());
    RECT r;
    GetWindowRect(Manager->Handle(), &r);
    // Two pixels inside each button's cell, along its top: the glyphs start lower.
    auto dotsAlongTop = [&](int cellLeft) {
        UpdateWindow(Manager->Handle());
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
    SendMessageW(Manager->Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    e2e::Pump(50);
    ASSERT_EQ(GetFocus(), Manager->Button2.Handle());
    if (SendMessageW(Manager->Button2.Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) {
        EXPECT_EQ(dotsAlongTop(80), 0) << "cues hidden";
    } else {
        EXPECT_GE(dotsAlongTop(80), 12) << "cues shown";
    }
}

TEST_F(Palette, SpaceAndEnterPressTheFocusedButtonAndNoOtherKeyClosesThePalette) {
    ShowPaletteForKeys();
    // Escape and Alt+F4 leave it open: only its buttons close it.
    PressKey(VK_ESCAPE);
    e2e::PressChord(VK_MENU, VK_F4);
    e2e::Pump(150);
    EXPECT_TRUE(Manager->Visible());
    EXPECT_FALSE(ui::Application::Get().Terminated());

    // Space clicks as it is let go: the monitor opens then, not at the press.
    ASSERT_EQ(GetFocus(), Manager->Button1.Handle());
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    down.ki.wVk = VK_SPACE;
    SendInput(1, &down, sizeof down);
    e2e::Pump(100);
    EXPECT_FALSE(Ram1->Visible());
    EXPECT_TRUE(Manager->Visible());
    INPUT up = down;
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &up, sizeof up);
    e2e::Pump(100);
    EXPECT_TRUE(Ram1->Visible());
    EXPECT_FALSE(Manager->Visible());

    // Enter on the cleaner's button, reached with Tab.
    ShowPaletteForKeys();
    ASSERT_EQ(GetFocus(), Manager->Button1.Handle());  // where the keyboard left it
    PressKey(VK_TAB);
    ASSERT_EQ(GetFocus(), Manager->Button2.Handle());
    PressKey(VK_RETURN);
    EXPECT_TRUE(Finder->Visible());
    EXPECT_FALSE(Manager->Visible());
    EXPECT_FALSE(Offer1->Visible());
    EXPECT_FALSE(RegForm->Visible());
}

// Opened from the palette, as the user opens it, with the keyboard alone.
TEST_F(Palette, APlannerLeftWithTheFocusOnApplyComesBackWithItOnTheList) {
    Offer1->Show();
    SetForegroundWindow(Offer1->Handle());
    e2e::Pump(100);
    Offer1->Button4.Focus();
    e2e::Pump(50);
    ASSERT_EQ(GetFocus(), Offer1->Button4.Handle());
    Offer1->Button3Click();  // "Close": "Apply" here would arm the real switch-off
    e2e::Pump(50);
    ShowPaletteForKeys();
    ASSERT_EQ(GetFocus(), Manager->Button1.Handle());
    // Shift+Tab from the first button reaches the planner's, last in the palette's tab order.
    e2e::PressChord(VK_SHIFT, VK_TAB);
    e2e::Pump(100);
    ASSERT_EQ(GetFocus(), Manager->TransparentButton1.Handle());
    PressKey(VK_RETURN);
    ASSERT_TRUE(Offer1->Visible());
    e2e::Pump(100);
    EXPECT_EQ(GetFocus(), Offer1->ListView1.Handle());
    EXPECT_NE(GetFocus(), Offer1->Button4.Handle());
    Offer1->Close();
}

std::string AutostartValue() {
    Registry r;
    return r.OpenKey(kRunOnceKey, false) ? r.ReadString(kAutostartValue) : "(no key)";
}

// The tray icon's callback as a version-4 shell sends it: the event in the low word of
// lParam, the icon's id (0) in the high word, the pointer's place in wParam.
void TrayEvents(const std::vector<UINT>& events) {
    for (UINT event : events) SendMessageW(Form1->Handle(), WM_USER, MAKEWPARAM(800, 760), MAKELPARAM(event, 0));
    e2e::Pump(150);
}

TEST_F(Palette, TheTrayIconChosenByClickOrKeyboardOpensThePaletteWithTheKeyboardOnItsFirstButton) {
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
    ASSERT_TRUE(Form1->Tray.Added());
    ASSERT_EQ(Form1->Tray.Data().uCallbackMessage, 1024u);
    // Another window has the keyboard, as when the notification area had it.
    HWND other = CreateWindowExW(0, L"STATIC", L"Other", WS_POPUP | WS_VISIBLE, 500, 500, 80, 40, nullptr, nullptr,
                                 nullptr, nullptr);
    for (const bool paletteOpen : {false, true}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + (paletteOpen ? ", palette open" : "");
            if (paletteOpen) {
                Manager->Show();
            } else {
                Manager->Hide();
            }
            Registry r;
            ASSERT_TRUE(r.OpenKey(kRunOnceKey, true));
            r.WriteString(kAutostartValue, "something else");
            SetForegroundWindow(other);
            e2e::Pump(100);
            ASSERT_EQ(GetFocus(), other) << what;
            TrayEvents(c.events);
            EXPECT_EQ(Manager->Visible(), c.opens || paletteOpen) << what;
            EXPECT_EQ(AutostartValue(), c.opens ? registered : "something else") << what;
            EXPECT_EQ(GetFocus(), c.opens ? Manager->Button1.Handle() : other) << what;
            // Nothing more: no tool opens, nothing ends.
            for (ui::Form* tool : std::initializer_list<ui::Form*>{Offer1, Ram1, Finder, RegForm})
                EXPECT_FALSE(tool->Visible()) << what;
            EXPECT_FALSE(ui::Application::Get().Terminated()) << what;
        }
    }
    DestroyWindow(other);
}

}  // namespace
