// The one test that lets the planner really ask the system to switch off. It runs
// only inside the throwaway Wine prefix that poweroff_e2e.sh makes for it, where
// the request ends that prefix's session and nothing else; anywhere else it skips.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/e2e/Driver.h"
#include "tests/planner/PlannerE2E.h"

namespace {

const std::string kExe = e2e::WindowsPath(TOCKMERE_EXE);
const char* const kRunOnce = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
const char* const kProgram = "C:\\no such\\prog.exe";

bool InThrowawayPrefix() {
    if (!GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")) return false;  // real Windows
    char prefix[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix);
    const std::string name = "wine-poweroff";
    return n >= name.size() && n < sizeof prefix && std::string(prefix).ends_with(name);
}

TEST(PowerOffE2E, OnTimerZeroRegistersTheProgramAndEndsTheSession) {
    if (!InThrowawayPrefix()) GTEST_SKIP() << "switches off: runs only in its own throwaway Wine prefix";

    // The windowed helper the script started before the program; the session's end takes it too.
    HWND helper = nullptr;
    ASSERT_TRUE(e2e::WaitUntil([&] { return (helper = FindWindowA("STATIC", "desktop keeper")) != nullptr; }, 20000));
    ASSERT_TRUE(e2e::MovePointer(600, 400));
    e2e::Program program(kExe);
    HWND clock = program.WaitForWindow("TForm1");
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::TrayIconExists(clock); }, 10000));
    HWND planner = planner_e2e::OpenPlanner(program);
    ASSERT_NE(planner, nullptr);

    ASSERT_TRUE(e2e::Click(planner_e2e::ControlOf(planner, "Button", "On timer")));
    ASSERT_TRUE(e2e::Click(planner_e2e::ControlOf(planner, "Button", "Use after shutdown options")));
    ASSERT_EQ(planner_e2e::AddProgram(program, planner, kProgram), "");
    ASSERT_EQ(planner_e2e::ListedPrograms(planner), std::vector<std::string>{kProgram});
    ASSERT_EQ(e2e::ReadUserString(kRunOnce, "App0"), "(missing)");

    ASSERT_TRUE(e2e::Click(planner_e2e::ControlOf(planner, "Button", "Apply")));
    // Watch the end: the icon must go while the program still runs (the shell would
    // drop it by itself once the window is gone), with the shell's tray still there.
    bool iconSeen = false, iconRemovedByProgram = false;
    std::string app0;
    const ULONGLONG start = GetTickCount64();
    while (program.Running() && GetTickCount64() - start < 20000) {
        const bool icon = e2e::TrayIconExists(clock);
        iconSeen = iconSeen || icon;
        if (!icon && iconSeen && FindWindowA("Shell_TrayWnd", nullptr) && program.Running()) iconRemovedByProgram = true;
        if (app0.empty() || app0 == "(missing)") app0 = e2e::ReadUserString(kRunOnce, "App0");
    }
    DWORD code = 99;
    ASSERT_TRUE(program.WaitForExit(5000, code)) << "still running " << GetTickCount64() - start << " ms after Apply";
    const ULONGLONG ended = GetTickCount64() - start;
    EXPECT_LT(ended, 15000u);
    std::printf("program ended %llu ms after \"Apply\"\n", ended);
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(iconSeen);
    EXPECT_TRUE(iconRemovedByProgram);
    EXPECT_EQ(e2e::ReadUserString(kRunOnce, "App0"), "\"C:\\no such\\prog.exe\"");
    EXPECT_EQ(app0, "\"C:\\no such\\prog.exe\"");
    EXPECT_EQ(e2e::ReadUserString(kRunOnce, "App1"), "(missing)");
    // The whole session ended, not just the program.
    EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(helper); }, 5000));
}

}  // namespace
