// The planner window built in-process, with harmless effects in place of the
// switch-off and the sound, a clock the test sets, and a test key for the run-once values.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "planner/PlannerWindow.h"
#include "tests/e2e/AccessibleNames.h"
#include "tests/e2e/Driver.h"
#include "tests/planner/Input.h"
#include "tests/planner/PlannerE2E.h"
#include "tests/support/BoxUser.h"
#include "ui/Application.h"
#include "tests/support/Windows.h"

namespace {

using planner::TimeOfDayMs;
using planner_test::Pump;
using planner_test::PumpUntil;

const char* const kTestKey = "Software\\TockmereTest\\PlannerWindow";

std::map<std::string, std::string> ReadTestKey() {
    std::map<std::string, std::string> values;
    os::UniqueKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kTestKey, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return values;
    for (DWORD i = 0;; ++i) {
        char name[256], data[1024];
        DWORD nameLength = sizeof name, size = sizeof data;
        if (RegEnumValueA(key.Get(), i, name, &nameLength, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size) !=
            ERROR_SUCCESS)
            break;
        values[name] = std::string(data, size > 0 ? size - 1 : 0);
    }
    return values;
}

// Which of the controls that the modes switch are enabled.
struct Enabled {
    bool time, minutes, open, checkBox, add;
    bool operator==(const Enabled&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Enabled& e) {
    return os << "time " << e.time << " minutes " << e.minutes << " open " << e.open << " box " << e.checkBox
              << " add " << e.add;
}

// The program's first form is its main one, and closing that ends the program; the
// planner is a tool window, so something else must come first.
class TMainStandIn : public ui::Form {
public:
    TMainStandIn() : ui::Form(ui::ToolWindowDesign("TMainStandIn", "Main", 100, 50)) {}
};
TMainStandIn* MainStandIn = nullptr;

class PlannerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
        ui::Application::Get().Initialize("Tockmere");
        ui::Application::Get().CreateForm(MainStandIn);
        ui::Application::Get().CreateForm(plannerWindow);
        // Before anything can tick: nothing here may reach the machine.
        plannerWindow->effects.runOnceKey = std::string("\\") + kTestKey;
        plannerWindow->effects.powerOff = [this] {
            events_.push_back("power off");
            keyAtPowerOff_ = ReadTestKey();
        };
        plannerWindow->effects.playSound = [this](const std::string& path, HWND window) {
            events_.push_back("sound " + path);
            EXPECT_EQ(window, plannerWindow->Handle());
        };
        plannerWindow->effects.clock = [this] { return planner::ClockReading{timeOfDay_, monotonic_}; };
    }
    void TearDown() override {
        ui::Application::Get().Reset();
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
    }

    void ShowAndFocus() {
        plannerWindow->Show();
        SetForegroundWindow(plannerWindow->Handle());
        Pump(100);
    }
    // A user's click on a control, then the messages it causes.
    void ClickOn(const ui::Control& control) {
        ASSERT_TRUE(e2e::Click(control.Handle()));
        Pump(150);
    }
    // One tick, one second after the last, at the given time of day.
    void TickAt(std::int64_t timeOfDay) {
        timeOfDay_ = timeOfDay;
        monotonic_ += 1000;
        plannerWindow->OnPlanTimer();
    }

    static Enabled EnabledNow() {
        return {plannerWindow->TimeEdit.Enabled(), plannerWindow->MinutesEdit.Enabled(), plannerWindow->OpenSoundButton.Enabled(),
                plannerWindow->RunProgramsBox.Enabled(), plannerWindow->AddProgramButton.Enabled()};
    }

    std::vector<std::string> events_;
    std::map<std::string, std::string> keyAtPowerOff_;
    std::int64_t timeOfDay_ = TimeOfDayMs(10, 0, 0);
    std::int64_t monotonic_ = 100000;
};

TEST_F(PlannerWindowTest, ControlsStartAsDesigned) {
    EXPECT_EQ(plannerWindow->Caption(), " VeroZuveReruzera");
    EXPECT_TRUE(plannerWindow->OnTimeButton.Checked());
    EXPECT_FALSE(plannerWindow->OnTimerButton.Checked());
    EXPECT_FALSE(plannerWindow->SignalButton.Checked());
    EXPECT_FALSE(plannerWindow->RunProgramsBox.Checked());
    EXPECT_EQ(plannerWindow->RunProgramsBox.Hint(), "You can run some programs after power on.");
    const ui::TimeOfDay t = plannerWindow->TimeEdit.Time();
    EXPECT_EQ(t.hour * 3600 + t.minute * 60 + t.second, 0);
    EXPECT_EQ(plannerWindow->MinutesEdit.Value(), 0);
    EXPECT_EQ(plannerWindow->ProgramList.Count(), 0);
    EXPECT_FALSE(plannerWindow->PlanTimer.Enabled());
    EXPECT_EQ(plannerWindow->PlanTimer.Interval(), 1000u);
    EXPECT_EQ(plannerWindow->TickCounter(), 0);
    EXPECT_EQ(EnabledNow(), (Enabled{true, false, false, true, false}));
    EXPECT_TRUE(plannerWindow->OnTimeButton.Enabled() && plannerWindow->CloseButton.Enabled() && plannerWindow->ApplyButton.Enabled());

    // Tab order is creation order: the focusable children in the order of the design's table.
    const std::vector<HWND> tabOrder = {
        plannerWindow->ProgramList.Handle(),    plannerWindow->AddProgramButton.Handle(),      plannerWindow->MinutesEdit.Handle(),
        plannerWindow->OnTimeButton.Handle(), plannerWindow->OnTimerButton.Handle(), plannerWindow->RunProgramsBox.Handle(),
        plannerWindow->SignalButton.Handle(), plannerWindow->OpenSoundButton.Handle(),      plannerWindow->TimeEdit.Handle(),
        plannerWindow->CloseButton.Handle(),      plannerWindow->ApplyButton.Handle()};
    std::vector<HWND> seen;
    for (HWND child = GetWindow(plannerWindow->Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        for (HWND h : tabOrder)
            if (h == child) seen.push_back(child);
    EXPECT_EQ(seen, tabOrder);

    struct Place {
        const ui::Control* control;
        RECT expected;  // left, top, right, bottom in client pixels
        // A caption or time format wider than the design widens the control up to here
        // (its neighbour, or its frame's line); 0: exactly as designed.
        int widestRight = 0;
    };
    const Place places[] = {
        {&plannerWindow->OnTimeButton, {16, 43, 73, 60}, 80}, {&plannerWindow->TimeEdit, {80, 40, 153, 61}, 170},
        {&plannerWindow->OnTimerButton, {16, 75, 73, 92}, 80}, {&plannerWindow->SignalButton, {16, 106, 65, 123}, 80},
        {&plannerWindow->OpenSoundButton, {80, 104, 129, 121}, 170},  {&plannerWindow->RunProgramsBox, {16, 131, 169, 148}, 170},
        {&plannerWindow->AddProgramButton, {184, 56, 249, 81}},        {&plannerWindow->ProgramList, {256, 32, 506, 145}},
        {&plannerWindow->ApplyButton, {356, 155, 431, 180}},      {&plannerWindow->CloseButton, {436, 155, 511, 180}},
    };
    for (const Place& p : places) {
        RECT r;
        GetWindowRect(p.control->Handle(), &r);
        MapWindowPoints(nullptr, plannerWindow->Handle(), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, p.expected.left) << p.control->Caption();
        EXPECT_EQ(r.top, p.expected.top) << p.control->Caption();
        if (p.widestRight) {
            EXPECT_GE(r.right, p.expected.right) << p.control->Caption();
            EXPECT_LE(r.right, p.widestRight) << p.control->Caption();
        } else {
            EXPECT_EQ(r.right, p.expected.right) << p.control->Caption();
        }
        EXPECT_EQ(r.bottom, p.expected.bottom) << p.control->Caption();
    }
}

TEST_F(PlannerWindowTest, EnablingFollowsEachEventOfTheTable) {
    ShowAndFocus();
    struct Step {
        const char* what;
        ui::Control* control;
        Enabled expected;
        bool boxTicked;
    };
    const Step steps[] = {
        {"On timer", &plannerWindow->OnTimerButton, {false, true, false, true, false}, false},
        {"box ticked", &plannerWindow->RunProgramsBox, {false, true, false, true, true}, true},
        {"Signal", &plannerWindow->SignalButton, {true, false, true, false, true}, true},  // box keeps its tick
        {"On time", &plannerWindow->OnTimeButton, {true, false, false, true, true}, true},
        {"box cleared", &plannerWindow->RunProgramsBox, {true, false, false, true, false}, false},
        {"Signal again", &plannerWindow->SignalButton, {true, false, true, false, false}, false},
        {"Signal once more (already checked)", &plannerWindow->SignalButton, {true, false, true, false, false}, false},
        {"On timer from Signal", &plannerWindow->OnTimerButton, {false, true, false, true, false}, false},
        {"Signal from On timer", &plannerWindow->SignalButton, {true, false, true, false, false}, false},
    };
    for (const Step& s : steps) {
        ClickOn(*s.control);
        EXPECT_EQ(EnabledNow(), s.expected) << s.what;
        EXPECT_EQ(plannerWindow->RunProgramsBox.Checked(), s.boxTicked) << s.what;
    }
}

TEST_F(PlannerWindowTest, MinutesGoBelowZeroAndTakeTypedAndPastedText) {
    ShowAndFocus();
    ClickOn(plannerWindow->OnTimerButton);
    ASSERT_TRUE(plannerWindow->MinutesEdit.Enabled());

    // The down button at 0.
    RECT arrows;
    GetWindowRect(plannerWindow->MinutesEdit.UpDownHandle(), &arrows);
    ASSERT_TRUE(e2e::ClickAt((arrows.left + arrows.right) / 2, arrows.bottom - 4));
    Pump(200);
    EXPECT_EQ(plannerWindow->MinutesEdit.Value(), -1);
    EXPECT_EQ(plannerWindow->MinutesEdit.Text(), "-1");

    // "-5" typed over the selected text; a letter is refused.
    ClickOn(plannerWindow->MinutesEdit);
    SendMessageA(plannerWindow->MinutesEdit.Handle(), EM_SETSEL, 0, -1);
    planner_test::TypeText("-5x");
    Pump(100);
    EXPECT_EQ(plannerWindow->MinutesEdit.Text(), "-5");
    EXPECT_EQ(plannerWindow->MinutesEdit.Value(), -5);

    // Pasted text is taken as it is; what is not a number reads as 0.
    for (const auto& [pasted, value] : std::vector<std::pair<std::string, int>>{{"abc", 0}, {"42", 42}, {"1.5", 0}}) {
        ASSERT_TRUE(OpenClipboard(plannerWindow->Handle()));
        EmptyClipboard();
        HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, pasted.size() + 1);
        memcpy(GlobalLock(text), pasted.c_str(), pasted.size() + 1);
        GlobalUnlock(text);
        SetClipboardData(CF_TEXT, text);
        CloseClipboard();
        SendMessageA(plannerWindow->MinutesEdit.Handle(), EM_SETSEL, 0, -1);
        e2e::PressChord(VK_CONTROL, 'V');
        Pump(100);
        EXPECT_EQ(plannerWindow->MinutesEdit.Text(), pasted);
        EXPECT_EQ(plannerWindow->MinutesEdit.Value(), value) << pasted;
    }
}

TEST_F(PlannerWindowTest, ApplyArmsTheTimerHidesAndNeverRestartsTheCount) {
    ShowAndFocus();
    ClickOn(plannerWindow->ApplyButton);
    EXPECT_FALSE(plannerWindow->Visible());
    EXPECT_TRUE(plannerWindow->PlanTimer.Enabled());
    // Real ticks arrive while the window is hidden.
    EXPECT_TRUE(PumpUntil([] { return plannerWindow->TickCounter() >= 2; }, 5000));
    const int counted = plannerWindow->TickCounter();
    ShowAndFocus();
    ClickOn(plannerWindow->ApplyButton);
    EXPECT_GE(plannerWindow->TickCounter(), counted);
    ShowAndFocus();
    ClickOn(plannerWindow->CloseButton);  // "Close" hides and stops nothing
    EXPECT_FALSE(plannerWindow->Visible());
    EXPECT_TRUE(plannerWindow->PlanTimer.Enabled());
    EXPECT_TRUE(PumpUntil([&] { return plannerWindow->TickCounter() >= counted + 2; }, 5000));
    // "On time" at midnight was armed at 10:00: no tick in between fired.
    EXPECT_EQ(events_, std::vector<std::string>{});
}

// "Apply" pressed from the keyboard hides the window with the focus on it; shown
// again, the window has the focus on its first control, and Space or Enter press nothing.
TEST_F(PlannerWindowTest, ShownAgainAfterApplyByKeyTheFocusIsOnTheListNotOnApply) {
    ShowAndFocus();
    EXPECT_EQ(GetFocus(), plannerWindow->ProgramList.Handle());
    ClickOn(plannerWindow->OnTimerButton);
    plannerWindow->MinutesEdit.SetText("30");
    plannerWindow->ApplyButton.Focus();
    Pump(50);
    ASSERT_EQ(GetFocus(), plannerWindow->ApplyButton.Handle());
    e2e::PressKey(VK_SPACE);
    Pump(150);
    ASSERT_FALSE(plannerWindow->Visible());
    ASSERT_TRUE(plannerWindow->PlanTimer.Enabled());
    for (int again = 0; again < 2; ++again) {
        ShowAndFocus();
        EXPECT_EQ(GetFocus(), plannerWindow->ProgramList.Handle()) << again;
        EXPECT_NE(GetFocus(), plannerWindow->ApplyButton.Handle()) << again;
        e2e::PressKey(VK_SPACE);
        e2e::PressKey(VK_RETURN);
        Pump(150);
        EXPECT_TRUE(plannerWindow->Visible()) << again;
        plannerWindow->Hide();
        Pump(50);
    }
    EXPECT_EQ(events_, std::vector<std::string>{});
}

TEST_F(PlannerWindowTest, OnTimerZeroRegistersTheShownListQuotedThenSwitchesOff) {
    ShowAndFocus();
    ClickOn(plannerWindow->OnTimerButton);
    ClickOn(plannerWindow->RunProgramsBox);
    for (const char* path : {"C:\\Zeta tools\\z.exe", "C:\\alpha\\a.exe", "C:\\Beta\\b.com"}) plannerWindow->ProgramList.Add(path);
    const std::vector<std::string> shown = plannerWindow->Programs();
    ASSERT_EQ(shown.size(), 3u);
    ClickOn(plannerWindow->ApplyButton);
    plannerWindow->PlanTimer.SetEnabled(false);  // the test ticks by hand from here
    TickAt(TimeOfDayMs(10, 0, 1));
    const std::map<std::string, std::string> expected = {
        {"App0", "\"" + shown[0] + "\""}, {"App1", "\"" + shown[1] + "\""}, {"App2", "\"" + shown[2] + "\""}};
    EXPECT_EQ(events_, std::vector<std::string>{"power off"});
    EXPECT_EQ(keyAtPowerOff_, expected);  // written before the switch-off was asked for
    // Again on each tick of the first minute, not after it.
    for (int i = 2; i <= 61; ++i) TickAt(TimeOfDayMs(10, 0, i % 60, 0) + (i / 60) * 60000);
    EXPECT_EQ(events_.size(), 60u);
    EXPECT_EQ(plannerWindow->TickCounter(), 61);
}

TEST_F(PlannerWindowTest, AnEntryOutsideTheCodePageIsRegisteredIntact) {
    ShowAndFocus();
    ClickOn(plannerWindow->OnTimerButton);
    ClickOn(plannerWindow->RunProgramsBox);
    plannerWindow->ProgramList.Add("C:\\Programme\\Prüfwerk\\ж.exe");
    ClickOn(plannerWindow->ApplyButton);
    plannerWindow->PlanTimer.SetEnabled(false);
    TickAt(TimeOfDayMs(10, 0, 1));
    ASSERT_EQ(events_, std::vector<std::string>{"power off"});
    // Read past the program, as the system reads it at the next logon.
    wchar_t data[256] = {};
    DWORD size = sizeof data - sizeof(wchar_t);
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\TockmereTest\\PlannerWindow", L"App0", RRF_RT_REG_SZ,
                           nullptr, data, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(data), L"\"C:\\Programme\\Prüfwerk\\ж.exe\"");
}

// Read as 0, unreadable minutes would switch off within the first minute: "Apply"
// refuses them. Readable ones arm as the minutes say, negative ones included.
TEST_F(PlannerWindowTest, ApplyRefusesMinutesThatAreNotAWholeNumber) {
    struct Case {
        const char* text;
        std::optional<int> minutes;  // none: refused
    } cases[] = {
        {"99999999999", std::nullopt}, {"12.5", std::nullopt}, {"--3", std::nullopt}, {"-", std::nullopt},
        {"1e3", std::nullopt},         {"0x10", std::nullopt}, {"", std::nullopt},    {"  ", std::nullopt},
        {"5 ", 5},                     {" 7", 7},              {"-3", -3},            {"+4", 4},
        {"0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("minutes '") + c.text + "'");
        // A fresh program each time: an arming lasts until the program ends.
        TearDown();
        SetUp();
        events_.clear();
        ShowAndFocus();
        ClickOn(plannerWindow->OnTimerButton);
        plannerWindow->MinutesEdit.SetText(c.text);
        // A user at the error boxes of this thread while it is busy in the click's handler.
        test_support::BoxUser user(GetCurrentThreadId(), {});
        ClickOn(plannerWindow->ApplyButton);
        const std::vector<std::string> boxes = user.Stop().texts;
        if (!c.minutes) {
            EXPECT_EQ(boxes, std::vector<std::string>{"Invalid numeric input."});
            EXPECT_FALSE(plannerWindow->PlanTimer.Enabled());
            EXPECT_TRUE(plannerWindow->Visible());  // still there to put right
            EXPECT_EQ(plannerWindow->MinutesEdit.Text(), c.text);
            continue;
        }
        EXPECT_EQ(boxes, std::vector<std::string>{});
        EXPECT_TRUE(plannerWindow->PlanTimer.Enabled());
        EXPECT_FALSE(plannerWindow->Visible());
        plannerWindow->PlanTimer.SetEnabled(false);
        int firstFiring = 0;
        for (int i = 0; i < 600 && events_.empty(); ++i) {
            TickAt(timeOfDay_ + 1000);
            if (!events_.empty()) firstFiring = plannerWindow->TickCounter();
        }
        EXPECT_EQ(firstFiring, *c.minutes >= 0 ? 60 * *c.minutes + 1 : 0);
    }
}

// The plan reads the minutes at every tick: text that cannot be read fires nothing.
TEST_F(PlannerWindowTest, MinutesMadeUnreadableAfterApplyFireNothing) {
    ShowAndFocus();
    ClickOn(plannerWindow->OnTimerButton);  // 0 minutes
    ClickOn(plannerWindow->ApplyButton);
    plannerWindow->PlanTimer.SetEnabled(false);
    for (const char* unreadable : {"", "abc", "1.5", "99999999999"}) {
        plannerWindow->MinutesEdit.SetText(unreadable);
        TickAt(timeOfDay_ + 1000);
    }
    EXPECT_EQ(events_, std::vector<std::string>{});
    plannerWindow->MinutesEdit.SetText(" 0 ");
    TickAt(timeOfDay_ + 1000);
    EXPECT_EQ(events_, std::vector<std::string>{"power off"});
    EXPECT_EQ(plannerWindow->TickCounter(), 5);
}

TEST_F(PlannerWindowTest, SwitchOffWithoutTheBoxWritesNothing) {
    ShowAndFocus();
    ClickOn(plannerWindow->OnTimerButton);
    plannerWindow->ProgramList.Add("C:\\a.exe");
    ClickOn(plannerWindow->ApplyButton);
    plannerWindow->PlanTimer.SetEnabled(false);
    TickAt(TimeOfDayMs(10, 0, 1));
    EXPECT_EQ(events_, std::vector<std::string>{"power off"});
    os::UniqueKey key;
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kTestKey, 0, KEY_READ, key.Put()), ERROR_SUCCESS);
}

TEST_F(PlannerWindowTest, OnTimeFiresWhenTheChosenSecondIsCrossed) {
    timeOfDay_ = TimeOfDayMs(23, 59, 58, 300);
    plannerWindow->Apply();  // "On time" at 0:00:00 as the window starts
    plannerWindow->PlanTimer.SetEnabled(false);
    TickAt(TimeOfDayMs(23, 59, 59, 400));
    EXPECT_TRUE(events_.empty());
    TickAt(TimeOfDayMs(0, 0, 0, 450));
    EXPECT_EQ(events_, std::vector<std::string>{"power off"});
    TickAt(TimeOfDayMs(0, 0, 0, 990));  // a second tick in the same second
    EXPECT_EQ(events_.size(), 1u);

    plannerWindow->TimeEdit.SetTime({0, 0, 2});
    TickAt(TimeOfDayMs(0, 0, 2, 100));  // :01 skipped, :02 reached
    EXPECT_EQ(events_.size(), 2u);
}

TEST_F(PlannerWindowTest, SignalPlaysTheChosenSoundAndNeverRegisters) {
    ShowAndFocus();
    ClickOn(plannerWindow->RunProgramsBox);
    plannerWindow->ProgramList.Add("C:\\a.exe");
    ClickOn(plannerWindow->SignalButton);
    plannerWindow->TimeEdit.SetTime({10, 0, 2});
    ClickOn(plannerWindow->ApplyButton);
    plannerWindow->PlanTimer.SetEnabled(false);
    TickAt(TimeOfDayMs(10, 0, 1, 500));
    EXPECT_TRUE(events_.empty());
    TickAt(TimeOfDayMs(10, 0, 2, 500));
    // No file chosen: the empty path, which plays nothing.
    EXPECT_EQ(events_, std::vector<std::string>{"sound "});
    EXPECT_EQ(ReadTestKey(), (std::map<std::string, std::string>{}));
}

// The sound dialog runs modally on this thread; a second thread answers it as a user would.
std::string AnswerSoundDialog(const std::string& typed) {
    std::string outcome = "dialog not answered";
    std::thread user([&] {
        HWND dialog = planner_e2e::WaitForDialog(GetCurrentProcessId());
        if (!dialog) {
            outcome = "no dialog";
            return;
        }
        HWND edit = nullptr;
        for (HWND e : e2e::Children(dialog, "Edit"))
            if (IsWindowVisible(e)) edit = e;
        // Keys sent before the dialog takes the keyboard are lost: answer again while it
        // stays open, and close it at last, so that the modal loop never holds the test.
        const auto closed = [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); };
        for (int attempt = 0; attempt < 3 && !closed(); ++attempt) {
            if (typed.empty()) {
                e2e::PressKey(VK_ESCAPE);
            } else {
                e2e::Click(edit);
                SendMessageA(edit, EM_SETSEL, 0, -1);
                planner_test::TypeText(typed);
                e2e::PressKey(VK_RETURN);
            }
            e2e::WaitUntil(closed, 3000);
        }
        if (!closed()) {
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            outcome = "dialog still open after the answer";
            return;
        }
        outcome = "";
    });
    plannerWindow->ChooseSound();
    user.join();
    return outcome;
}

TEST_F(PlannerWindowTest, OpenChoosesTheSoundAndACancelKeepsIt) {
    ShowAndFocus();
    ClickOn(plannerWindow->SignalButton);
    ASSERT_EQ(AnswerSoundDialog(""), "");
    EXPECT_EQ(plannerWindow->SoundPath(), "");
    ASSERT_EQ(AnswerSoundDialog("C:\\no such\\bell.wav"), "");
    EXPECT_EQ(plannerWindow->SoundPath(), "C:\\no such\\bell.wav");
    ASSERT_EQ(AnswerSoundDialog(""), "");
    EXPECT_EQ(plannerWindow->SoundPath(), "C:\\no such\\bell.wav");

    // The signal plays the chosen file.
    plannerWindow->TimeEdit.SetTime({10, 0, 1});
    plannerWindow->Apply();
    plannerWindow->PlanTimer.SetEnabled(false);
    TickAt(TimeOfDayMs(10, 0, 1, 200));
    EXPECT_EQ(events_, std::vector<std::string>{"sound C:\\no such\\bell.wav"});
}


TEST_F(PlannerWindowTest, EveryControlTellsAScreenReaderWhatItIs) {
    ShowAndFocus();
    // The minutes, the time and the program list have no caption of their own: they
    // are called after the labels that belong to them. The frames by what they frame.
    e2e::ExpectEveryControlNamed(
        plannerWindow->Handle(),
        {{plannerWindow->OptionsFrame.Handle(), &plannerWindow->OptionsFrame, "Shutdown options"},
         {plannerWindow->ProgramsFrame.Handle(), &plannerWindow->ProgramsFrame, "Run after starting"},
         {plannerWindow->OptionsLabel.Handle(), &plannerWindow->OptionsLabel, "Shutdown options"},
         {plannerWindow->MinLabel.Handle(), &plannerWindow->MinLabel, "min"},
         {plannerWindow->ProgramsLabel.Handle(), &plannerWindow->ProgramsLabel, "Run after starting"},
         {plannerWindow->ProgramList.Handle(), &plannerWindow->ProgramList, "Run after starting"},
         {plannerWindow->AddProgramButton.Handle(), &plannerWindow->AddProgramButton, "Add   > >"},
         {plannerWindow->MinutesEdit.Handle(), &plannerWindow->MinutesEdit, "Minutes"},
         {plannerWindow->MinutesEdit.UpDownHandle(), &plannerWindow->MinutesEdit, "Minutes"},
         {plannerWindow->OnTimeButton.Handle(), &plannerWindow->OnTimeButton, "On time"},
         {plannerWindow->OnTimerButton.Handle(), &plannerWindow->OnTimerButton, "On timer"},
         {plannerWindow->RunProgramsBox.Handle(), &plannerWindow->RunProgramsBox, "Use after shutdown options"},
         {plannerWindow->SignalButton.Handle(), &plannerWindow->SignalButton, "Signal"},
         {plannerWindow->OpenSoundButton.Handle(), &plannerWindow->OpenSoundButton, "Open"},
         {plannerWindow->TimeEdit.Handle(), &plannerWindow->TimeEdit, "Time"},
         {FindWindowExA(plannerWindow->TimeEdit.Handle(), nullptr, "msctls_updown32", nullptr), &plannerWindow->TimeEdit, "Time"},
         {plannerWindow->CloseButton.Handle(), &plannerWindow->CloseButton, "Close"},
         {plannerWindow->ApplyButton.Handle(), &plannerWindow->ApplyButton, "Apply"}});
    // The minutes' own text stays the number.
    EXPECT_EQ(plannerWindow->MinutesEdit.Text(), "0");
}

}  // namespace
