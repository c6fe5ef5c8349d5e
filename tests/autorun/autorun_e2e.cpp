// The real tockmere.exe: the viewer opened from the palette and driven by clicks.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/autorun/scoped_registry.h"
#include "tests/e2e/Driver.h"

namespace {

using autorun_test::kNoProgram;
using autorun_test::kRun;
using autorun_test::kRunOnce;
using autorun_test::ScopedKey;
using Rows = std::vector<std::vector<std::string>>;

// Also used, in quotes, as the expected autostart row, so its spelling must match the path the
// program writes.
const std::string kExe = e2e::WindowsPath(TOCKMERE_EXE);

bool Has(const Rows& rows, const std::vector<std::string>& row) {
    for (const auto& r : rows)
        if (r == row) return true;
    return false;
}

// Compares the first column alone, so a wait can end on a name whatever its second column holds.
// Each row needs at least one cell.
bool HasName(const Rows& rows, const std::string& name) {
    for (const auto& r : rows)
        if (r[0] == name) return true;
    return false;
}

// "#32770" is the system's window class for dialogs, message boxes included. A class name cut to
// fit the buffer still has 15 characters, so it cannot match by accident.
bool ErrorBoxShown(DWORD processId) {
    for (HWND w : e2e::ProcessWindows(processId)) {
        char name[16] = {};
        GetClassNameA(w, name, sizeof name);
        if (std::string(name) == "#32770" && IsWindowVisible(w)) return true;
    }
    return false;
}

// TearDown runs after the test body's locals are destroyed, also when a failed ASSERT leaves the
// body early.
class AutorunE2E : public ::testing::Test {
protected:
    // The program writes its own autostart value at start: it must not outlive the test.
    void TearDown() override { e2e::DeleteUserValue(kRunOnce, "Tockmere"); }
};

TEST_F(AutorunE2E, OpensFromThePaletteAndListsEachLocationAfterASwitch) {
    ScopedKey machine64(HKEY_LOCAL_MACHINE, kRun, KEY_WOW64_64KEY);
    ScopedKey machine32(HKEY_LOCAL_MACHINE, kRun, KEY_WOW64_32KEY);
    ScopedKey userOnce(HKEY_CURRENT_USER, kRunOnce);
    ASSERT_TRUE(machine64.Ok() && machine32.Ok() && userOnce.Ok());
    ASSERT_TRUE(machine64.SetText("Tockmere e2e 64", kNoProgram));
    ASSERT_TRUE(machine32.SetText("Tockmere e2e 32", "C:\\no such dir\\32.exe"));
    ASSERT_TRUE(e2e::MovePointer(600, 400));

    e2e::Program program(kExe);
    HWND clock = program.WaitForWindow("TForm1");
    HWND viewer = program.WaitForWindow("TRegForm");
    HWND palette = program.WaitForWindow("TManager");
    ASSERT_TRUE(clock && viewer && palette);
    EXPECT_FALSE(IsWindowVisible(viewer));

    // Bring the clock in and click its disc; then the palette's autorun button.
    ASSERT_TRUE(e2e::MovePointer(20, 10));
    ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(clock) != FALSE; }, 3000));
    ASSERT_TRUE(e2e::WaitUntil([&] {
        RECT r;
        GetWindowRect(clock, &r);
        return r.left == 0;
    }, 3000));
    ASSERT_TRUE(e2e::ClickAt(117, 12));
    ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(palette) != FALSE; }, 5000));
    POINT button = {140, 60};
    ClientToScreen(palette, &button);
    ASSERT_TRUE(e2e::ClickAt(button.x, button.y));
    ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(viewer) != FALSE; }, 5000));

    const auto lists = e2e::Children(viewer, "SysListView32");
    ASSERT_EQ(lists.size(), 1u);
    HWND list = lists[0];
    const auto radio = [&](const char* key) {
        return e2e::ChildWithText(viewer, "Button", key);
    };
    HWND machineRun = radio("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    HWND userRun = radio("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    HWND userRunOnce = radio("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce");
    ASSERT_TRUE(machineRun && userRun && userRunOnce);
    const auto shown = [&] { return e2e::ReadListView(list, 2); };
    const auto clickAndWait = [&](HWND button, auto condition) {
        EXPECT_TRUE(e2e::Click(button));
        return e2e::WaitUntil([&] { return condition(shown()); }, 5000);
    };

    // The first location, loaded at start-up: both registry views.
    Rows rows = shown();
    EXPECT_TRUE(Has(rows, {"Tockmere e2e 64", kNoProgram}));
    EXPECT_TRUE(Has(rows, {"Tockmere e2e 32", "C:\\no such dir\\32.exe"}));

    // The fourth location holds the program's own autostart value.
    const std::vector<std::string> autostart = {"Tockmere", "\"" + kExe + "\""};
    EXPECT_TRUE(clickAndWait(userRunOnce, [&](const Rows& r) { return Has(r, autostart); }));
    EXPECT_FALSE(HasName(shown(), "Tockmere e2e 64"));

    // A value added now shows only after another location and back.
    ASSERT_TRUE(userOnce.SetText("Tockmere e2e late", kNoProgram));
    // A click of its own, not the second of a double click on the location chosen last.
    Sleep(GetDoubleClickTime());
    EXPECT_TRUE(e2e::ClickHandled(userRunOnce));
    EXPECT_FALSE(HasName(shown(), "Tockmere e2e late"));
    EXPECT_TRUE(clickAndWait(userRun, [&](const Rows& r) { return !Has(r, autostart); }));
    EXPECT_TRUE(clickAndWait(userRunOnce, [&](const Rows& r) { return HasName(r, "Tockmere e2e late"); }));
    rows = shown();
    EXPECT_TRUE(Has(rows, {"Tockmere e2e late", kNoProgram}));
    EXPECT_TRUE(Has(rows, autostart));

    EXPECT_TRUE(clickAndWait(machineRun, [&](const Rows& r) { return HasName(r, "Tockmere e2e 32"); }));
    EXPECT_FALSE(ErrorBoxShown(program.Id()));
}

}  // namespace
