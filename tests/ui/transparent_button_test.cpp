// The glyph button: its window text, and the keyboard and mouse with and without a tab stop.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/Driver.h"
#include "tests/e2e/InProcess.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/TransparentButton.h"

namespace {

using e2e::Pump;

// The tooltip windows owned by a form.
std::vector<HWND> TooltipsOf(HWND form) {
    std::vector<HWND> tips;
    // A tooltip is a popup window, not a child of the form, so it is picked out by window class
    // and owner from the windows of this process.
    for (HWND w : e2e::ProcessWindows(GetCurrentProcessId()))
        if (e2e::ClassOf(w) == TOOLTIPS_CLASSA && GetWindow(w, GW_OWNER) == form) tips.push_back(w);
    return tips;
}

// The text a tooltip holds for one tool of `form`; "(none)" when it holds no such tool.
std::wstring ToolText(HWND tip, HWND form, HWND tool) {
    wchar_t text[512] = {};
    TOOLINFOW info{};
    // The control checks cbSize, and it finds a tool by hwnd and uId together; here uId is the
    // tool's own window handle.
    info.cbSize = sizeof info;
    info.hwnd = form;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    // With lpszText still null this only asks whether the tool exists. The text is fetched
    // afterwards, into a buffer of the 512 characters named in the message.
    if (!SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info))) return L"(none)";
    info.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&info));
    return text;
}

// Three glyph buttons and an ordinary one, with a click counter for each glyph button. Members are
// constructed in the order they are declared, and the Tab test expects the focus to go First,
// Second, Button1, so reordering them can change what it sees.
class GlyphForm : public ui::Form {
public:
    GlyphForm()
        : ui::Form(ui::ToolWindowDesign("TGlyphTestForm", " Glyphs", 300, 120)),
          First(*this, {10, 10, 56, 48}, ui::FrameStyle::Regular),
          Untabbed(*this, {80, 10, 40, 40}, ui::FrameStyle::None),
          Second(*this, {130, 10, 40, 40}, ui::FrameStyle::None),
          Button1(*this, {200, 10, 75, 25}, "Close") {
        for (ui::TransparentButton* b : {&First, &Untabbed, &Second}) b->LoadGlyph("CROSSGLYPH");
        // Untabbed gets no such call: the tests rely on a button having no tab stop until it is
        // given one.
        First.SetTabStop(true);
        Second.SetTabStop(true);
        // The handlers hold this form's address, so the form has to stay where it was built.
        First.OnClick = [this] { ++firstClicks; };
        Untabbed.OnClick = [this] { ++untabbedClicks; };
        Second.OnClick = [this] { ++secondClicks; };
    }
    ui::TransparentButton First;
    ui::TransparentButton Untabbed;
    ui::TransparentButton Second;
    ui::Button Button1;
    int firstClicks = 0, untabbedClicks = 0, secondClicks = 0;
};

// Builds a new shown form for each test, so the click counters start at zero and no hint or
// tooltip is carried over.
class TransparentButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        form = std::make_unique<GlyphForm>();
        form->Show();
        SetForegroundWindow(form->Handle());
        // Activation reaches the window through the window system, later on a busy machine.
        e2e::PumpUntil([&] { return e2e::FocusIn(form->Handle()); }, 5000);
    }
    void TearDown() override {
        // The form is destroyed while the application is still set up, the reverse of the order in
        // SetUp.
        form.reset();
        ui::Application::Get().Reset();
    }
    // Sends one half of a key stroke, so that a test can look at the button between press and
    // release. SendInput only queues the input; the pump lets the form handle it before the caller
    // checks anything.
    void Key(WORD key, bool up) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        SendInput(1, &in, sizeof in);
        Pump(60);
    }
    void Press(WORD key) {
        Key(key, false);
        Key(key, true);
    }
    std::unique_ptr<GlyphForm> form;
};

TEST_F(TransparentButtonTest, ItsTextIsItsHintWithoutTheBlanksAroundIt) {
    const struct {
        const char* hint;
        const char* text;
    } cases[] = {
        {" VeroZuveReruzera", "VeroZuveReruzera"},
        {"***Optimize NOW***", "***Optimize NOW***"},
        {"  Close   Manager \r\n", "Close   Manager"},
        {"Options:\r\n- DuzIvirarodu", "Options:\r\n- DuzIvirarodu"},
        {"   ", ""},
    };
    // Hint gives the string back unchanged, and only the caption is trimmed, at both ends: "
    // Close   Manager \r\n" becomes "Close   Manager", with the inner blanks kept. A hint of
    // blanks alone leaves an empty caption, replacing the one from the case before.
    for (const auto& c : cases) {
        form->First.SetHint(c.hint);
        EXPECT_EQ(form->First.Hint(), c.hint);
        EXPECT_EQ(form->First.Caption(), c.text) << c.hint;
    }
}

TEST_F(TransparentButtonTest, TabSkipsAButtonWithoutATabStopAndAClickDoesNotFocusIt) {
    EXPECT_FALSE(GetWindowLongW(form->Untabbed.Handle(), GWL_STYLE) & WS_TABSTOP);
    ASSERT_EQ(GetFocus(), form->First.Handle());  // the first in tab order
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), form->Second.Handle());
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), form->Button1.Handle());
    // From the last control Tab wraps round to the first, which also puts the focus on First for
    // the click below.
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), form->First.Handle());

    ASSERT_TRUE(e2e::Click(form->Untabbed.Handle()));
    Pump(100);
    EXPECT_EQ(form->untabbedClicks, 1);
    EXPECT_EQ(GetFocus(), form->First.Handle()) << "the focus moved to a button without a tab stop";
    ASSERT_TRUE(e2e::Click(form->Second.Handle()));
    Pump(100);
    EXPECT_EQ(form->secondClicks, 1);
    EXPECT_EQ(GetFocus(), form->Second.Handle()) << "a click puts the focus on a button with a tab stop";
}

TEST_F(TransparentButtonTest, SpaceClicksWhenLetGoEnterAtOnceAndAHeldSpaceLeftBehindClicksNothing) {
    ASSERT_EQ(GetFocus(), form->First.Handle());
    Key(VK_SPACE, false);
    EXPECT_EQ(form->firstClicks, 0);
    Key(VK_SPACE, true);
    EXPECT_EQ(form->firstClicks, 1);
    // Enter counts on the press, taking the count from 1 to 2; its release must leave it at 2.
    Key(VK_RETURN, false);
    EXPECT_EQ(form->firstClicks, 2);
    Key(VK_RETURN, true);
    EXPECT_EQ(form->firstClicks, 2);

    // Space held while the focus goes on: neither button clicks.
    Key(VK_SPACE, false);
    // Tab goes down and up while Space is still held, so First sees the press of Space and Second
    // only its release.
    Press(VK_TAB);
    ASSERT_EQ(GetFocus(), form->Second.Handle());
    Key(VK_SPACE, true);
    EXPECT_EQ(form->firstClicks, 2);
    EXPECT_EQ(form->secondClicks, 0);
    // Other keys do nothing.
    for (WORD key : {WORD('A'), WORD(VK_ESCAPE), WORD(VK_F2)}) Press(key);
    EXPECT_EQ(form->secondClicks, 0);
    // Escape was among the keys pressed, and it must not have closed or hidden the form.
    EXPECT_TRUE(form->Visible());
}

// Every hint of a form is a tool of the form's one tooltip, each with its own text;
// setting a hint again changes its text and adds no tool.
TEST_F(TransparentButtonTest, TheHintsOfAFormAreToolsOfItsOneTooltip) {
    EXPECT_TRUE(TooltipsOf(form->Handle()).empty()) << "a tooltip before any hint";
    const struct {
        ui::TransparentButton* button;
        const char* hint;
        const wchar_t* text;
    } cases[] = {
        {&form->First, "***Optimize NOW***", L"***Optimize NOW***"},
        {&form->Untabbed, "Options:\r\n- DuzIvirarodu", L"Options:\r\n- DuzIvirarodu"},
        {&form->Second, " VeroZuveReruzera", L" VeroZuveReruzera"},
    };
    // The tooltip appears with the first hint, and the later hints have to join it.
    for (const auto& c : cases) c.button->SetHint(c.hint);
    std::vector<HWND> tips = TooltipsOf(form->Handle());
    ASSERT_EQ(tips.size(), 1u);
    const HWND tip = tips[0];
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 3);
    // The tooltip keeps the leading blank of " VeroZuveReruzera", which the button's caption
    // drops.
    for (const auto& c : cases) EXPECT_EQ(ToolText(tip, form->Handle(), c.button->Handle()), c.text) << c.hint;
    // Button1 was given no hint, so it must not be a tool at all.
    EXPECT_EQ(ToolText(tip, form->Handle(), form->Button1.Handle()), L"(none)");

    form->Untabbed.SetHint("Close Manager");
    tips = TooltipsOf(form->Handle());
    ASSERT_EQ(tips.size(), 1u);
    // The same window must still be in use, not a new one put in place of the old.
    EXPECT_EQ(tips[0], tip);
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 3);
    EXPECT_EQ(ToolText(tip, form->Handle(), form->Untabbed.Handle()), L"Close Manager");
    EXPECT_EQ(ToolText(tip, form->Handle(), form->First.Handle()), L"***Optimize NOW***");
    EXPECT_EQ(ToolText(tip, form->Handle(), form->Second.Handle()), L" VeroZuveReruzera");
}

// The shared tooltip shows the hint of the button the pointer rests on, one after the other.
TEST_F(TransparentButtonTest, TheSharedTooltipShowsTheHintOfTheButtonUnderThePointer) {
    form->First.SetHint("***Optimize NOW***");
    form->Second.SetHint("Close Manager");
    const std::vector<HWND> tips = TooltipsOf(form->Handle());
    ASSERT_EQ(tips.size(), 1u);
    const HWND tip = tips[0];
    // Second comes before First so that the pointer passes from one button to the other and the
    // same tooltip has to change its tool.
    for (const ui::TransparentButton* button : {&form->Second, &form->First}) {
        RECT r;
        GetWindowRect(button->Handle(), &r);
        ASSERT_TRUE(e2e::MovePointer((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        TOOLINFOW current{};
        bool shown = false;
        // A tooltip appears only after a delay, so this polls up to 100 times and stops as soon as
        // the right tool shows.
        for (int i = 0; i < 100 && !shown; ++i) {
            Pump(30);
            current = {};
            current.cbSize = sizeof current;
            // Visibility alone is not enough, since the tooltip may still be up for the previous
            // button; the current tool must be this button's window.
            shown = IsWindowVisible(tip) && SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&current)) &&
                    current.uId == reinterpret_cast<UINT_PTR>(button->Handle());
        }
        EXPECT_TRUE(shown) << button->Hint();
        wchar_t text[128] = {};
        GetWindowTextW(tip, text, 128);
        // If the window text is empty, the text is asked for through the tool that the last poll
        // left in current.
        if (!text[0]) {
            current.lpszText = text;
            SendMessageW(tip, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&current));
        }
        EXPECT_EQ(std::wstring(text), std::wstring(button->Hint().begin(), button->Hint().end()));
    }
}

}  // namespace
