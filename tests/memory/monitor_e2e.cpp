// The memory monitor of the real tockmere.exe, opened from the palette: its figures,
// and the start of Memsweep from its chip button.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "system/Handle.h"
#include "tests/memory/LabelNumber.h"
#include "tests/app/PaletteDriver.h"
#include "tests/e2e/Driver.h"

namespace {

const std::string kExe = e2e::WindowsPath(TOCKMERE_EXE);

std::set<DWORD> MemsweepProcesses() {
    std::set<DWORD> ids;
    os::UniqueKernel snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.Get(), &entry); more; more = Process32Next(snapshot.Get(), &entry))
        if (lstrcmpiA(entry.szExeFile, "Memsweep.exe") == 0) ids.insert(entry.th32ProcessID);
    return ids;
}

// Memsweep copies this test started end with it; they would walk drive C: for minutes.
class MemsweepsStarted {
public:
    explicit MemsweepsStarted(std::set<DWORD> before) : before_(std::move(before)) {}
    ~MemsweepsStarted() {
        for (DWORD id : New()) {
            os::UniqueKernel process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
            if (process.Get()) {
                TerminateProcess(process.Get(), 1);
                WaitForSingleObject(process.Get(), 5000);
            }
        }
    }
    std::set<DWORD> New() const {
        std::set<DWORD> added;
        for (DWORD id : MemsweepProcesses())
            if (!before_.count(id)) added.insert(id);
        return added;
    }

private:
    std::set<DWORD> before_;
};

HWND OpenMonitor(const e2e::Program& program) {
    HWND monitor = program.WaitForWindow("TRam1");
    HWND palette = palette::Open(program);
    if (!monitor || !palette || !palette::Press(palette, palette::MonitorWindowTest)) return nullptr;
    return e2e::WaitUntil([&] { return palette::Visible(monitor); }, 3000) ? monitor : nullptr;
}

HWND ChipButton(HWND monitor) {
    const std::vector<HWND> buttons = e2e::Children(monitor, "TTransparentButton");
    return buttons.size() == 1 ? buttons[0] : nullptr;
}

class MonitorE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(e2e::MovePointer(600, 700)); }
};

// The four labels by group box, top to bottom: {"Ram info" total, free, "Swap file info" total, free}.
std::vector<std::string> LabelTexts(HWND monitor) {
    std::vector<std::string> texts;
    for (const char* group : {"Ram info", "Swap file info"}) {
        HWND box = e2e::ChildWithText(monitor, "Button", group);
        if (!box) return {};
        std::vector<HWND> labels = e2e::Children(box, "Static");
        std::sort(labels.begin(), labels.end(), [](HWND a, HWND b) {
            return palette::RectOf(a).top < palette::RectOf(b).top;
        });
        for (HWND l : labels) texts.push_back(e2e::TextOf(l));
    }
    return texts;
}

std::string Megabytes(DWORDLONG bytes, int decimals, char separator) {
    char text[64];
    std::snprintf(text, sizeof text, "%0.*f Mb", decimals, static_cast<double>(bytes >> 10) / 1024.0);
    std::string s = text;
    if (const auto point = s.find('.'); point != std::string::npos) s[point] = separator;
    return s;
}

TEST_F(MonitorE2E, LabelsShowTheFiguresOfTheMemoryQuery) {
    e2e::Program program(kExe);
    HWND monitor = OpenMonitor(program);
    ASSERT_NE(monitor, nullptr);
    char separator[8] = ".";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);

    // Free memory moves between the program's read and this one, and on a busy machine
    // by hundreds of megabytes a second: read the labels between two reads of our own,
    // again after a refresh of the labels while they lie outside both.
    const auto status = [] {
        MEMORYSTATUSEX m{};
        m.dwLength = sizeof m;
        GlobalMemoryStatusEx(&m);
        return m;
    };
    const auto mb = [](DWORDLONG bytes) { return static_cast<double>(bytes >> 10) / 1024.0; };
    const auto between = [&](const std::string& label, DWORDLONG a, DWORDLONG b) {
        const double shown = NumberIn(label, separator[0]);
        return shown >= std::min(mb(a), mb(b)) - 256 && shown <= std::max(mb(a), mb(b)) + 256;
    };
    std::vector<std::string> shown;
    MEMORYSTATUSEX before{}, now{};
    for (int attempt = 0; attempt < 10; ++attempt, Sleep(500)) {
        before = status();
        shown = LabelTexts(monitor);
        now = status();
        if (shown.size() == 4 && between(shown[1], before.ullAvailPhys, now.ullAvailPhys) &&
            between(shown[3], before.ullAvailPageFile, now.ullAvailPageFile))
            break;
    }
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], "In all : " + Megabytes(now.ullTotalPhys, 0, separator[0]));
    EXPECT_EQ(shown[2], "In all : " + Megabytes(now.ullTotalPageFile, 0, separator[0]));
    EXPECT_EQ(shown[1].rfind("Free : ", 0), 0u) << shown[1];
    EXPECT_EQ(shown[1].size(), ("Free : " + Megabytes(now.ullAvailPhys, 3, separator[0])).size()) << shown[1];
    EXPECT_TRUE(between(shown[1], before.ullAvailPhys, now.ullAvailPhys))
        << shown[1] << " against " << mb(before.ullAvailPhys) << " and " << mb(now.ullAvailPhys);
    EXPECT_EQ(shown[3].rfind("Free : ", 0), 0u) << shown[3];
    EXPECT_TRUE(between(shown[3], before.ullAvailPageFile, now.ullAvailPageFile))
        << shown[3] << " against " << mb(before.ullAvailPageFile) << " and " << mb(now.ullAvailPageFile);
    // On a machine of more than 4 GB the figure is the whole amount.
    if (now.ullTotalPhys > (4ull << 30)) {
        EXPECT_GT(NumberIn(shown[0], separator[0]), 4096);
    }
}

TEST_F(MonitorE2E, EachPressOfTheChipButtonStartsOneMoreMemsweep) {
    MemsweepsStarted started(MemsweepProcesses());
    e2e::Program program(kExe);
    HWND monitor = OpenMonitor(program);
    ASSERT_NE(monitor, nullptr);
    HWND chip = ChipButton(monitor);
    ASSERT_NE(chip, nullptr);

    for (size_t presses = 1; presses <= 2; ++presses) {
        ASSERT_TRUE(e2e::Click(chip));
        EXPECT_TRUE(e2e::WaitUntil([&] { return started.New().size() == presses; }, 10000))
            << "after " << presses << " presses: " << started.New().size() << " Memsweep processes";
        // The click returned at once: the monitor answers while Memsweep runs.
        DWORD_PTR answer = 0;
        EXPECT_TRUE(SendMessageTimeoutA(monitor, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer));
    }
    EXPECT_TRUE(palette::Visible(monitor));
    EXPECT_TRUE(e2e::MessageBoxes().empty());
}

TEST_F(MonitorE2E, WithoutMemsweepBesideItAPressDoesNothingAndShowsNothing) {
    e2e::TempFolder folder("tockmere alone");
    const std::string copy = e2e::CopyProgram(kExe, folder.Path());
    MemsweepsStarted started(MemsweepProcesses());
    {
        e2e::Program program(copy);
        HWND monitor = OpenMonitor(program);
        ASSERT_NE(monitor, nullptr);
        const RECT before = palette::RectOf(monitor);
        const size_t windows = e2e::ProcessWindows(program.Id()).size();
        // Memsweep would be started, or a box shown, before the press's handler returns.
        ASSERT_TRUE(e2e::ClickHandled(ChipButton(monitor)));
        EXPECT_TRUE(started.New().empty());
        EXPECT_TRUE(e2e::MessageBoxes().empty());
        EXPECT_EQ(e2e::ProcessWindows(program.Id()).size(), windows);
        EXPECT_TRUE(program.Running());
        EXPECT_TRUE(palette::Visible(monitor));
        EXPECT_EQ(palette::RectOf(monitor).left, before.left);
        DWORD_PTR answer = 0;
        EXPECT_TRUE(SendMessageTimeoutA(monitor, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer));
    }
}

}  // namespace
