// The time picker on a real form: the time of day it takes and gives back, and how it shows it.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/e2e/Driver.h"
#include "tests/e2e/InProcess.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/TimePicker.h"

namespace {

using e2e::Pump;

class PickerForm : public ui::Form {
public:
    PickerForm()
        : ui::Form(ui::ToolWindowDesign("TPickerTestForm", " Picker", 200, 80)),
          Time1(*this, {80, 16, 73, 21}),
          Later(*this, {80, 46, 73, 21}, {13, 5, 9}) {}
    ui::TimePicker Time1;  // as the planner has it: starts at midnight
    ui::TimePicker Later;
};

// The text the user's time format gives for a time of day.
std::string UserTimeText(int hour, int minute, int second) {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    char text[64] = {};
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, nullptr, text, sizeof text);
    return text;
}

class TimePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        ui::Application::Get().CreateForm(form);
    }
    void TearDown() override { ui::Application::Get().Reset(); }
    PickerForm* form = nullptr;
};

TEST_F(TimePickerTest, StartsAtTheGivenTimeMidnightByDefault) {
    const ui::TimeOfDay start = form->Time1.Time(), later = form->Later.Time();
    EXPECT_EQ(start.hour, 0);
    EXPECT_EQ(start.minute, 0);
    EXPECT_EQ(start.second, 0);
    EXPECT_EQ(later.hour, 13);
    EXPECT_EQ(later.minute, 5);
    EXPECT_EQ(later.second, 9);
    EXPECT_EQ(e2e::TextOf(form->Time1.Handle()), UserTimeText(0, 0, 0));
}

TEST_F(TimePickerTest, GivesBackTheTimeSetAndShowsItInTheUserTimeFormat) {
    const ui::TimeOfDay times[] = {{23, 59, 58}, {0, 0, 0}, {12, 0, 0}, {11, 59, 59}, {9, 5, 7}, {0, 0, 1}};
    for (const ui::TimeOfDay& t : times) {
        form->Time1.SetTime(t);
        const ui::TimeOfDay read = form->Time1.Time();
        EXPECT_EQ(read.hour, t.hour);
        EXPECT_EQ(read.minute, t.minute);
        EXPECT_EQ(read.second, t.second);
        // The control itself holds it, as any reader of the picker sees it.
        SYSTEMTIME held{};
        EXPECT_EQ(SendMessageA(form->Time1.Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&held)),
                  GDT_VALID);
        EXPECT_EQ(held.wHour, t.hour);
        EXPECT_EQ(held.wMinute, t.minute);
        EXPECT_EQ(held.wSecond, t.second);
        EXPECT_EQ(e2e::TextOf(form->Time1.Handle()), UserTimeText(t.hour, t.minute, t.second));
    }
}

TEST_F(TimePickerTest, RefusesTimesThatAreNoTimeOfDay) {
    form->Time1.SetTime({7, 8, 9});
    const ui::TimeOfDay wrong[] = {{24, 0, 0}, {-1, 0, 0}, {0, 60, 0}, {0, 0, 60}, {0, -1, 0}};
    for (const ui::TimeOfDay& t : wrong) EXPECT_THROW(form->Time1.SetTime(t), std::out_of_range);
    EXPECT_EQ(form->Time1.Time().hour, 7);
    EXPECT_EQ(form->Time1.Time().second, 9);
}

TEST_F(TimePickerTest, IsARealPickerTheKeyboardReachesAndEdits) {
    HWND picker = form->Time1.Handle();
    char name[32] = {};
    GetClassNameA(picker, name, sizeof name);
    EXPECT_STREQ(name, DATETIMEPICK_CLASSA);
    EXPECT_TRUE(GetWindowLongA(picker, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(GetWindowLongA(picker, GWL_STYLE) & DTS_TIMEFORMAT, DTS_TIMEFORMAT);

    form->Show();
    SetForegroundWindow(form->Handle());
    form->Later.Focus();
    Pump(100);
    // Shift+Tab comes back from the next picker; Up then steps the first field, the hour.
    INPUT shift[2]{};
    shift[0].type = shift[1].type = INPUT_KEYBOARD;
    shift[0].ki.wVk = shift[1].ki.wVk = VK_SHIFT;
    shift[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &shift[0], sizeof(INPUT));
    e2e::PressKey(VK_TAB);
    SendInput(1, &shift[1], sizeof(INPUT));
    Pump(100);
    ASSERT_EQ(GetFocus(), picker);
    // The hour field taken by a click (this platform selects no field on focus alone),
    // then Up steps it; the picker's own arrows step it too.
    RECT r;
    GetWindowRect(picker, &r);
    ASSERT_TRUE(e2e::ClickAt(r.left + 6, (r.top + r.bottom) / 2));
    Pump(100);
    e2e::PressKey(VK_UP);
    Pump(100);
    EXPECT_EQ(form->Time1.Time().hour, 1);
    EXPECT_EQ(e2e::TextOf(picker), UserTimeText(1, 0, 0));
    ASSERT_TRUE(e2e::ClickAt(r.right - 6, r.top + 5));
    Pump(150);
    EXPECT_EQ(form->Time1.Time().hour, 2);
    EXPECT_EQ(form->Time1.Time().minute, 0);
    EXPECT_EQ(form->Time1.Time().second, 0);
}

}  // namespace
