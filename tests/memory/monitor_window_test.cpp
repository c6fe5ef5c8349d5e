// The memory monitor built in-process, as the program builds it.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "memory/LoadGraph.h"
#include "memory/MonitorWindow.h"
#include "system/Handle.h"
#include "tests/memory/LabelNumber.h"
#include "system/MemoryStatus.h"
#include "tests/e2e/AccessibleNames.h"
#include "tests/e2e/Driver.h"
#include "tests/e2e/InProcess.h"
#include "tests/ui/WideText.h"
#include "ui/Application.h"
#include "ui/Contrast.h"
#include "tests/support/Pixels.h"
#include "tests/support/Windows.h"

namespace {

using e2e::Pump;
using e2e::PlaceIn;

class MonitorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        ui::Application::Get().CreateForm(monitorWindow);
    }
    void TearDown() override { ui::Application::Get().Reset(); }
};

TEST_F(MonitorWindowTest, EveryControlAtItsPlaceWithItsSettings) {
    HWND form = monitorWindow->Handle();
    struct Place {
        const char* name;
        HWND window;
        HWND parent;
        RECT rect;  // left, top, right, bottom
    } places[] = {
        {"TransparentButton1", monitorWindow->MemsweepButton.Handle(), form, {262, 134, 318, 182}},
        {"Bevel1", monitorWindow->GraphFrame.Handle(), form, {2, 2, 257, 107}},
        {"PaintBox1", monitorWindow->Graph.Handle(), form, {4, 4, 254, 104}},
        {"GroupBox1", monitorWindow->RamGroup.Handle(), form, {3, 110, 145, 183}},
        {"Group1", monitorWindow->PageFileGroup.Handle(), form, {146, 110, 259, 183}},
        {"RadioButton1", monitorWindow->SlowButton.Handle(), form, {262, 18, 305, 35}},
        {"RadioButton2", monitorWindow->NormalButton.Handle(), form, {262, 36, 315, 53}},
        {"RadioButton3", monitorWindow->FastButton.Handle(), form, {262, 54, 303, 71}},
    };
    for (const Place& p : places) {
        const RECT r = PlaceIn(p.parent, p.window);
        EXPECT_EQ(r.left, p.rect.left) << p.name;
        EXPECT_EQ(r.top, p.rect.top) << p.name;
        EXPECT_EQ(r.right, p.rect.right) << p.name;
        EXPECT_EQ(r.bottom, p.rect.bottom) << p.name;
    }
    struct LabelPlace {
        ui::Label* label;
        HWND box;
        int left, top;
    } labels[] = {{&monitorWindow->RamLabel, monitorWindow->RamGroup.Handle(), 16, 24},
                  {&monitorWindow->FreeRamLabel, monitorWindow->RamGroup.Handle(), 16, 48},
                  {&monitorWindow->PageFileLabel, monitorWindow->PageFileGroup.Handle(), 14, 26},
                  {&monitorWindow->FreePageFileLabel, monitorWindow->PageFileGroup.Handle(), 14, 48}};
    for (const LabelPlace& l : labels) {
        EXPECT_EQ(GetParent(l.label->Handle()), l.box);
        const RECT r = PlaceIn(l.box, l.label->Handle());
        EXPECT_EQ(r.left, l.left);
        EXPECT_EQ(r.top, l.top);
        EXPECT_GT(r.right - r.left, 40);  // sized to its text
    }
    EXPECT_EQ(monitorWindow->RamGroup.Caption(), "Ram info");
    EXPECT_EQ(monitorWindow->PageFileGroup.Caption(), "Swap file info");

    struct Speed {
        ui::RadioButton* radio;
        const char* caption;
        bool checked;
        COLORREF hue;  // the colour family; the shade is the one that reads on the ground
    } speeds[] = {{&monitorWindow->SlowButton, "Slow", false, RGB(255, 0, 0)},
                  {&monitorWindow->NormalButton, "Normal", true, RGB(255, 255, 0)},
                  {&monitorWindow->FastButton, "Fast", false, RGB(0, 255, 0)}};
    for (const Speed& s : speeds) {
        EXPECT_EQ(s.radio->Caption(), s.caption);
        EXPECT_EQ(s.radio->Checked(), s.checked) << s.caption;
        ASSERT_TRUE(s.radio->TextColor().has_value()) << s.caption;
        EXPECT_EQ(*s.radio->TextColor(), ui::ReadableShade(s.hue, GetSysColor(COLOR_BTNFACE))) << s.caption;
        LOGFONTA font{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(s.radio->Handle(), WM_GETFONT, 0, 0)), sizeof font, &font);
        EXPECT_STREQ(font.lfFaceName, "MS Sans Serif") << s.caption;
        EXPECT_EQ(font.lfHeight, -11) << s.caption;
    }

    // Tab order: the two group boxes, then the three speed buttons, then the chip button.
    const std::vector<HWND> children = e2e::Children(form);
    std::vector<HWND> order;
    for (HWND w : children)
        if (w == monitorWindow->RamGroup.Handle() || w == monitorWindow->PageFileGroup.Handle() || w == monitorWindow->SlowButton.Handle() ||
            w == monitorWindow->NormalButton.Handle() || w == monitorWindow->FastButton.Handle() ||
            w == monitorWindow->MemsweepButton.Handle())
            order.push_back(w);
    EXPECT_EQ(order, (std::vector<HWND>{monitorWindow->RamGroup.Handle(), monitorWindow->PageFileGroup.Handle(), monitorWindow->SlowButton.Handle(),
                                        monitorWindow->NormalButton.Handle(), monitorWindow->FastButton.Handle(),
                                        monitorWindow->MemsweepButton.Handle()}));
    EXPECT_TRUE(GetWindowLongA(monitorWindow->MemsweepButton.Handle(), GWL_STYLE) & WS_TABSTOP);
    for (HWND w : {monitorWindow->GraphFrame.Handle(), monitorWindow->Graph.Handle(), monitorWindow->RamLabel.Handle()})
        EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_TABSTOP);

    EXPECT_EQ(monitorWindow->MemsweepButton.Hint(), "***Optimize NOW***");
    BITMAP glyph{};
    GetObjectA(monitorWindow->MemsweepButton.Glyph(), sizeof glyph, &glyph);
    EXPECT_EQ(glyph.bmWidth, 45);
    EXPECT_EQ(glyph.bmHeight, 37);

    EXPECT_EQ(monitorWindow->FiguresTimer.Interval(), 500u);
    EXPECT_TRUE(monitorWindow->FiguresTimer.Enabled());
    EXPECT_EQ(monitorWindow->GraphTimer.Interval(), 500u);  // from "Normal"
    EXPECT_TRUE(monitorWindow->GraphTimer.Enabled());
    EXPECT_FALSE(monitorWindow->Visible());
}

TEST_F(MonitorWindowTest, LabelsHoldTheFiguresOfTheMemoryQueryFromCreationOn) {
    const MemoryStatus now = TakeMemoryStatus();
    const RamTexts expected = RamLabelTexts(now, ".");
    char separator[8] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
    EXPECT_EQ(monitorWindow->RamLabel.Text(), expected.ram);
    EXPECT_EQ(monitorWindow->PageFileLabel.Text(), expected.pageFile);
    // Free memory moves between two reads: allow 64 MB.
    EXPECT_EQ(monitorWindow->FreeRamLabel.Text().rfind("Free : ", 0), 0u);
    EXPECT_NEAR(NumberIn(monitorWindow->FreeRamLabel.Text(), separator[0]), NumberIn(expected.freeRam, '.'), 64);
    EXPECT_NE(monitorWindow->FreeRamLabel.Text().find(separator[0]), std::string::npos);  // three decimals
    EXPECT_NEAR(NumberIn(monitorWindow->FreePageFileLabel.Text(), separator[0]), NumberIn(expected.freePageFile, '.'), 64);
    EXPECT_NEAR(monitorWindow->LastMemoryLoad, static_cast<int>(now.memoryLoad), 2);
}

TEST_F(MonitorWindowTest, ShownAfterHiddenTicksItsLabelsHoldTheFiguresOfThatMoment) {
    monitorWindow->FiguresTimer.SetEnabled(false);
    monitorWindow->GraphTimer.SetEnabled(false);
    char separator[8] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
    const double freeBefore = NumberIn(monitorWindow->FreeRamLabel.Text(), separator[0]);
    // Take 768 MB of physical memory while the monitor is hidden and ticking.
    constexpr SIZE_T kTaken = 768u << 20;
    char* block = static_cast<char*>(VirtualAlloc(nullptr, kTaken, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(block, nullptr);
    for (SIZE_T i = 0; i < kTaken; i += 4096) block[i] = 1;
    Sleep(1100);  // the system's memory query answers from a cache for up to a second
    monitorWindow->OnFiguresTimer();
    monitorWindow->OnGraphTimer();
    const int load = monitorWindow->LastMemoryLoad;

    monitorWindow->Show();
    const MemoryStatus now = TakeMemoryStatus();
    ASSERT_LT(NumberIn(RamLabelTexts(now, ".").freeRam, '.'), freeBefore - 256) << "the memory taken did not show";
    const double freeShown = NumberIn(monitorWindow->FreeRamLabel.Text(), separator[0]);
    EXPECT_NEAR(freeShown, NumberIn(RamLabelTexts(now, ".").freeRam, '.'), 96);
    EXPECT_LT(freeShown, freeBefore - 256);
    EXPECT_EQ(monitorWindow->History.Sample(250), 100 - load);  // the hidden tick's sample
    VirtualFree(block, 0, MEM_RELEASE);
}

TEST_F(MonitorWindowTest, TheGraphIntervalFollowsTheCheckedSpeedAndTheHistoryStays) {
    monitorWindow->Show();
    Pump(100);
    monitorWindow->GraphTimer.SetEnabled(false);  // no tick of its own while the history is compared
    for (int i = 0; i < 5; ++i) monitorWindow->OnGraphTimer();
    std::vector<int> history;
    for (int k = 1; k <= LoadHistory::kSlots; ++k) history.push_back(monitorWindow->History.Sample(k));
    ASSERT_NE(history.back(), 0);

    struct Step {
        ui::RadioButton* click;
        UINT interval;
    } steps[] = {{&monitorWindow->FastButton, 100}, {&monitorWindow->FastButton, 100}, {&monitorWindow->SlowButton, 1000},
                 {&monitorWindow->SlowButton, 1000}, {&monitorWindow->NormalButton, 500}, {&monitorWindow->FastButton, 100}};
    for (const Step& s : steps) {
        SendMessageA(s.click->Handle(), BM_CLICK, 0, 0);
        Pump(20);
        EXPECT_TRUE(s.click->Checked()) << s.click->Caption();
        EXPECT_EQ(monitorWindow->GraphTimer.Interval(), s.interval) << s.click->Caption();
        EXPECT_EQ(monitorWindow->FiguresTimer.Interval(), 500u);
        for (int k = 1; k <= LoadHistory::kSlots; ++k) ASSERT_EQ(monitorWindow->History.Sample(k), history[k - 1]) << k;
    }
    // A handler whose own button is not checked does nothing.
    monitorWindow->OnSlowClick();
    monitorWindow->OnNormalClick();
    EXPECT_EQ(monitorWindow->GraphTimer.Interval(), 100u);
}

TEST_F(MonitorWindowTest, TheGraphTimerTicksAtTheChosenSpeed) {
    int ticks = 0;
    auto tick = monitorWindow->GraphTimer.OnTimer;
    monitorWindow->GraphTimer.OnTimer = [&] {
        ++ticks;
        tick();
    };
    monitorWindow->Show();
    SendMessageA(monitorWindow->FastButton.Handle(), BM_CLICK, 0, 0);
    ticks = 0;
    Pump(1500);
    EXPECT_GE(ticks, 7) << "Fast";
    EXPECT_LE(ticks, 16) << "Fast";
    SendMessageA(monitorWindow->SlowButton.Handle(), BM_CLICK, 0, 0);
    ticks = 0;
    Pump(2500);
    EXPECT_GE(ticks, 1) << "Slow";
    EXPECT_LE(ticks, 3) << "Slow";
}

// The screen under the paint box, and the same tick drawn off-screen.
std::vector<COLORREF> ScreenOfPaintBox() {
    RECT r;
    GetWindowRect(monitorWindow->Graph.Handle(), &r);
    return e2e::ReadScreen(r.left, r.top, kGraphWidth, kGraphHeight).pixels;
}

std::vector<COLORREF> DrawnOffScreen(const LoadHistory& history) {
    const test_support::Surface surface(kGraphWidth, kGraphHeight);
    DrawLoadGraph(surface.Dc(), history);
    return surface.Pixels();
}

// Red, yellow or green: the channels that hold the colour, and those that do not.
bool OfFamily(COLORREF c, bool red, bool green) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    const int low = 24;  // what a channel left out may hold
    if (b > low) return false;
    if (red && green) return r > low && g > low && std::abs(r - g) <= low;
    if (red) return r > low && g <= low;
    return g > low && r <= low;
}

// The text of each speed label, as it reaches the screen, against the ground the
// window paints around it.
TEST_F(MonitorWindowTest, EachSpeedLabelsTextReadsAgainstTheWindowsGround) {
    struct Speed {
        const char* caption;
        const ui::RadioButton& radio;
        bool red, green;
    } speeds[] = {{"Slow", monitorWindow->SlowButton, true, false},
                  {"Normal", monitorWindow->NormalButton, true, true},
                  {"Fast", monitorWindow->FastButton, false, true}};
    monitorWindow->Show(false);  // not active: no focus frame around a caption
    UpdateWindow(monitorWindow->Handle());
    Pump(200);
    for (const Speed& s : speeds) {
        RECT r;
        GetWindowRect(s.radio.Handle(), &r);
        // Right of the round glyph: the caption alone.
        const int textLeft = r.left + monitorWindow->Scale(15);
        const e2e::Screen screen = e2e::ReadScreen(textLeft, r.top, r.right - textLeft, r.bottom - r.top);
        std::map<COLORREF, int> counts;
        for (COLORREF c : screen.pixels) ++counts[c];
        // The ground is what most pixels show; the text colour the most common of the rest.
        COLORREF ground = 0, text = 0;
        int groundCount = 0, textCount = 0;
        for (const auto& [c, n] : counts)
            if (n > groundCount) ground = c, groundCount = n;
        for (const auto& [c, n] : counts)
            if (c != ground && n > textCount) text = c, textCount = n;
        EXPECT_EQ(ground, GetSysColor(COLOR_BTNFACE)) << s.caption;
        ASSERT_GT(textCount, 20) << s.caption << ": no text drawn";
        EXPECT_GE(ui::ContrastRatio(text, ground), ui::kReadableContrast)
            << s.caption << ": text " << std::hex << text << " on " << ground;
        EXPECT_TRUE(OfFamily(text, s.red, s.green)) << s.caption << ": " << std::hex << text;
    }
}

TEST_F(MonitorWindowTest, AGraphTickDrawsTheHistoryOnScreenAndNothingDrawsBetweenTicks) {
    monitorWindow->FiguresTimer.SetEnabled(false);
    monitorWindow->GraphTimer.SetEnabled(false);
    // Ticks while hidden still fill the history.
    monitorWindow->OnGraphTimer();
    monitorWindow->OnGraphTimer();
    EXPECT_EQ(monitorWindow->History.Sample(250), 100 - monitorWindow->LastMemoryLoad);
    EXPECT_GT(monitorWindow->History.Sample(249), 0);  // a load below 100 %
    EXPECT_EQ(monitorWindow->History.Sample(248), 0);

    monitorWindow->Show();
    SetForegroundWindow(monitorWindow->Handle());
    Pump(300);
    // Shown, the area holds the form's ground until the next graph tick.
    const COLORREF ground = GetSysColor(COLOR_BTNFACE);
    for (COLORREF c : ScreenOfPaintBox()) ASSERT_EQ(c, ground);

    monitorWindow->OnGraphTimer();
    Pump(50);
    const std::vector<COLORREF> shown = ScreenOfPaintBox();
    EXPECT_EQ(shown, DrawnOffScreen(monitorWindow->History));
    EXPECT_EQ(shown[0], RGB(0, 0, 0));
    EXPECT_EQ(shown[10 * kGraphWidth + 5], RGB(0, 128, 0));
    EXPECT_EQ(shown[1], RGB(0, 255, 0));  // unfilled slots along the top edge
}

TEST_F(MonitorWindowTest, FiguresShowADecimalSeparatorOutsideTheCodePage) {
    wide::DecimalSeparatorSetTo arabic(L"\x066B");
    ASSERT_TRUE(arabic.Set());
    monitorWindow->Show();
    monitorWindow->UpdateFigures();
    const std::string shown = monitorWindow->FreeRamLabel.Text();
    const size_t at = shown.find("\xD9\xAB");  // U+066B in UTF-8
    ASSERT_NE(at, std::string::npos) << shown;
    EXPECT_EQ(shown.substr(at + 2).size(), std::string("117 Mb").size()) << shown;  // three decimals after it
    std::string withPoint = shown;
    withPoint.replace(at, 2, ".");
    EXPECT_NEAR(NumberIn(withPoint, '.'), NumberIn(RamLabelTexts(TakeMemoryStatus(), ".").freeRam, '.'), 64);
    EXPECT_NE(wide::WindowText(monitorWindow->FreeRamLabel.Handle()).find(L'\x066B'), std::wstring::npos);
}

// Waits for the Memsweep stand-ins this test program started to end; each has
// closed its mark by then.
bool StandInsEnded(DWORD timeoutMs = 10000) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    os::UniqueKernel snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        if (entry.th32ParentProcessID != GetCurrentProcessId() || lstrcmpiW(entry.szExeFile, L"Memsweep.exe") != 0)
            continue;
        os::UniqueKernel process(OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID));
        if (!process.Get()) continue;  // gone already
        const ULONGLONG now = GetTickCount64();
        if (WaitForSingleObject(process.Get(), now < end ? static_cast<DWORD>(end - now) : 0) != WAIT_OBJECT_0)
            return false;
    }
    return true;
}

TEST_F(MonitorWindowTest, TheChipButtonStartsMemsweepFromAProgramFolderOutsideTheCodePage) {
    e2e::TempFolder folder("monitor");
    const std::string name = "Программы 日本 😀 ő";
    std::wstring folderWide(folder.Path().begin(), folder.Path().end());  // the temp folder's path is ASCII
    folderWide += L"\\Программы 日本 \xD83D\xDE00 ő";
    ASSERT_TRUE(CreateDirectoryW(folderWide.c_str(), nullptr));
    const std::string standIn = e2e::WindowsPath(MEMSWEEP_STAND_IN);
    const std::wstring standInWide(standIn.begin(), standIn.end());  // a build path: ASCII
    const std::wstring memsweep = folderWide + L"\\Memsweep.exe";
    ASSERT_TRUE(CopyFileW(standInWide.c_str(), memsweep.c_str(), TRUE));
    const std::wstring marker = folderWide + L"\\started.txt";

    monitorWindow->ProgramDir = folder.Path() + "\\" + name + "\\";
    monitorWindow->Show();
    SetForegroundWindow(monitorWindow->Handle());
    Pump(100);
    ASSERT_TRUE(e2e::Click(monitorWindow->MemsweepButton.Handle()));
    const ULONGLONG end = GetTickCount64() + 10000;
    while (GetFileAttributesW(marker.c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount64() < end) Pump(50);
    EXPECT_TRUE(StandInsEnded()) << "Memsweep.exe did not end";

    // Started from there, under its true name.
    os::UniqueFile file(CreateFileW(marker.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file) << "Memsweep.exe was not started from the folder";
    std::wstring started(4096, L'\0');
    DWORD read = 0;
    ReadFile(file.Get(), started.data(), static_cast<DWORD>(started.size() * sizeof(wchar_t)), &read, nullptr);
    started.resize(read / sizeof(wchar_t));
    EXPECT_EQ(started, memsweep);
}

// The stand-in for Memsweep in a folder of its own, as the monitor's program folder.
class StandInFolder {
public:
    StandInFolder() : folder_("monitor keys") {
        const std::string standIn = e2e::WindowsPath(MEMSWEEP_STAND_IN);
        EXPECT_TRUE(CopyFileA(standIn.c_str(), (folder_.Path() + "\\Memsweep.exe").c_str(), TRUE));
    }
    std::string Directory() const { return folder_.Path() + "\\"; }
    // Waits, serving the window's messages, for the stand-in's mark; takes it away for the next start.
    bool Started(DWORD waitMs = 10000) const {
        const std::string marker = folder_.Path() + "\\started.txt";
        const ULONGLONG end = GetTickCount64() + waitMs;
        while (GetFileAttributesA(marker.c_str()) == INVALID_FILE_ATTRIBUTES) {
            if (GetTickCount64() >= end) return false;
            Pump(50);
        }
        return StandInsEnded() && DeleteFileA(marker.c_str()) != FALSE;
    }

private:
    e2e::TempFolder folder_;
};

TEST_F(MonitorWindowTest, TabReachesTheChipButtonAndSpaceOrEnterStartsMemsweep) {
    StandInFolder folder;
    monitorWindow->ProgramDir = folder.Directory();
    monitorWindow->Show();
    SetForegroundWindow(monitorWindow->Handle());
    Pump(100);
    ASSERT_EQ(GetFocus(), monitorWindow->NormalButton.Handle());  // the checked speed, first in tab order
    e2e::PressKey(VK_TAB);
    Pump(60);
    EXPECT_EQ(GetFocus(), monitorWindow->MemsweepButton.Handle());

    e2e::PressKey(VK_SPACE);
    Pump(60);
    EXPECT_TRUE(folder.Started()) << "Space";
    e2e::PressKey(VK_RETURN);
    Pump(60);
    EXPECT_TRUE(folder.Started()) << "Enter";
    // Tab goes on round the window, back to the speeds.
    e2e::PressKey(VK_TAB);
    Pump(60);
    EXPECT_EQ(GetFocus(), monitorWindow->NormalButton.Handle());
    EXPECT_FALSE(folder.Started(2000)) << "a key that is not the button's own started it";
}

TEST_F(MonitorWindowTest, EveryControlTellsAScreenReaderWhatItIs) {
    monitorWindow->Show();
    Pump(50);
    const ui::Control* labels[] = {&monitorWindow->RamLabel, &monitorWindow->FreeRamLabel, &monitorWindow->PageFileLabel, &monitorWindow->FreePageFileLabel};
    std::vector<e2e::ExpectedName> expected = {
        {monitorWindow->MemsweepButton.Handle(), &monitorWindow->MemsweepButton, "***Optimize NOW***"},
        {monitorWindow->GraphFrame.Handle(), &monitorWindow->GraphFrame, "Memory load graph"},
        {monitorWindow->Graph.Handle(), &monitorWindow->Graph, "Memory load graph"},
        {monitorWindow->RamGroup.Handle(), &monitorWindow->RamGroup, "Ram info"},
        {monitorWindow->PageFileGroup.Handle(), &monitorWindow->PageFileGroup, "Swap file info"},
        {monitorWindow->SlowButton.Handle(), &monitorWindow->SlowButton, "Slow"},
        {monitorWindow->NormalButton.Handle(), &monitorWindow->NormalButton, "Normal"},
        {monitorWindow->FastButton.Handle(), &monitorWindow->FastButton, "Fast"},
    };
    // A figure's label is its own name: "In all : 499 Mb".
    for (const ui::Control* label : labels) {
        ASSERT_TRUE(label->Caption().rfind("In all : ", 0) == 0 || label->Caption().rfind("Free : ", 0) == 0)
            << label->Caption();
        expected.push_back({label->Handle(), label, label->Caption()});
    }
    e2e::ExpectEveryControlNamed(monitorWindow->Handle(), expected);
}

}  // namespace
