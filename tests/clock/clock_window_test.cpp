// The clock window built in-process, as the program builds it.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include "system/ProgramDir.h"
#include "system/Registry.h"
#include "clock/ClockWindow.h"
#include "app/Palette.h"
#include "tests/e2e/Driver.h"
#include "ui/Application.h"
#include "tests/support/Windows.h"

namespace {

using e2e::TrayIconExists;

// The text for a missing key differs from any value the tests expect, so a failure message tells a
// missing key from a wrong value.
std::string RunOnceValue() {
    Registry r;
    return r.OpenKey(kRunOnceKey, false) ? r.ReadString(kAutostartValue) : "(no key)";
}

void SetRunOnceValue(const std::string& text) {
    Registry r;
    // A failure here leaves only this helper. The calling test is marked as failed but runs on.
    ASSERT_TRUE(r.OpenKey(kRunOnceKey, true));
    r.WriteString(kAutostartValue, text);
}

class ClockWindowTest : public ::testing::Test {
protected:
    // CreateForm fills the two global pointers, so both forms must exist before they are linked.
    // The application object is shared by all tests, which is why TearDown resets it after each
    // one.
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        ui::Application::Get().CreateForm(clockWindow);
        ui::Application::Get().CreateForm(paletteWindow);
        clockWindow->OpensPalette(*paletteWindow);
    }
    void TearDown() override { ui::Application::Get().Reset(); }
};

TEST_F(ClockWindowTest, StartsOutOfSightHiddenAndTopmost) {
    EXPECT_EQ(clockWindow->Caption(), "Tockmere");
    EXPECT_FALSE(clockWindow->Visible());
    // The window is 128 wide, so its right edge lies at -136 + 128 = -8, eight pixels off the left
    // side of the primary screen.
    EXPECT_EQ(clockWindow->Left(), -136);
    EXPECT_EQ(clockWindow->Top(), 0);
    RECT client;
    GetClientRect(clockWindow->Handle(), &client);
    EXPECT_EQ(client.right, 128);
    EXPECT_EQ(client.bottom, 28);
    EXPECT_EQ(clockWindow->Width(), 128);  // no frame, no title bar
    EXPECT_EQ(clockWindow->Height(), 28);
    const LONG ex = GetWindowLongA(clockWindow->Handle(), GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    // The pictures are already there although the window has not been shown yet.
    for (ui::Image* slot : {&clockWindow->HourTens, &clockWindow->HourUnits, &clockWindow->MinuteTens, &clockWindow->MinuteUnits, &clockWindow->SecondTens, &clockWindow->SecondUnits})
        EXPECT_NE(slot->Picture(), nullptr);
    EXPECT_NE(clockWindow->MemoryDisc.Glyph(), nullptr);
    EXPECT_EQ(clockWindow->MemoryDisc.Hint(),
              "Options:\r\n- DuzIvirarodu\r\n- VozaZuzoRavir\r\n- ZuzaRiz Evuduraz Odudov\r\n- VeroZuveReruzera");
}

TEST_F(ClockWindowTest, HasNoTaskbarButton) {
    // A top-level window gets a button when it is unowned or has WS_EX_APPWINDOW; the
    // owner, the application window, is never shown and is a tool window.
    HWND app = ui::Application::Get().Handle();
    EXPECT_EQ(GetWindow(clockWindow->Handle(), GW_OWNER), app);
    EXPECT_FALSE(GetWindowLongA(clockWindow->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    const LONG appEx = GetWindowLongA(app, GWL_EXSTYLE);
    EXPECT_TRUE(appEx & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(appEx & WS_EX_APPWINDOW);
    EXPECT_FALSE(IsWindowVisible(app));
}

TEST_F(ClockWindowTest, WritesAutostartAtCreationAndAtEveryIndicatorClick) {
    const std::string expected = "\"" + ProgramFile() + "\"";
    EXPECT_EQ(RunOnceValue(), expected);
    // A planted value proves that the click wrote the entry again; otherwise the one written at
    // creation would satisfy the check.
    SetRunOnceValue("something else");
    clockWindow->OpenPalette();
    EXPECT_EQ(RunOnceValue(), expected);
    EXPECT_TRUE(paletteWindow->Visible());
    SetRunOnceValue("again");
    clockWindow->OpenPalette();  // palette already open: written again, palette stays
    EXPECT_EQ(RunOnceValue(), expected);
    EXPECT_TRUE(paletteWindow->Visible());
}

TEST_F(ClockWindowTest, RefreshDrawsOnlyWhileVisible) {
    clockWindow->ShownSecond = 99;  // no second equals it, so a drawing would change it
    clockWindow->OnRefreshTimer();
    EXPECT_EQ(clockWindow->ShownSecond, 99);
    clockWindow->Show(false);
    clockWindow->OnRefreshTimer();
    // Only the range is checked, since the test cannot know which second the clock read.
    EXPECT_GE(clockWindow->ShownSecond, 0);
    EXPECT_LE(clockWindow->ShownSecond, 59);
}

TEST_F(ClockWindowTest, TrayIconIsAddedAndComesBackAfterAShellRestart) {
    HWND clock = clockWindow->Handle();
    EXPECT_TRUE(TrayIconExists(clock));
    NOTIFYICONDATAA d{};
    // The oldest and smallest size is enough, because deleting needs only the window and the
    // icon's id, which is 0 here.
    d.cbSize = NOTIFYICONDATAA_V1_SIZE;
    d.hWnd = clock;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &d));  // as if the shell had lost it
    ASSERT_FALSE(TrayIconExists(clock));
    // The shell broadcasts this registered message when it creates its taskbar. Registering the
    // same text gives the same number in every program, so sending it directly stands in for a
    // restart of the shell.
    SendMessageA(clock, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_TRUE(TrayIconExists(clock));
}

TEST_F(ClockWindowTest, TheTrayTipIsTheCaptionInUtf16CutToWholeCharacters) {
    // Lengths are counted in UTF-16 units, and the emoji takes two. After 62 letters it would need
    // 64 units and is dropped; after 61 it ends exactly at 63 and stays.
    struct Case {
        std::string caption;
        std::wstring tip;
    } cases[] = {
        {"Часы 時計 😀", L"Часы 時計 \xD83D\xDE00"},
        // The tip holds 63 units: a pair that would be cut in two is left out whole.
        {std::string(62, 'x') + "😀", std::wstring(62, L'x')},
        {std::string(61, 'x') + "😀", std::wstring(61, L'x') + L"\xD83D\xDE00"},
        {std::string(70, 'y'), std::wstring(63, L'y')},
    };
    for (const Case& c : cases) {
        // The caption has to be set before the icon is added again, so that the new icon is made
        // with it.
        clockWindow->RemoveTrayIcon();
        clockWindow->SetCaption(c.caption);
        clockWindow->AddTrayIcon();
        EXPECT_EQ(std::wstring(clockWindow->Tray.Data().szTip), c.tip) << c.caption;
        EXPECT_TRUE(TrayIconExists(clockWindow->Handle())) << c.caption;
    }
    EXPECT_EQ(clockWindow->Tray.Data().cbSize, sizeof(NOTIFYICONDATAW));
}

TEST_F(ClockWindowTest, ClosingAToolOnlyHidesIt) {
    paletteWindow->Show();
    SendMessageA(paletteWindow->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(paletteWindow->Visible());
    // The window itself must survive, so that the tool can be shown again.
    EXPECT_TRUE(IsWindow(paletteWindow->Handle()));
    EXPECT_FALSE(ui::Application::Get().Terminated());
}

// Every way the program can end removes the icon itself while the clock window still exists.
struct Ending {
    const char* name;
    UINT message;
    WPARAM wp;
    LPARAM lp;
};
// GoogleTest finds this by its name and argument type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class ProgramEnd : public ClockWindowTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(ProgramEnd, RemovesTheTrayIconBeforeTheWindowGoes) {
    HWND clock = clockWindow->Handle();
    ASSERT_TRUE(TrayIconExists(clock));
    bool windowStillThere = false, iconGone = false;
    // The window's own handler is kept and called first, so the flags record what it has done
    // while the window still exists. The replacement refers to locals of this test, so it must run
    // before the test body returns.
    auto hideTray = clockWindow->OnDestroy;
    clockWindow->OnDestroy = [&] {
        hideTray();
        windowStillThere = IsWindow(clock);
        iconGone = !TrayIconExists(clock);
    };
    // Windows asks every window with this message before it ends a session. The window has to
    // agree, and the query carries the same lParam as the end message that follows.
    if (GetParam().message == WM_ENDSESSION) {
        EXPECT_TRUE(SendMessageA(clock, WM_QUERYENDSESSION, 0, GetParam().lp));
    }
    // SendMessage returns only once the window has handled the message, so both flags are final in
    // the checks below.
    SendMessageA(clock, GetParam().message, GetParam().wp, GetParam().lp);
    EXPECT_TRUE(windowStillThere);
    EXPECT_TRUE(iconGone);
    EXPECT_TRUE(ui::Application::Get().Terminated());
    EXPECT_FALSE(IsWindow(clock));
    EXPECT_EQ(ui::Application::Get().Run(), 0);  // the loop ends at once
}

// The last argument names each case after its ending, giving test names that finish in "/LogOff",
// for instance. GoogleTest allows no spaces in such names, hence "CloseRequest" in one word. For
// the session endings, wParam TRUE says that the session really ends, and lParam tells a log-off
// from a shutdown.
INSTANTIATE_TEST_SUITE_P(Endings, ProgramEnd,
                         ::testing::Values(Ending{"CloseRequest", WM_CLOSE, 0, 0},
                                           Ending{"LogOff", WM_ENDSESSION, TRUE, static_cast<LPARAM>(ENDSESSION_LOGOFF)},
                                           Ending{"Shutdown", WM_ENDSESSION, TRUE, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
