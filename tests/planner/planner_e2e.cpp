// The real tockmere.exe's planner, driven as a user drives it. Nothing here presses
// "Apply" with a switch-off plan: that runs only in a prefix of its own (poweroff_e2e).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/Driver.h"
#include "tests/planner/PlannerE2E.h"

namespace {

const std::string kExe = e2e::WindowsPath(TOCKMERE_EXE);

TEST(PlannerE2E, ProgramDialogAddsChosenFilesSortedAndCancelAddsNothing) {
    ASSERT_TRUE(e2e::MovePointer(600, 400));
    e2e::Program program(kExe);
    HWND planner = planner_e2e::OpenPlanner(program);
    ASSERT_NE(planner, nullptr);
    HWND add = planner_e2e::ControlOf(planner, "Button", "Add   > >");
    HWND box = planner_e2e::ControlOf(planner, "Button", "Use after shutdown options");
    ASSERT_NE(add, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(IsWindowEnabled(add));
    ASSERT_TRUE(e2e::Click(box));
    ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowEnabled(add) != FALSE; }, 3000));

    // The first press cancelled: still empty.
    ASSERT_EQ(planner_e2e::CancelAddProgram(program, planner), "");
    // The press's handler goes on after the dialog; its thread answers once it returned.
    ASSERT_TRUE(e2e::Answers(planner));
    EXPECT_EQ(planner_e2e::ListedPrograms(planner), std::vector<std::string>{});

    // Names that a byte-wise compare orders otherwise; one chosen twice.
    const std::vector<std::string> chosen = {"C:\\no such\\prog.exe", "C:\\Tools\\b-side.exe", "C:\\Tools\\a.exe",
                                             "C:\\Tools\\B.exe", "C:\\no such\\prog.exe", "C:\\Tools\\bside.com"};
    for (const std::string& path : chosen) {
        ASSERT_EQ(planner_e2e::AddProgram(program, planner, path), "") << path;
    }
    ASSERT_EQ(planner_e2e::CancelAddProgram(program, planner), "");
    std::vector<std::string> expected = chosen;
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return lstrcmpA(a.c_str(), b.c_str()) < 0; });
    ASSERT_NE(expected, chosen);
    EXPECT_TRUE(e2e::WaitUntil([&] { return planner_e2e::ListedPrograms(planner) == expected; }, 3000));
    EXPECT_EQ(planner_e2e::ListedPrograms(planner), expected);

    // "Close" hides; shown again, everything is as it was left.
    HWND close = planner_e2e::ControlOf(planner, "Button", "Close");
    ASSERT_TRUE(e2e::Click(close));
    ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindowVisible(planner); }, 3000));
    ASSERT_EQ(planner_e2e::OpenPlanner(program), planner);
    EXPECT_EQ(planner_e2e::ListedPrograms(planner), expected);
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(IsWindowEnabled(add));
}

}  // namespace
