// The tool palette built in-process with the whole window set, as the program builds it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autorun/RegView.h"
#include "cleaner/Finder1.h"
#include "clock/WindowSet.h"
#include "clock/manager1.h"
#include "memory/Ram.h"
#include "planner/plan.h"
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

}  // namespace
