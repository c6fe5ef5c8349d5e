// The spin edit on a real form: what its text reads as, stepping by the arrows and
// the keys, and what typing and pasting do to the real edit.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "tests/e2e/Driver.h"
#include "tests/e2e/InProcess.h"
#include "tests/ui/WideText.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/SpinEdit.h"

namespace {

using e2e::Pump;

class SpinForm : public ui::Form {
public:
    SpinForm()
        : ui::Form(ui::ToolWindowDesign("TSpinTestForm", " Spin", 200, 110)),
          SpinEdit1(*this, {80, 16, 41, 22}, 0, 0, 0),
          Bounded(*this, {80, 46, 41, 22}, 0, 3, 2),
          Negative(*this, {80, 76, 41, 22}, -3, 9, 0) {}
    ui::SpinEdit SpinEdit1;  // as the planner has it: no bounds
    ui::SpinEdit Bounded;
    ui::SpinEdit Negative;
};

// A character typed into the real edit, as the message loop hands it over.
void Type(const ui::SpinEdit& spin, char c) {
    SendMessageA(spin.Handle(), WM_CHAR, static_cast<unsigned char>(c), 1);
}

void PutOnClipboard(HWND owner, const std::string& text) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

// A point in the upper or lower arrow of a spin edit.
POINT ArrowPoint(const ui::SpinEdit& spin, bool up) {
    RECT r;
    GetWindowRect(spin.UpDownHandle(), &r);
    return {(r.left + r.right) / 2, up ? r.top + 4 : r.bottom - 4};
}

class SpinEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        ui::Application::Get().CreateForm(form);
    }
    void TearDown() override { ui::Application::Get().Reset(); }
    // Shown, active, with the keyboard in the given spin edit.
    void ShowWithFocus(ui::SpinEdit& spin) {
        form->Show();
        SetForegroundWindow(form->Handle());
        spin.Focus();
        Pump(100);
        ASSERT_EQ(GetFocus(), spin.Handle());
    }
    SpinForm* form = nullptr;
};

TEST_F(SpinEditTest, TextReadsAsSigned32BitNumberElseAsTheMinimum) {
    constexpr std::optional<int> unreadable;
    struct Case {
        const char* text;
        std::optional<int> number;
    } cases[] = {
        {"", unreadable},
        {"12", 12},  // a readable text is read as it is, even beyond the maximum
        {"-5", -5},
        {"+7", 7},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"1.5", unreadable},
        {"1,5", unreadable},
        {"2147483648", unreadable},
        {"-2147483648", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483649", unreadable},
        {"99999999999999999999", unreadable},
        {"abc", unreadable},
        {" 5", 5},  // leading blanks (pasted) are skipped
        {"  -5", -5},
        {"5 ", unreadable},
        {"- 5", unreadable},
        {"+", unreadable},
        {"-", unreadable},
        {"--5", unreadable},
        {"+-5", unreadable},
        {"0x10", unreadable},
        {"1e3", unreadable},
    };
    for (const Case& c : cases) {
        form->SpinEdit1.SetText(c.text);
        form->Negative.SetText(c.text);
        ASSERT_EQ(form->SpinEdit1.Text(), c.text);
        EXPECT_EQ(form->SpinEdit1.Value(), c.number.value_or(0)) << '"' << c.text << '"';
        EXPECT_EQ(form->Negative.Value(), c.number.value_or(-3)) << '"' << c.text << '"';
        EXPECT_EQ(ui::ReadSpinValue(c.text, 42), c.number.value_or(42)) << '"' << c.text << '"';
    }
}

TEST_F(SpinEditTest, WithoutBoundsTheArrowsAndKeysGoBelowTheMinimum) {
    ShowWithFocus(form->SpinEdit1);
    ASSERT_EQ(form->SpinEdit1.Text(), "0");
    const POINT down = ArrowPoint(form->SpinEdit1, false), up = ArrowPoint(form->SpinEdit1, true);

    // The up-down's own click, its own UDN_DELTAPOS.
    ASSERT_TRUE(e2e::ClickAt(down.x, down.y));
    Pump(150);
    EXPECT_EQ(form->SpinEdit1.Text(), "-1");
    e2e::PressKey(VK_DOWN);
    Pump(100);
    EXPECT_EQ(form->SpinEdit1.Text(), "-2");
    ASSERT_TRUE(e2e::ClickAt(down.x, down.y));
    Pump(150);
    EXPECT_EQ(form->SpinEdit1.Text(), "-3");
    ASSERT_TRUE(e2e::ClickAt(up.x, up.y));
    Pump(150);
    EXPECT_EQ(form->SpinEdit1.Text(), "-2");
    e2e::PressKey(VK_UP);
    e2e::PressKey(VK_UP);
    e2e::PressKey(VK_UP);
    Pump(100);
    EXPECT_EQ(form->SpinEdit1.Text(), "1");
    EXPECT_EQ(form->SpinEdit1.Value(), 1);
    // The keys stay with the edit: they neither move the focus nor reach the other controls.
    EXPECT_EQ(GetFocus(), form->SpinEdit1.Handle());
    EXPECT_EQ(form->Bounded.Text(), "2");
}

TEST_F(SpinEditTest, StepsFromUnreadableTextAndStopAtTheEndsOfTheNumberRange) {
    HWND edit = form->SpinEdit1.Handle();
    struct Case {
        const char* text;
        WPARAM key;
        const char* after;
    } cases[] = {
        {"abc", VK_UP, "1"},  // reads as the minimum 0
        {"", VK_DOWN, "-1"},
        {"1.5", VK_DOWN, "-1"},
        {"2147483647", VK_UP, "2147483647"},    // no wrap to the other end
        {"-2147483648", VK_DOWN, "-2147483648"},
        {"2147483647", VK_DOWN, "2147483646"},
        {"-2147483648", VK_UP, "-2147483647"},
    };
    for (const Case& c : cases) {
        form->SpinEdit1.SetText(c.text);
        SendMessageA(edit, WM_KEYDOWN, c.key, 1);
        EXPECT_EQ(form->SpinEdit1.Text(), c.after) << c.text;
    }
}

TEST_F(SpinEditTest, WithBoundsStepsStopAtThem) {
    ShowWithFocus(form->Bounded);
    HWND edit = form->Bounded.Handle();
    const char* upwards[] = {"3", "3", "3"};
    for (const char* expected : upwards) {
        SendMessageA(edit, WM_KEYDOWN, VK_UP, 1);
        EXPECT_EQ(form->Bounded.Text(), expected);
    }
    const char* downwards[] = {"2", "1", "0", "0"};
    for (const char* expected : downwards) {
        SendMessageA(edit, WM_KEYDOWN, VK_DOWN, 1);
        EXPECT_EQ(form->Bounded.Text(), expected);
    }
    const POINT down = ArrowPoint(form->Bounded, false), up = ArrowPoint(form->Bounded, true);
    ASSERT_TRUE(e2e::ClickAt(down.x, down.y));
    Pump(150);
    EXPECT_EQ(form->Bounded.Text(), "0");
    ASSERT_TRUE(e2e::ClickAt(up.x, up.y));
    Pump(150);
    EXPECT_EQ(form->Bounded.Text(), "1");
    // A value set or typed beyond the bounds: setting keeps to them, a step comes back inside.
    form->Bounded.SetValue(10);
    EXPECT_EQ(form->Bounded.Text(), "3");
    form->Bounded.SetValue(-10);
    EXPECT_EQ(form->Bounded.Text(), "0");
    form->Bounded.SetText("50");
    SendMessageA(edit, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(form->Bounded.Text(), "3");
    form->Negative.SetValue(-7);
    EXPECT_EQ(form->Negative.Text(), "-3");
    // Unbounded, setting keeps the value as given.
    form->SpinEdit1.SetValue(-7);
    EXPECT_EQ(form->SpinEdit1.Text(), "-7");
}

TEST_F(SpinEditTest, TypedCharactersOtherThanNumberCharactersAreRefused) {
    char separator[8] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
    ASSERT_NE(separator[0], '\0');
    ui::SpinEdit& spin = form->SpinEdit1;
    spin.SetText("");
    struct Case {
        char typed;
        std::string after;
    } cases[] = {
        {'-', "-"},
        {'5', "-5"},
        {'a', "-5"},
        {' ', "-5"},
        {'x', "-5"},
        {'\xE9', "-5"},
        {separator[0], std::string("-5") + separator[0]},
        {'\b', "-5"},  // backspace still edits
        {'+', "-5+"},
        {'\b', "-5"},
        {'0', "-50"},
        {'9', "-509"},
    };
    for (const Case& c : cases) {
        Type(spin, c.typed);
        EXPECT_EQ(spin.Text(), c.after) << "after typing code " << (c.typed & 0xFF);
    }
    EXPECT_EQ(spin.Value(), -509);
}

TEST_F(SpinEditTest, ATypedCharacterIsJudgedWholeNotByItsLowByte) {
    // A separator outside the ANSI code page (the Arabic decimal separator).
    wide::DecimalSeparatorSetTo arabic(L"\x066B");
    ASSERT_TRUE(arabic.Set());
    ui::SpinEdit& spin = form->SpinEdit1;
    spin.SetText("");
    struct Case {
        wchar_t typed;
        const wchar_t* after;
    } cases[] = {
        {L'7', L"7"},
        {L'\x0131', L"7"},  // dotless i: its low byte is '1'
        {L'\x012B', L"7"},  // i with macron: its low byte is '+'
        {L'\xFF15', L"7"},  // fullwidth 5: its low byte is a control character
        {L'\x0436', L"7"},  // Cyrillic zhe
        {L'\x066B', L"7\x066B"},  // the user's separator
        {L'\x002E', L"7\x066B"},  // the point is no separator here
        {L'2', L"7\x066B" L"2"},
    };
    for (const Case& c : cases) {
        SendMessageW(spin.Handle(), WM_CHAR, c.typed, 1);
        EXPECT_EQ(wide::WindowText(spin.Handle()), c.after) << "after typing U+" << std::hex << int(c.typed);
    }

    // The same through the keyboard and the message loop.
    ShowWithFocus(spin);
    spin.SetText("");
    e2e::TypeText(L"1\x0131\x066B\xFF15" L"5\x0436");
    Pump(150);
    EXPECT_EQ(wide::WindowText(spin.Handle()), L"1\x066B" L"5");
}

TEST_F(SpinEditTest, KeysTypedOnTheKeyboardAreFilteredToo) {
    ShowWithFocus(form->SpinEdit1);
    form->SpinEdit1.SetText("");
    for (WORD key : {WORD('1'), WORD('A'), WORD('2'), WORD(VK_SPACE), WORD('Q'), WORD('3')})
        e2e::PressKey(key);
    Pump(150);
    EXPECT_EQ(form->SpinEdit1.Text(), "123");
}

TEST_F(SpinEditTest, PastedTextIsTakenUnfiltered) {
    ui::SpinEdit& spin = form->SpinEdit1;
    PutOnClipboard(form->Handle(), "abc");
    spin.SetText("");
    SendMessageA(spin.Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(spin.Text(), "abc");
    EXPECT_EQ(spin.Value(), 0);  // unreadable: the minimum

    // Ctrl+V types a control character, which the filter lets the edit act on.
    PutOnClipboard(form->Handle(), " 12");
    spin.SetText("");
    Type(spin, 0x16);
    EXPECT_EQ(spin.Text(), " 12");
    EXPECT_EQ(spin.Value(), 12);
}

TEST_F(SpinEditTest, TheEditIsATabStopAndTheArrowsAreNot) {
    for (ui::SpinEdit* spin : {&form->SpinEdit1, &form->Bounded, &form->Negative}) {
        char name[32] = {};
        GetClassNameA(spin->Handle(), name, sizeof name);
        EXPECT_STREQ(name, "Edit");
        GetClassNameA(spin->UpDownHandle(), name, sizeof name);
        EXPECT_STREQ(name, UPDOWN_CLASSA);
        EXPECT_TRUE(GetWindowLongA(spin->Handle(), GWL_STYLE) & WS_TABSTOP);
        EXPECT_FALSE(GetWindowLongA(spin->UpDownHandle(), GWL_STYLE) & WS_TABSTOP);
        const auto buddy = SendMessageA(spin->UpDownHandle(), UDM_GETBUDDY, 0, 0);
        EXPECT_EQ(reinterpret_cast<HWND>(buddy), spin->Handle());
    }
    ShowWithFocus(form->SpinEdit1);
    e2e::PressKey(VK_TAB);
    Pump(100);
    EXPECT_EQ(GetFocus(), form->Bounded.Handle());
    e2e::PressKey(VK_TAB);
    Pump(100);
    EXPECT_EQ(GetFocus(), form->Negative.Handle());
}

// A character typed on the keyboard, as the system delivers it.
void TypeKey(wchar_t c) {
    e2e::TypeText(std::wstring(1, c));
    Pump(100);
}

// Another top-level window takes the activation and gives it back.
void LeaveAndComeBack(HWND form) {
    HWND other = CreateWindowExW(0, L"STATIC", L"Other", WS_POPUP | WS_VISIBLE, 400, 400, 80, 40, nullptr, nullptr,
                                 nullptr, nullptr);
    SetForegroundWindow(other);
    Pump(100);
    EXPECT_NE(GetActiveWindow(), form);
    SetForegroundWindow(form);
    Pump(100);
    DestroyWindow(other);
}

TEST_F(SpinEditTest, ReachedByTheKeyboardItsTextIsReplacedByWhatIsTyped) {
    struct Case {
        const char* how;
        std::function<void()> reach;  // puts the focus into form->Bounded, which holds "2"
        const char* after;            // its text once "1" is typed
    } cases[] = {
        {"Tab", [&] { form->SpinEdit1.Focus(); Pump(50); e2e::PressKey(VK_TAB); }, "1"},
        {"Shift+Tab", [&] { form->Negative.Focus(); Pump(50); e2e::PressChord(VK_SHIFT, VK_TAB); }, "1"},
        {"the form activated again", [&] { form->Bounded.Focus(); Pump(50); LeaveAndComeBack(form->Handle()); }, "1"},
        // A click puts the caret where it points: here after the text.
        {"a click after the text", [&] {
             RECT r;
             GetWindowRect(form->Bounded.Handle(), &r);
             e2e::ClickAt(r.right - 4, (r.top + r.bottom) / 2);
         }, "21"},
    };
    ShowWithFocus(form->SpinEdit1);
    for (const Case& c : cases) {
        form->Bounded.SetValue(2);
        c.reach();
        Pump(100);
        ASSERT_EQ(GetFocus(), form->Bounded.Handle()) << c.how;
        TypeKey(L'1');
        EXPECT_EQ(form->Bounded.Text(), c.after) << c.how;
    }
}

TEST_F(SpinEditTest, EditAndArrowsFillThePlaceTogether) {
    ui::SpinEdit& spin = form->SpinEdit1;
    RECT edit, arrows;
    GetWindowRect(spin.Handle(), &edit);
    GetWindowRect(spin.UpDownHandle(), &arrows);
    MapWindowPoints(HWND_DESKTOP, form->Handle(), reinterpret_cast<POINT*>(&edit), 2);
    MapWindowPoints(HWND_DESKTOP, form->Handle(), reinterpret_cast<POINT*>(&arrows), 2);
    EXPECT_EQ(edit.left, 80);
    EXPECT_EQ(edit.top, 16);
    EXPECT_EQ(edit.bottom, 16 + 22);
    EXPECT_EQ(arrows.right, 80 + 41);
    EXPECT_LE(arrows.left, edit.right);  // touching or overlapping the edit's border
    EXPECT_GT(arrows.left, edit.left + 41 / 2);
}

TEST_F(SpinEditTest, ArrowsAreDisabledAndHiddenWithTheEdit) {
    ui::SpinEdit& spin = form->SpinEdit1;
    spin.SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(spin.UpDownHandle()));
    spin.SetEnabled(true);
    EXPECT_TRUE(IsWindowEnabled(spin.UpDownHandle()));
    spin.SetVisible(false);
    EXPECT_FALSE(GetWindowLongA(spin.UpDownHandle(), GWL_STYLE) & WS_VISIBLE);
    spin.SetVisible(true);
    EXPECT_TRUE(GetWindowLongA(spin.UpDownHandle(), GWL_STYLE) & WS_VISIBLE);
}

}  // namespace
