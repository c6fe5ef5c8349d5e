// Every window of the program laid out at every common scale from 100 to 300 % (96 to
// 288 dpi), built in-process
// as the program builds them: places and sizes scaled from the design, fonts scaled,
// pictures of the scale, and no caption cut, judged from what the controls draw.
//
// The forms take the dpi of their monitor when made (the prefix's LogPixels under
// Wine, see layout_dpi.sh) and reach the others as a monitor change brings them:
// WM_GETDPISCALEDSIZE, then WM_DPICHANGED with the rectangle the system suggests.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "autorun/AutorunWindow.h"
#include "cleaner/CleanerWindow.h"
#include "clock/ClockWindow.h"
#include "app/WindowSet.h"
#include "app/Palette.h"
#include "memory/MonitorWindow.h"
#include "planner/PlannerWindow.h"
#include "tests/e2e/Driver.h"
#include "tests/e2e/InProcess.h"
#include "tests/layout/Captions.h"
#include "ui/Application.h"
#include "ui/PictureScale.h"
#include "tests/support/Pixels.h"
#include "tests/support/Windows.h"

namespace {

using layout_test::TextKind;
using ui::ScaledLength;

constexpr UINT kGetDpiScaledSize = 0x02E4;
constexpr int kDesignFontHeight = -11;  // "MS Sans Serif" of height -11, every window's and control's

// The user's time format, set for the run and put back after; only in the throwaway
// prefix layout_dpi.sh makes, never in a user's own settings.
bool MayChangeUserSettings() {
    char prefix[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix);
    return n > 0 && n < sizeof prefix && std::string(prefix).ends_with("wine-layout");
}

std::wstring TimeFormat() {
    wchar_t format[80] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, format, 80);
    return format;
}

void SetTimeFormat(const std::wstring& format) {
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, format.c_str())) << GetLastError();
}

// Moves a form to another dpi as Windows does when it reaches a monitor of that scale.
void MoveToDpi(ui::Form& form, int dpi) {
    if (form.Dpi() == dpi) return;
    SIZE size{};
    ASSERT_TRUE(
        SendMessageW(form.Handle(), kGetDpiScaledSize, static_cast<WPARAM>(dpi), reinterpret_cast<LPARAM>(&size)));
    RECT now;
    GetWindowRect(form.Handle(), &now);
    RECT suggested{now.left, now.top, now.left + size.cx, now.top + size.cy};
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    ASSERT_EQ(form.Dpi(), dpi);
}

enum class Sizing {
    Designed,    // exactly the design's size, scaled
    Caption,     // the design's size, or wider where its text needs it
    ToText,      // a label: as big as its text
    PlatformHeight,  // the platform gives it the height its font needs (a drop-down list)
    SpinPair,        // an edit with the platform's arrows at its right end, the two filling the place
};

struct ControlCase {
    const char* name;
    ui::Control* control;
    Sizing sizing = Sizing::Designed;
    TextKind kind = TextKind::Left;
    bool text = false;  // has a caption or text to show whole
};

struct FormCase {
    const char* name;
    ui::Form* form;
    int clientWidth, clientHeight;  // the design's, at 96 dpi
    std::vector<ControlCase> controls;
};

ControlCase Captioned(const char* name, ui::Control& c, TextKind kind = TextKind::Left) {
    return {name, &c, Sizing::Caption, kind, true};
}
ControlCase Label(const char* name, ui::Control& c) { return {name, &c, Sizing::ToText, TextKind::Left, true}; }
ControlCase Plain(const char* name, ui::Control& c, Sizing sizing = Sizing::Designed) { return {name, &c, sizing}; }

std::vector<FormCase> Forms() {
    return {
        {"clock", clockWindow, 128, 28,
         {Plain("MemoryDisc", clockWindow->MemoryDisc), Plain("HourTens", clockWindow->HourTens), Plain("HourUnits", clockWindow->HourUnits),
          Plain("MinuteTens", clockWindow->MinuteTens), Plain("MinuteUnits", clockWindow->MinuteUnits), Plain("SecondTens", clockWindow->SecondTens),
          Plain("SecondUnits", clockWindow->SecondUnits)}},
        {"palette", paletteWindow, 200, 80,
         {Plain("Banner", paletteWindow->Banner), Plain("PlannerButton", paletteWindow->PlannerButton),
          Plain("MonitorButton", paletteWindow->MonitorButton), Plain("CleanerButton", paletteWindow->CleanerButton), Plain("AutorunButton", paletteWindow->AutorunButton),
          Plain("CloseButton", paletteWindow->CloseButton)}},
        {"autorun viewer", autorunWindow, 454, 241,
         {Plain("ProgramList", autorunWindow->ProgramList), Plain("KeyFrame", autorunWindow->KeyFrame),
          Captioned("MachineRunButton", autorunWindow->MachineRunButton), Captioned("MachineRunOnceButton", autorunWindow->MachineRunOnceButton),
          Captioned("UserRunButton", autorunWindow->UserRunButton), Captioned("UserRunOnceButton", autorunWindow->UserRunOnceButton)}},
        {"disk cleaner", cleanerWindow, 538, 199,
         {Plain("MaskList", cleanerWindow->MaskList), Plain("FoundList", cleanerWindow->FoundList),
          Captioned("AddButton", cleanerWindow->AddButton, TextKind::Centered),
          Captioned("DeleteButton", cleanerWindow->DeleteButton, TextKind::Centered),
          Captioned("FindButton", cleanerWindow->FindButton, TextKind::Centered),
          Plain("DriveBox", cleanerWindow->DriveBox, Sizing::PlatformHeight),
          Captioned("DeleteAllButton", cleanerWindow->DeleteAllButton, TextKind::Centered),
          Captioned("CloseButton", cleanerWindow->CloseButton, TextKind::Centered),
          Captioned("SelectAllButton", cleanerWindow->SelectAllButton, TextKind::Centered),
          Captioned("DeselectAllButton", cleanerWindow->DeselectAllButton, TextKind::Centered)}},
        {"memory monitor", monitorWindow, 320, 186,
         {Plain("MemsweepButton", monitorWindow->MemsweepButton), Plain("GraphFrame", monitorWindow->GraphFrame),
          Plain("Graph", monitorWindow->Graph), Captioned("RamGroup", monitorWindow->RamGroup),
          Label("RamLabel", monitorWindow->RamLabel), Label("FreeRamLabel", monitorWindow->FreeRamLabel), Captioned("PageFileGroup", monitorWindow->PageFileGroup),
          Label("PageFileLabel", monitorWindow->PageFileLabel), Label("FreePageFileLabel", monitorWindow->FreePageFileLabel),
          Captioned("SlowButton", monitorWindow->SlowButton), Captioned("NormalButton", monitorWindow->NormalButton),
          Captioned("FastButton", monitorWindow->FastButton)}},
        {"shutdown planner", plannerWindow, 513, 181,
         {Plain("OptionsFrame", plannerWindow->OptionsFrame), Plain("ProgramsFrame", plannerWindow->ProgramsFrame), Label("OptionsLabel", plannerWindow->OptionsLabel),
          Label("MinLabel", plannerWindow->MinLabel), Label("ProgramsLabel", plannerWindow->ProgramsLabel), Plain("ProgramList", plannerWindow->ProgramList),
          Captioned("AddProgramButton", plannerWindow->AddProgramButton, TextKind::Centered),
          Plain("MinutesEdit", plannerWindow->MinutesEdit, Sizing::SpinPair),
          Captioned("OnTimeButton", plannerWindow->OnTimeButton), Captioned("OnTimerButton", plannerWindow->OnTimerButton),
          Captioned("RunProgramsBox", plannerWindow->RunProgramsBox), Captioned("SignalButton", plannerWindow->SignalButton),
          Captioned("OpenSoundButton", plannerWindow->OpenSoundButton, TextKind::Centered),
          Captioned("TimeEdit", plannerWindow->TimeEdit, TextKind::Picker),
          Captioned("CloseButton", plannerWindow->CloseButton, TextKind::Centered),
          Captioned("ApplyButton", plannerWindow->ApplyButton, TextKind::Centered)}},
    };
}

RECT PlaceOf(const ui::Control& c) { return e2e::PlaceIn(GetParent(c.Handle()), c.Handle()); }

int FontHeight(HWND window) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    if (!font) return 0;
    LOGFONTW f{};
    GetObjectW(font, sizeof f, &f);
    return f.lfHeight;
}

bool IsFrame(const ui::Control& c) {
    char name[32] = {};
    GetClassNameA(c.Handle(), name, sizeof name);
    return lstrcmpA(name, "TBevel") == 0 || (GetWindowLongW(c.Handle(), GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Pixels the right end keeps free of text: a group box's frame line.
int RightRoom(const ui::Control& c, int dpi) {
    char name[32] = {};
    GetClassNameA(c.Handle(), name, sizeof name);
    if (lstrcmpA(name, "Button") == 0) {
        const LONG type = GetWindowLongW(c.Handle(), GWL_STYLE) & BS_TYPEMASK;
        if (type == BS_GROUPBOX || type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) return ScaledLength(2, dpi);
    }
    return 0;
}

// The dpi of each common display scale: 100, 125, 150, 175, 200, 225, 250 and 300 %.
constexpr int kScales[] = {96, 120, 144, 168, 192, 216, 240, 288};

struct Scale {
    int dpi;
    const wchar_t* timeFormat;  // null: the user's own
};

std::string Describe(const ::testing::TestParamInfo<Scale>& info) {
    std::string name = std::to_string(info.param.dpi) + "dpi";
    if (info.param.timeFormat) name += wcschr(info.param.timeFormat, L't') ? "_12hour" : "_24hour";
    return name;
}

std::vector<Scale> Scales() {
    std::vector<Scale> scales;
    for (int dpi : kScales) {
        if (MayChangeUserSettings()) {
            scales.push_back({dpi, L"h:mm:ss tt"});
            scales.push_back({dpi, L"HH:mm:ss"});
        } else {
            scales.push_back({dpi, nullptr});
        }
    }
    return scales;
}

class Layout : public ::testing::TestWithParam<Scale> {
protected:
    void SetUp() override {
        if (GetParam().timeFormat) {
            oldFormat_ = TimeFormat();
            SetTimeFormat(GetParam().timeFormat);
        }
        ui::Application::Get().Initialize("Tockmere");
        MakeWindowSet();
        createdDpi_ = clockWindow->Dpi();
        // Wine's own controls keep drawing their glyphs (radio dots, check boxes, arrows)
        // at the dpi the session started with; Windows redraws them for the new monitor.
        // Taken below that dpi, a check box would show a glyph larger than any the scale
        // has: those scales are judged in the sessions that start at them.
        if (GetParam().dpi < createdDpi_) GTEST_SKIP() << "judged in a session started at " << GetParam().dpi << " dpi";
        for (const FormCase& f : Forms()) MoveToDpi(*f.form, GetParam().dpi);
    }
    void TearDown() override {
        ui::Application::Get().Reset();
        if (!oldFormat_.empty()) SetTimeFormat(oldFormat_);
    }
    int Dpi() const { return GetParam().dpi; }
    int S(int length) const { return ScaledLength(length, Dpi()); }

    void CheckControl(const FormCase& f, const ControlCase& c);
    void CheckWidened(const FormCase& f, const ControlCase& c, const RECT& at);

    std::wstring oldFormat_;
    int createdDpi_ = 0;
};

void Layout::CheckControl(const FormCase& f, const ControlCase& c) {
    SCOPED_TRACE(std::string(f.name) + " " + c.name + " at " + std::to_string(Dpi()) + " dpi");
    const ui::Bounds design = c.control->Place();
    const RECT at = PlaceOf(*c.control);
    // A scaled place may round the other way from the platform's own sums: within a
    // pixel, and at 96 dpi exactly the design's.
    const int slack = Dpi() == 96 ? 0 : 1;
    EXPECT_NEAR(at.left, S(design.left), slack);
    EXPECT_NEAR(at.top, S(design.top), slack);
    const int width = at.right - at.left, height = at.bottom - at.top;
    switch (c.sizing) {
    case Sizing::Designed:
        EXPECT_NEAR(width, S(design.width), slack);
        EXPECT_NEAR(height, S(design.height), slack);
        break;
    case Sizing::PlatformHeight:
        EXPECT_NEAR(width, S(design.width), slack);
        break;
    case Sizing::SpinPair: {
        const RECT arrows = e2e::PlaceIn(GetParent(c.control->Handle()), plannerWindow->MinutesEdit.UpDownHandle());
        EXPECT_NEAR(arrows.right, S(design.left) + S(design.width), slack);
        EXPECT_NEAR(height, S(design.height), slack);
        break;
    }
    case Sizing::Caption:
        EXPECT_GE(width, S(design.width) - slack);
        EXPECT_NEAR(height, S(design.height), slack);
        if (width > S(design.width) + slack) CheckWidened(f, c, at);
        break;
    case Sizing::ToText:
        break;  // its size is its text's; whether all of it shows is judged below
    }
    const int font = FontHeight(c.control->Handle());
    if (font != 0) {
        EXPECT_EQ(font, ScaledLength(kDesignFontHeight, Dpi()));
    }
    if (c.text) {
        const layout_test::Verdict v =
            layout_test::ShowsWholeText(c.control->Handle(), c.kind, 0, RightRoom(*c.control, Dpi()));
        EXPECT_TRUE(v.whole) << "text cut: " << v.why << " (\"" << e2e::TextOf(c.control->Handle()) << "\")";
    }
    // A label shows whole only within its parent, a group box's frame included.
    if (c.sizing == Sizing::ToText && GetParent(c.control->Handle()) != f.form->Handle()) {
        RECT box;
        GetClientRect(GetParent(c.control->Handle()), &box);
        EXPECT_LE(at.right, box.right - S(2)) << "beyond its group box's frame";
    }
}

void Layout::CheckWidened(const FormCase& f, const ControlCase& c, const RECT& at) {
    const int width = at.right - at.left;
    // Just enough: within a few pixels of the narrowest width that still shows the whole
    // text. The platform sizes by the text's measured width, and may draw a long text a
    // little narrower than it measures it (Wine does, by up to some 4 %).
    const int narrowest =
        layout_test::NarrowestWhole(c.control->Handle(), c.kind, width, RightRoom(*c.control, Dpi()));
    EXPECT_LE(width - narrowest, S(10) + narrowest / 25) << "widened to " << width << ", the text needs " << narrowest;
    // The room it took is its parent's, left free by its neighbours and inside its frame.
    const HWND parent = GetParent(c.control->Handle());
    RECT client;
    GetClientRect(parent, &client);
    EXPECT_LE(at.right, client.right);
    const RECT designed{at.left, at.top, at.left + S(c.control->Place().width), at.bottom};
    const RECT taken{designed.right, at.top, at.right, at.bottom};
    for (const ControlCase& other : f.controls) {
        if (other.control == c.control || GetParent(other.control->Handle()) != parent ||
            !(GetWindowLongW(other.control->Handle(), GWL_STYLE) & WS_VISIBLE))
            continue;
        const RECT o = PlaceOf(*other.control);
        RECT overlap;
        if (!IntersectRect(&overlap, &o, &taken)) continue;
        // Stacked rows the design lets share a line of pixels share it further on.
        const bool touchedByDesign = IntersectRect(&overlap, &o, &designed) && !IsFrame(*other.control);
        if (touchedByDesign) continue;
        const bool encloses = o.left <= at.left && o.top <= at.top && o.right >= at.right && o.bottom >= at.bottom;
        if (encloses && IsFrame(*other.control)) {
            EXPECT_LE(at.right, o.right - S(2)) << "across the line of " << other.name;
        } else {
            ADD_FAILURE() << "widened over " << other.name;
        }
    }
}

TEST_P(Layout, EveryWindowScaledFromItsDesignWithNoTextCut) {
    for (const FormCase& f : Forms()) {
        SCOPED_TRACE(f.name);
        f.form->Show(false);
        e2e::Pump(50);
        RECT client;
        GetClientRect(f.form->Handle(), &client);
        EXPECT_EQ(client.right, S(f.clientWidth));
        EXPECT_EQ(client.bottom, S(f.clientHeight));
        for (const ControlCase& c : f.controls) CheckControl(f, c);
        f.form->Hide();
    }
}

// The time picker is as wide as the user's whole time format, whatever it is.
TEST_P(Layout, ThePickerShowsEveryTimeWhole) {
    plannerWindow->Show(false);
    for (int hour : {0, 9, 10, 12, 21, 23}) {
        plannerWindow->TimeEdit.SetTime({hour, 58, 58});
        const layout_test::Verdict v = layout_test::ShowsWholeText(plannerWindow->TimeEdit.Handle(), TextKind::Picker);
        EXPECT_TRUE(v.whole) << e2e::TextOf(plannerWindow->TimeEdit.Handle()) << ": " << v.why;
    }
}

using test_support::BitmapPixels;

// Side neighbours of one colour in a picture: a checker one pixel fine has none, and a
// checker shrunk or enlarged by whole pixels has them where dots were doubled.
int TouchingPairs(const std::vector<COLORREF>& pixels, SIZE size, COLORREF colour) {
    int pairs = 0;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            if (pixels[y * size.cx + x] != colour) continue;
            pairs += x + 1 < size.cx && pixels[y * size.cx + x + 1] == colour;
            pairs += y + 1 < size.cy && pixels[(y + 1) * size.cx + x] == colour;
        }
    }
    return pixels.empty() ? -1 : pairs;
}

// The digits of the scale's own set, as the clock loads them: only the three colours of
// the digit rules, no blend between them, and the idle segments' checker one pixel fine.
// The disc of the scale's set holds only its ground, rim and fill; every picture has the
// scaled size of its design.
TEST_P(Layout, TheClockDigitsAreCrispAtTheScale) {
    EXPECT_FALSE(ui::PicturesFor(Dpi()).stretched) << "no set drawn for " << Dpi() << " dpi";
    for (int digit = 0; digit <= 9; ++digit) {
        clockWindow->HourTens.LoadFromResource(DigitResource(digit));
        SIZE size{};
        const std::vector<COLORREF> pixels = BitmapPixels(clockWindow->HourTens.Picture(), size);
        EXPECT_EQ(size.cx, S(13));
        EXPECT_EQ(size.cy, S(23));
        int lit = 0;
        for (COLORREF c : pixels) {
            ASSERT_TRUE(c == RGB(0, 0, 0) || c == RGB(255, 0, 0) || c == RGB(128, 0, 0))
                << "digit " << digit << " has a blended pixel " << std::hex << c;
            lit += c == RGB(255, 0, 0);
        }
        EXPECT_GT(lit, S(13) * S(23) / 12) << digit;  // at least the two segments of a 1
        EXPECT_EQ(TouchingPairs(pixels, size, RGB(128, 0, 0)), 0) << "digit " << digit << "'s dots";
    }
    SIZE disc{};
    const std::vector<COLORREF> discPixels = BitmapPixels(clockWindow->MemoryDisc.Glyph(), disc);
    EXPECT_EQ(disc.cx, S(15));
    EXPECT_EQ(disc.cy, S(15));
    const std::set<COLORREF> discColours(discPixels.begin(), discPixels.end());
    const std::set<std::set<COLORREF>> discs = {
        {RGB(255, 255, 255), RGB(0, 255, 0), RGB(0, 128, 0)},
        {RGB(255, 255, 255), RGB(255, 255, 0), RGB(128, 128, 0)},
        {RGB(255, 255, 255), RGB(255, 0, 0), RGB(128, 0, 0)}};
    EXPECT_TRUE(discs.count(discColours)) << "the disc holds " << discColours.size() << " colours";
    SIZE banner{};
    BitmapPixels(paletteWindow->Banner.Picture(), banner);
    EXPECT_EQ(banner.cx, S(200));
    EXPECT_EQ(banner.cy, S(40));
    const struct {
        ui::TransparentButton* button;
        SIZE glyph;  // at 96 dpi
    } glyphs[] = {{&paletteWindow->PlannerButton, {30, 33}}, {&paletteWindow->MonitorButton, {34, 28}},
                  {&paletteWindow->CleanerButton, {34, 32}},            {&paletteWindow->AutorunButton, {32, 32}},
                  {&paletteWindow->CloseButton, {26, 24}},            {&monitorWindow->MemsweepButton, {45, 37}}};
    for (const auto& g : glyphs) {
        SIZE size{};
        BitmapPixels(g.button->Glyph(), size);
        EXPECT_EQ(size.cx, S(g.glyph.cx));
        EXPECT_EQ(size.cy, S(g.glyph.cy));
    }
}

// The clock comes in while the pointer is in the scaled corner and waits beyond the
// edge by its scaled place.
TEST_P(Layout, TheClockRevealsInTheScaledCornerAndHidesBeyondTheScaledEdge) {
    struct Case {
        POINT p;
        bool in;
    } cases[] = {{{S(136) - 1, S(24) - 1}, true}, {{S(136), 0}, false}, {{0, S(24)}, false}, {{5, 5}, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(e2e::MovePointer(c.p.x, c.p.y));
        clockWindow->FollowPointer();
        EXPECT_EQ(clockWindow->Visible(), c.in) << c.p.x << "," << c.p.y;
        EXPECT_EQ(clockWindow->Left(), c.in ? 0 : S(-136)) << c.p.x << "," << c.p.y;
        EXPECT_EQ(clockWindow->Width(), S(128));
        EXPECT_EQ(clockWindow->Height(), S(28));
    }
    ASSERT_TRUE(e2e::MovePointer(600, 500));
    clockWindow->FollowPointer();
}

INSTANTIATE_TEST_SUITE_P(Scales, Layout, ::testing::ValuesIn(Scales()), Describe);

// What every control holds: its place in its parent and its font; and each window's size.
struct Snapshot {
    std::map<HWND, RECT> places;
    std::map<HWND, int> fonts;
    std::map<HWND, SIZE> forms;
};

Snapshot Take() {
    Snapshot s;
    for (const FormCase& f : Forms()) {
        RECT w;
        GetWindowRect(f.form->Handle(), &w);
        s.forms[f.form->Handle()] = {w.right - w.left, w.bottom - w.top};
        for (HWND child : e2e::Children(f.form->Handle())) {
            s.places[child] = e2e::PlaceIn(GetParent(child), child);
            s.fonts[child] = FontHeight(child);
        }
    }
    return s;
}

// The windows and controls of `b` that are not as in `a`, named.
std::vector<std::string> Differences(const Snapshot& a, const Snapshot& b) {
    std::vector<std::string> found;
    for (const auto& [window, size] : a.forms) {
        const SIZE other = b.forms.at(window);
        if (other.cx != size.cx || other.cy != size.cy) found.push_back("size of " + e2e::ClassOf(window));
    }
    for (const auto& [window, place] : a.places) {
        const std::string name = e2e::ClassOf(window) + " \"" + e2e::TextOf(window) + "\"";
        if (!EqualRect(&place, &b.places.at(window))) found.push_back("place of " + name);
        if (a.fonts.at(window) != b.fonts.at(window)) found.push_back("font of " + name);
    }
    return found;
}

class DpiChange : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        MakeWindowSet();
        for (const FormCase& f : Forms()) f.form->Show(false);
        e2e::Pump(50);
    }
    void TearDown() override { ui::Application::Get().Reset(); }
};

// A window taken to a monitor of another scale and back is laid out exactly as before.
TEST_F(DpiChange, ThereAndBackLeavesEveryPixelWhereItWas) {
    const int home = clockWindow->Dpi();
    const Snapshot before = Take();
    for (int away : {120, 144, 168, 192, 96}) {
        if (away == home) continue;
        for (const FormCase& f : Forms()) MoveToDpi(*f.form, away);
        EXPECT_FALSE(Differences(before, Take()).empty()) << "nothing moved at " << away << " dpi";
        for (const FormCase& f : Forms()) MoveToDpi(*f.form, home);
        const std::vector<std::string> moved = Differences(before, Take());
        EXPECT_TRUE(moved.empty()) << moved.size() << " changed after " << away << " dpi, first " << moved.front();
    }
}

// The window takes the rectangle the system suggests, and its client area is the design's.
TEST_F(DpiChange, TheWindowTakesTheSuggestedPlace) {
    PlannerWindow& planner = *plannerWindow;
    const int target = planner.Dpi() == 144 ? 192 : 144;
    SIZE size{};
    SendMessageW(planner.Handle(), kGetDpiScaledSize, target, reinterpret_cast<LPARAM>(&size));
    RECT suggested{40, 30, 40 + size.cx, 30 + size.cy};
    SendMessageW(planner.Handle(), WM_DPICHANGED, MAKEWPARAM(target, target), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(planner.Left(), 40);
    EXPECT_EQ(planner.Top(), 30);
    RECT client;
    GetClientRect(planner.Handle(), &client);
    EXPECT_EQ(client.right, ScaledLength(513, target));
    EXPECT_EQ(client.bottom, ScaledLength(181, target));
    EXPECT_EQ(FontHeight(planner.ApplyButton.Handle()), ScaledLength(kDesignFontHeight, target));
}

struct TooltipSearch {
    HWND form;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTooltip(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<TooltipSearch*>(lp);
    if (e2e::ClassOf(w) == "tooltips_class32" && GetWindow(w, GW_OWNER) == s->form) s->found.push_back(w);
    return TRUE;
}

std::vector<HWND> TooltipsOf(HWND form) {
    TooltipSearch search{form, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectTooltip, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Tooltips keep their line width at the scale, and on a monitor of another scale than
// the system's take the system's tooltip font for that scale.
TEST_F(DpiChange, TooltipsFollowTheScale) {
    using ForDpi = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
    const auto forDpi = reinterpret_cast<ForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
    const std::vector<HWND> tips = TooltipsOf(plannerWindow->Handle());
    ASSERT_EQ(tips.size(), 1u);  // the check box's
    EXPECT_EQ(SendMessageW(tips[0], TTM_GETMAXTIPWIDTH, 0, 0), ScaledLength(400, plannerWindow->Dpi()));
    const int away = plannerWindow->Dpi() == 144 ? 192 : 144;
    MoveToDpi(*plannerWindow, away);
    EXPECT_EQ(SendMessageW(tips[0], TTM_GETMAXTIPWIDTH, 0, 0), ScaledLength(400, away));
    if (!forDpi) GTEST_SKIP() << "no per-monitor system fonts before Windows 10";
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, away));
    EXPECT_EQ(FontHeight(tips[0]), metrics.lfStatusFont.lfHeight);
}

// Made on a monitor, a window takes its dpi: the prefix's under Wine.
TEST(Creation, EveryFormTakesTheDpiOfItsMonitor) {
    ui::Application::Get().Initialize("Tockmere");
    MakeWindowSet();
    int expected = 0;
    if (const char* given = std::getenv("TOCKMERE_EXPECT_DPI")) {
        expected = std::atoi(given);
    } else {
        os::ScreenDC screen;
        expected = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    }
    for (const FormCase& f : Forms()) {
        EXPECT_EQ(f.form->Dpi(), expected) << f.name;
        RECT client;
        GetClientRect(f.form->Handle(), &client);
        EXPECT_EQ(client.right, ScaledLength(f.clientWidth, expected)) << f.name;
        EXPECT_EQ(client.bottom, ScaledLength(f.clientHeight, expected)) << f.name;
        LOGFONTW font{};
        GetObjectW(f.form->Font(), sizeof font, &font);
        EXPECT_EQ(font.lfHeight, ScaledLength(kDesignFontHeight, expected)) << f.name;
    }
    EXPECT_EQ(clockWindow->Left(), ScaledLength(-136, expected));
    ui::Application::Get().Reset();
}

}  // namespace
