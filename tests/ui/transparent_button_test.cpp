// The glyph button: its window text, and the keyboard and mouse with and without a tab stop.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/e2e/Driver.h"
#include "tests/e2e/InProcess.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/TransparentButton.h"

namespace {

using e2e::Pump;

class GlyphForm : public ui::Form {
public:
    // Members are built in the order they are declared below, and the Tab test expects the focus
    // to go First, Second, Button1 in that same order.
    GlyphForm()
        : ui::Form(ui::ToolWindowDesign("TGlyphTestForm", " Glyphs", 300, 120)),
          First(*this, {10, 10, 56, 48}, ui::FrameStyle::Regular),
          Untabbed(*this, {80, 10, 40, 40}, ui::FrameStyle::None),
          Second(*this, {130, 10, 40, 40}, ui::FrameStyle::None),
          Button1(*this, {200, 10, 75, 25}, "Close") {
        for (ui::TransparentButton* b : {&First, &Untabbed, &Second}) b->LoadGlyph("CROSSGLYPH");
        // Untabbed is left as the constructor made it; the Tab test checks that its window style
        // has no WS_TABSTOP.
        First.SetTabStop(true);
        Second.SetTabStop(true);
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

class TransparentButtonTest : public ::testing::Test {
protected:
    // SendInput delivers to whatever window has the foreground, so the form is shown and brought
    // forward first. The pump lets activation and focus settle before a test asks for GetFocus().
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        form = std::make_unique<GlyphForm>();
        form->Show();
        SetForegroundWindow(form->Handle());
        Pump(100);
    }
    // The fixture owns this form itself, so it destroys the form and its windows before the
    // application is reset.
    void TearDown() override {
        form.reset();
        ui::Application::Get().Reset();
    }
    // One half of a key press, so a test can look at the counters between down and up. SendInput
    // only queues the input; the pump handles it before the caller checks anything.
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

// Hint() gives back exactly what was set, while Caption() drops blanks and line breaks at both
// ends only. "  Close   Manager \r\n" becomes "Close   Manager" with its inner blanks kept, the
// line break inside "Options:" stays, and a hint of blanks alone gives an empty caption.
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
    for (const auto& c : cases) {
        form->First.SetHint(c.hint);
        EXPECT_EQ(form->First.Hint(), c.hint);
        EXPECT_EQ(form->First.Caption(), c.text) << c.hint;
    }
}

// Three Tabs close the circle: First, Second, Button1, First. The clicks then start with the focus
// on First, so Untabbed has to count its click and still leave the focus there, while Second
// counts its click and takes the focus.
TEST_F(TransparentButtonTest, TabSkipsAButtonWithoutATabStopAndAClickDoesNotFocusIt) {
    EXPECT_FALSE(GetWindowLongW(form->Untabbed.Handle(), GWL_STYLE) & WS_TABSTOP);
    ASSERT_EQ(GetFocus(), form->First.Handle());  // the first in tab order
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), form->Second.Handle());
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), form->Button1.Handle());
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
    // Enter acts on the way down: the count is already 2 here, and letting go below must not make
    // it 3.
    Key(VK_RETURN, false);
    EXPECT_EQ(form->firstClicks, 2);
    Key(VK_RETURN, true);
    EXPECT_EQ(form->firstClicks, 2);

    // Space held while the focus goes on: neither button clicks.
    Key(VK_SPACE, false);
    // The press went to First, but the release arrives at Second, which never saw Space go down.
    // The counts therefore stay at 2 and 0.
    Press(VK_TAB);
    ASSERT_EQ(GetFocus(), form->Second.Handle());
    Key(VK_SPACE, true);
    EXPECT_EQ(form->firstClicks, 2);
    EXPECT_EQ(form->secondClicks, 0);
    // Other keys do nothing.
    for (WORD key : {WORD('A'), WORD(VK_ESCAPE), WORD(VK_F2)}) Press(key);
    EXPECT_EQ(form->secondClicks, 0);
    // Escape was among the keys, so the form must also still be open.
    EXPECT_TRUE(form->Visible());
}

}  // namespace
