// The autorun viewer built in-process as the program builds it, over harmless
// values written to the four real locations of the test prefix.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "autorun/AutorunWindow.h"
#include "tests/autorun/scoped_registry.h"
#include "tests/e2e/AccessibleNames.h"
#include "tests/e2e/Driver.h"
#include "tests/e2e/InProcess.h"
#include "ui/Application.h"
#include "tests/support/Windows.h"

namespace {

using e2e::Pump;

using autorun_test::kNoProgram;
using autorun_test::kRun;
using autorun_test::kRunOnce;
using autorun_test::ScopedKey;
using Rows = std::vector<std::vector<std::string>>;

bool Ours(const std::string& name) {
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name.c_str(), 13, "tockmere test", 13) == CSTR_EQUAL;
}

// The rows the list shows, as the user sees them, of the values these tests wrote
// (the keys' unnamed values too: the prefix has none of its own).
Rows Shown() {
    Rows ours;
    for (auto& row : e2e::ReadListView(autorunWindow->ProgramList.Handle(), 2))
        if (row[0].empty() || Ours(row[0])) ours.push_back(row);
    return ours;
}

class AutorunWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(machine64_.Ok() && machine32_.Ok() && machineOnce64_.Ok() && machineOnce32_.Ok() &&
                    user_.Ok() && userOnce_.Ok());
        ASSERT_TRUE(machine64_.SetText("Tockmere test machine", kNoProgram));
        ASSERT_TRUE(machine32_.SetText("Tockmere test machine 32", "C:\\no such dir\\32.exe"));
        ASSERT_TRUE(machineOnce64_.SetText("Tockmere test machine once", kNoProgram));
        ASSERT_TRUE(machineOnce32_.SetText("TOCKMERE TEST MACHINE ONCE", "C:\\no such dir\\32.exe"));
        ui::Application::Get().Initialize("Tockmere");
        ui::Application::Get().CreateForm(autorunWindow);
    }
    void TearDown() override { ui::Application::Get().Reset(); }

    // Written before the window is made, so the first load sees them.
    ScopedKey machine64_{HKEY_LOCAL_MACHINE, kRun, KEY_WOW64_64KEY};
    ScopedKey machine32_{HKEY_LOCAL_MACHINE, kRun, KEY_WOW64_32KEY};
    ScopedKey machineOnce64_{HKEY_LOCAL_MACHINE, kRunOnce, KEY_WOW64_64KEY};
    ScopedKey machineOnce32_{HKEY_LOCAL_MACHINE, kRunOnce, KEY_WOW64_32KEY};
    ScopedKey user_{HKEY_CURRENT_USER, kRun};
    ScopedKey userOnce_{HKEY_CURRENT_USER, kRunOnce};
};

RECT ClientPlace(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(AutorunWindowTest, ControlsAsDesignedInTabOrder) {
    struct Expected {
        ui::Control* control;
        const char* className;
        const char* text;
        int left, top, width, height;
        bool visible;
    } expected[] = {
        {&autorunWindow->ProgramList, WC_LISTVIEWA, "", 0, 0, 454, 161, true},
        {&autorunWindow->MachineRunButton, "Button", "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", 5,
         176, 388, 17, true},
        {&autorunWindow->MachineRunOnceButton, "Button", "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
         5, 192, 417, 17, true},
        {&autorunWindow->UserRunButton, "Button", "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", 5,
         208, 388, 17, true},
        {&autorunWindow->UserRunOnceButton, "Button", "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
         5, 224, 412, 15, true},
        {&autorunWindow->ReloadButton, "Button", "Reload", 376, 168, 75, 25, false},
    };
    HWND previous = nullptr;
    for (const Expected& e : expected) {
        HWND w = e.control->Handle();
        ASSERT_NE(w, nullptr) << e.text;
        char name[64] = {};
        GetClassNameA(w, name, sizeof name);
        EXPECT_STREQ(name, e.className);
        if (*e.text) {
            EXPECT_EQ(e2e::TextOf(w), e.text);
        }
        const RECT r = ClientPlace(w);
        EXPECT_EQ(r.left, e.left) << e.text;
        EXPECT_EQ(r.top, e.top) << e.text;
        EXPECT_EQ(r.right - r.left, e.width) << e.text;
        EXPECT_EQ(r.bottom - r.top, e.height) << e.text;
        EXPECT_EQ((GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE) != 0, e.visible) << e.text;
        // Tab order is the order of the sibling windows.
        if (previous) {
            EXPECT_EQ(GetWindow(previous, GW_HWNDNEXT), w) << e.text;
        }
        previous = w;
    }
    EXPECT_TRUE(autorunWindow->MachineRunButton.Checked());
    EXPECT_FALSE(autorunWindow->MachineRunOnceButton.Checked() || autorunWindow->UserRunButton.Checked() ||
                 autorunWindow->UserRunOnceButton.Checked());
    const RECT bevel = ClientPlace(autorunWindow->KeyFrame.Handle());
    EXPECT_EQ(bevel.left, 0);
    EXPECT_EQ(bevel.top, 168);
    EXPECT_EQ(bevel.right, 454);
    EXPECT_EQ(bevel.bottom, 241);

    HWND list = autorunWindow->ProgramList.Handle();
    const LONG style = GetWindowLongA(list, GWL_STYLE);
    EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_FALSE(style & LVS_EDITLABELS);
    EXPECT_FALSE(style & WS_BORDER);
    EXPECT_TRUE(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_GRIDLINES);
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), 150);
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0), 300);
    EXPECT_EQ(autorunWindow->ProgramList.ColumnHeader(0), "Name");
    EXPECT_EQ(autorunWindow->ProgramList.ColumnHeader(1), "Key");
}

TEST_F(AutorunWindowTest, FirstLoadAtCreationListsBothViewsOfTheMachineRunKey) {
    EXPECT_EQ(Shown(), (Rows{{"Tockmere test machine", kNoProgram},
                             {"Tockmere test machine 32", "C:\\no such dir\\32.exe"}}));
}

TEST_F(AutorunWindowTest, EachLocationLoadsItsKey) {
    ASSERT_TRUE(user_.SetText("Tockmere test user", kNoProgram));
    ASSERT_TRUE(userOnce_.SetText("Tockmere test user once", kNoProgram));
    const DWORD seven = 7;
    ASSERT_TRUE(user_.Set("Tockmere test number", REG_DWORD, &seven, sizeof seven));
    struct Location {
        ui::RadioButton* button;
        void (AutorunWindow::*handler)();
        Rows rows;
    } locations[] = {
        {&autorunWindow->MachineRunOnceButton, &AutorunWindow::OnMachineRunOnceClick,
         {{"Tockmere test machine once", kNoProgram}, {"TOCKMERE TEST MACHINE ONCE", "C:\\no such dir\\32.exe"}}},
        {&autorunWindow->UserRunButton, &AutorunWindow::OnUserRunClick,
         {{"Tockmere test number", "7"}, {"Tockmere test user", kNoProgram}}},
        {&autorunWindow->UserRunOnceButton, &AutorunWindow::OnUserRunOnceClick, {{"Tockmere test user once", kNoProgram}}},
        {&autorunWindow->MachineRunButton, &AutorunWindow::OnMachineRunClick,
         {{"Tockmere test machine", kNoProgram}, {"Tockmere test machine 32", "C:\\no such dir\\32.exe"}}},
    };
    for (const Location& l : locations) {
        l.button->SetChecked(true);  // as the user's click leaves it, then its handler
        (autorunWindow->*l.handler)();
        EXPECT_EQ(Shown(), l.rows) << l.button->Caption();
    }
}

TEST_F(AutorunWindowTest, ClickingTheCheckedLocationDoesNotReloadAnotherAndBackDoes) {
    autorunWindow->Show();
    SetForegroundWindow(autorunWindow->Handle());
    Pump(200);
    const Rows late = {{"Tockmere test late", kNoProgram}};
    // BM_CLICK goes through the button's own mouse handling, as a click does.
    SendMessageA(autorunWindow->UserRunOnceButton.Handle(), BM_CLICK, 0, 0);
    Pump();
    ASSERT_TRUE(autorunWindow->UserRunOnceButton.Checked());
    EXPECT_EQ(Shown(), Rows{});
    ASSERT_TRUE(userOnce_.SetText("Tockmere test late", kNoProgram));
    SendMessageA(autorunWindow->UserRunOnceButton.Handle(), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(Shown(), Rows{});  // already checked: no load
    ASSERT_TRUE(e2e::Click(autorunWindow->UserRunOnceButton.Handle()));  // a real click on it too
    Pump();
    EXPECT_EQ(Shown(), Rows{});
    SendMessageA(autorunWindow->UserRunButton.Handle(), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(Shown(), Rows{});
    ASSERT_TRUE(e2e::Click(autorunWindow->UserRunOnceButton.Handle()));
    Pump();
    EXPECT_TRUE(autorunWindow->UserRunOnceButton.Checked());
    EXPECT_EQ(Shown(), late);
    // Showing again does not reload either.
    ASSERT_TRUE(userOnce_.SetText("Tockmere test later", kNoProgram));
    autorunWindow->Hide();
    autorunWindow->Show();
    Pump();
    EXPECT_EQ(Shown(), late);
}

TEST_F(AutorunWindowTest, RowsSortedByTheSystemsStringOrder) {
    // Orders that differ from a byte compare (capitals first) and from the
    // registry's own case-blind order (a hyphen counts little in word sort). The
    // last name differs from the second only in case: the same value.
    for (const char* name : {"tockmere test b", "Tockmere test a", "Tockmere test-d", "Tockmere testc",
                             "tockmere Test A"})
        ASSERT_TRUE(user_.SetText(name, kNoProgram));
    ASSERT_TRUE(user_.SetText("", "C:\\no such dir\\default.exe"));  // the unnamed value: first
    autorunWindow->UserRunButton.SetChecked(true);
    autorunWindow->OnUserRunClick();
    std::vector<std::string> names;
    for (const auto& row : Shown()) names.push_back(row[0]);
    EXPECT_EQ(names, (std::vector<std::string>{"", "Tockmere test a", "tockmere test b", "Tockmere testc",
                                               "Tockmere test-d"}));
}

TEST_F(AutorunWindowTest, AValueOutsideTheCodePageReachesTheListAsItIs) {
    ASSERT_TRUE(user_.SetWide(L"Tockmere test Программа 日本語 😀", L"\"C:\\Программы\\ツール\\😀.exe\" /ж"));
    ASSERT_TRUE(user_.SetWide(L"Tockmere test ext", L"%APPDATA%\\Prüfwerk\\家.exe", REG_EXPAND_SZ));
    autorunWindow->UserRunButton.SetChecked(true);
    autorunWindow->OnUserRunClick();
    Rows rows;
    for (int i = 0; i < autorunWindow->ProgramList.Count(); ++i)
        if (Ours(autorunWindow->ProgramList.CaptionAt(i)))
            rows.push_back({autorunWindow->ProgramList.CaptionAt(i), autorunWindow->ProgramList.ColumnAt(i, 1)});
    std::sort(rows.begin(), rows.end());  // the order is the sorting tests' business
    EXPECT_EQ(rows, (Rows{{"Tockmere test ext", "%APPDATA%\\Prüfwerk\\家.exe"},
                          {"Tockmere test Программа 日本語 😀", "\"C:\\Программы\\ツール\\😀.exe\" /ж"}}));
}


TEST_F(AutorunWindowTest, EveryControlTellsAScreenReaderWhatItIs) {
    autorunWindow->Show();
    Pump(50);
    std::vector<e2e::ExpectedName> expected = {
        {autorunWindow->ProgramList.Handle(), &autorunWindow->ProgramList, "Programs started at logon"},
        {autorunWindow->ReloadButton.Handle(), &autorunWindow->ReloadButton, "Reload"},
        {autorunWindow->KeyFrame.Handle(), &autorunWindow->KeyFrame, "Registry key"}};
    // The keys to choose from are their own names.
    for (const ui::RadioButton* key : {&autorunWindow->MachineRunButton, &autorunWindow->MachineRunOnceButton, &autorunWindow->UserRunButton,
                                       &autorunWindow->UserRunOnceButton}) {
        ASSERT_EQ(key->Caption().rfind("HKEY_", 0), 0u);
        expected.push_back({key->Handle(), key, key->Caption()});
    }
    e2e::ExpectEveryControlNamed(autorunWindow->Handle(), expected);
}

}  // namespace
