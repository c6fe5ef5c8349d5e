// The kit's standard controls on one form, built in-process: classes, places,
// tab order, radio groups, the keyboard, and the colours as they reach the screen.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/Driver.h"
#include "tests/e2e/InProcess.h"
#include "tests/support/ErrorBoxAnswer.h"
#include "ui/Application.h"
#include "ui/Bevel.h"
#include "ui/Button.h"
#include "ui/Cursor.h"
#include "ui/DriveComboBox.h"
#include "ui/Form.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/ListView.h"
#include "ui/PaintBox.h"
#include "ui/SpinEdit.h"
#include "ui/TimePicker.h"

namespace {

using e2e::Pump;
using e2e::ClassOf;
using e2e::PlaceIn;

// The radio captions are drawn in these colours, and the screen test later looks for pixels of
// exactly the same values.
constexpr COLORREF kRed = RGB(255, 0, 0), kYellow = RGB(255, 255, 0), kLime = RGB(0, 255, 0);

// The three radio buttons differ in text colour alone; they share a default FontSpec.
ui::RadioButton::Style Colored(COLORREF c) { return {.textColor = c, .font = ui::FontSpec{}}; }

// A form with the kit's controls and handlers that merely count, so a test can act on a control
// and then read what fired. OptionsBox is created between NormalButton and FastButton on purpose
// of the tests below: the radio group has to hold together across it.
class ControlsForm : public ui::Form {
public:
    // Places are given as left, top, width and height, while the tests compare edges: the group's
    // {3, 110, 142, 73} ends at 145 and 183.
    ControlsForm()
        : ui::Form(ui::ToolWindowDesign("TControlsForm", "Controls", 480, 330)),
          Frame(*this, {2, 2, 255, 105}),
          Graph(*this, {4, 4, 250, 100}),
          Group(*this, {3, 110, 142, 73}, "Ram info"),
          GroupLabel(Group, 16, 24, "In all : 499 Mb"),
          Title(*this, 270, 90, "Shutdown options", true),
          Plain(*this, 270, 110, "Shutdown options"),
          FindButton(*this, {150, 120, 75, 25}, "Find NOW"),
          SlowButton(*this, {262, 18, 43, 17}, "Slow", false, Colored(kRed)),
          NormalButton(*this, {262, 36, 53, 17}, "Normal", true, Colored(kYellow)),
          OptionsBox(*this, {150, 150, 153, 17}, "Use after shutdown options"),
          FastButton(*this, {262, 54, 41, 17}, "Fast", false, Colored(kLime)),
          CloseButton(*this, {230, 120, 75, 25}, "Close"),
          MaskList(*this, {0, 200, 137, 121}, {{"Masks", 113}}, {.checkBoxes = true, .editable = true}),
          DriveBox(*this, {150, 200, 153, 19}),
          MinutesEdit(*this, {150, 230, 41, 22}, 0, 0, 0),
          TimeEdit(*this, {200, 230, 73, 21}) {
        // Added out of order, so the sorted rows read back later show that the list sorts them.
        for (const char* mask : {"*.tmp", "~*.*", "*.bak", "Thumbs.db"}) MaskList.Add(mask);
        // The handlers capture this, which holds because the controls are members of the form they
        // point to.
        FindButton.OnClick = [this] { ++findClicks; };
        CloseButton.OnClick = [this] { ++closeClicks; };
        // Each radio button logs its own number, 1 to 3 from top to bottom, so clicks keeps the
        // order of events as well as their count.
        SlowButton.OnClick = [this] { clicks.push_back(1); };
        NormalButton.OnClick = [this] { clicks.push_back(2); };
        FastButton.OnClick = [this] { clicks.push_back(3); };
        OptionsBox.OnClick = [this] { ++checkClicks; };
    }

    // The declaration order of these members is the order in which they are constructed, whatever
    // the initializer list says. The tab test depends on it, and Group has to precede GroupLabel,
    // which takes it as parent.
    ui::Bevel Frame;
    ui::PaintBox Graph;
    ui::GroupBox Group;
    ui::Label GroupLabel;
    ui::Label Title;
    ui::Label Plain;
    ui::Button FindButton;
    ui::RadioButton SlowButton;
    ui::RadioButton NormalButton;
    ui::CheckBox OptionsBox;
    ui::RadioButton FastButton;
    ui::Button CloseButton;
    ui::ListView MaskList;
    ui::DriveComboBox DriveBox;
    ui::SpinEdit MinutesEdit;
    ui::TimePicker TimeEdit;

    // Raised by the handlers alone, so a change made from code that fires no event leaves them as
    // they were.
    int findClicks = 0, closeClicks = 0, checkClicks = 0;
    std::vector<int> clicks;
};

// Filled in by CreateForm for each test and used between SetUp and TearDown. Being global, it can
// be reached from lambdas that capture nothing.
ControlsForm* Controls = nullptr;

// Builds the application and the form anew for each test, so clicks, checks and focus do not carry
// over from one to the next.
class Controls_ : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        ui::Application::Get().CreateForm(Controls);
        Controls->Show();
        // Simulated keys go to the foreground window, so the keyboard tests need the form in front
        // with the focus inside it.
        SetForegroundWindow(Controls->Handle());
        Pump(200);
        // Activation reaches the window through the window system, later on a busy machine.
        e2e::PumpUntil([] { return e2e::FocusIn(Controls->Handle()); }, 5000);
    }
    void TearDown() override { ui::Application::Get().Reset(); }
};

TEST_F(Controls_, EachIsARealSystemControlAtItsPlace) {
    struct Expected {
        ui::Control* control;
        const char* className;
        // As edges, so right and bottom are the position plus the designed size.
        RECT place;  // in the parent's client coordinates
    } expected[] = {
        {&Controls->Group, "Button", {3, 110, 145, 183}},
        {&Controls->FindButton, "Button", {150, 120, 225, 145}},
        {&Controls->SlowButton, "Button", {262, 18, 305, 35}},
        {&Controls->NormalButton, "Button", {262, 36, 315, 53}},
        {&Controls->FastButton, "Button", {262, 54, 303, 71}},
        {&Controls->OptionsBox, "Button", {150, 150, 303, 167}},
        {&Controls->Graph, "TPaintBox", {4, 4, 254, 104}},
        {&Controls->Frame, "TBevel", {2, 2, 257, 107}},
        {&Controls->MaskList, "SysListView32", {0, 200, 137, 321}},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(ClassOf(e.control->Handle()), e.className);
        const RECT r = PlaceIn(Controls->Handle(), e.control->Handle());
        EXPECT_EQ(r.left, e.place.left) << e.className;
        EXPECT_EQ(r.top, e.place.top) << e.className;
        EXPECT_EQ(r.right, e.place.right) << e.className;
        EXPECT_EQ(r.bottom, e.place.bottom) << e.className;
    }
    // The picker is as wide as designed, or wider where the user's time format needs it.
    EXPECT_EQ(ClassOf(Controls->TimeEdit.Handle()), "SysDateTimePick32");
    const RECT time = PlaceIn(Controls->Handle(), Controls->TimeEdit.Handle());
    EXPECT_EQ(time.left, 200);
    EXPECT_EQ(time.top, 230);
    EXPECT_GE(time.right, 273);
    EXPECT_EQ(time.bottom, 251);
    EXPECT_EQ(ClassOf(Controls->GroupLabel.Handle()), "Static");
    EXPECT_EQ(ClassOf(Controls->DriveBox.Handle()), "ComboBoxEx32");
    const RECT drive = PlaceIn(Controls->Handle(), Controls->DriveBox.Handle());
    EXPECT_EQ(drive.left, 150);
    EXPECT_EQ(drive.top, 200);
    EXPECT_EQ(drive.right, 303);
    // The spin edit is an edit and the system's arrows, filling its place together.
    EXPECT_EQ(ClassOf(Controls->MinutesEdit.Handle()), "Edit");
    EXPECT_EQ(ClassOf(Controls->MinutesEdit.UpDownHandle()), "msctls_updown32");
    const RECT edit = PlaceIn(Controls->Handle(), Controls->MinutesEdit.Handle());
    const RECT arrows = PlaceIn(Controls->Handle(), Controls->MinutesEdit.UpDownHandle());
    EXPECT_EQ(edit.left, 150);
    EXPECT_EQ(edit.top, 230);
    // The edit starts at 150 and the arrows end at 150 + 41 = 191, so the designed width covers
    // the two together.
    EXPECT_EQ(arrows.right, 191);
    // The rows in the system's own string order: symbols before letters.
    EXPECT_EQ(e2e::ReadListView(Controls->MaskList.Handle()),
              (std::vector<std::vector<std::string>>{{"*.bak"}, {"*.tmp"}, {"~*.*"}, {"Thumbs.db"}}));
    // Ties the row order above to the system's comparison: by character code "~" would come after
    // "T", but the system sorts it first.
    EXPECT_LT(lstrcmpA("~*.*", "Thumbs.db"), 0);
    EXPECT_EQ(Controls->FindButton.Caption(), "Find NOW");
    // Real controls answer the usual messages.
    EXPECT_EQ(e2e::TextOf(Controls->OptionsBox.Handle()), "Use after shutdown options");
    // Asked through the window message and not through the class, so it is the control itself that
    // holds the check.
    EXPECT_EQ(SendMessageA(Controls->NormalButton.Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(e2e::TextOf(Controls->GroupLabel.Handle()), "In all : 499 Mb");
}

TEST_F(Controls_, LabelsSitInTheirGroupBoxAndSizeThemselvesToTheirText) {
    ui::Label& label = Controls->GroupLabel;
    // As a child of the group box, the label has its 16 and 24 measured from the box's client area
    // and not from the form's.
    EXPECT_EQ(GetParent(label.Handle()), Controls->Group.Handle());
    RECT r = PlaceIn(Controls->Group.Handle(), label.Handle());
    EXPECT_EQ(r.left, 16);
    EXPECT_EQ(r.top, 24);

    // Measures the text independently, in the font the label reports for itself. The font is
    // selected after the device context is made, so it is put back before the context goes.
    auto extent = [](const ui::Label& l, const std::string& text) {
        os::ScreenDC dc(l.Handle());
        os::Selected font(dc.Get(), reinterpret_cast<HFONT>(SendMessageA(l.Handle(), WM_GETFONT, 0, 0)));
        SIZE s{};
        GetTextExtentPoint32A(dc.Get(), text.c_str(), static_cast<int>(text.size()), &s);
        return s;
    };
    // The lengths go down to one character and then up past the original, so the label has to
    // shrink as well as grow.
    for (const std::string text : {"Free : 117.737 Mb", "x", "In all : 65536 Mb and then some more"}) {
        label.SetText(text);
        EXPECT_EQ(label.Text(), text);
        RECT now;
        GetClientRect(label.Handle(), &now);
        const SIZE want = extent(label, text);
        // Compared exactly: the label leaves no margin around its text.
        EXPECT_EQ(now.right, want.cx) << text;
        EXPECT_EQ(now.bottom, want.cy) << text;
    }
    // The bold one is wider than the same text in the form's font, and is in the form's face.
    RECT bold, plain;
    // A client rectangle starts at 0, so right is the width.
    GetClientRect(Controls->Title.Handle(), &bold);
    GetClientRect(Controls->Plain.Handle(), &plain);
    EXPECT_GT(bold.right, plain.right);
    LOGFONTA f{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Controls->Title.Handle(), WM_GETFONT, 0, 0)), sizeof f, &f);
    EXPECT_EQ(f.lfWeight, FW_BOLD);
    // A negative height asks for the characters themselves to be 11 pixels tall, without the
    // internal leading a positive height would include.
    EXPECT_EQ(f.lfHeight, -11);
}

TEST_F(Controls_, TabOrderIsDeclarationOrderWithOneStopPerRadioGroup) {
    // Tab stops: FindButton, the checked radio (Normal), OptionsBox, CloseButton, then the
    // list, drive box, spin edit and time picker; the arrows of the spin edit are none.
    std::vector<HWND> order;
    // Passing no control asks for the first tab stop on the form.
    HWND first = GetNextDlgTabItem(Controls->Handle(), nullptr, FALSE);
    // GetNextDlgTabItem goes round in a circle, so the walk ends when the first control comes up
    // again; the limit of 20 stops it if that does not happen.
    for (HWND w = first; w && order.size() < 20; w = GetNextDlgTabItem(Controls->Handle(), w, FALSE)) {
        if (!order.empty() && w == first) break;
        order.push_back(w);
    }
    const std::vector<HWND> expected = {Controls->FindButton.Handle(),   Controls->NormalButton.Handle(),
                                        Controls->OptionsBox.Handle(), Controls->CloseButton.Handle(),
                                        Controls->MaskList.Handle(), Controls->DriveBox.Handle(),
                                        Controls->MinutesEdit.Handle(), Controls->TimeEdit.Handle()};
    // Asserted before the loop, which indexes both lists with the same counter.
    ASSERT_EQ(order.size(), expected.size());
    for (size_t i = 0; i < order.size(); ++i)  // a composite control may put the stop on its inner part
        EXPECT_TRUE(order[i] == expected[i] || IsChild(expected[i], order[i])) << i << " " << ClassOf(order[i]);
    // The bevel lies beneath everything and takes no focus.
    EXPECT_EQ(GetWindow(Controls->Frame.Handle(), GW_HWNDNEXT), nullptr);
}

TEST_F(Controls_, KeyboardMovesByTabClicksByEnterAndWalksTheRadioGroupByArrows) {
    // Fatal, because keys sent while another window is in front would go to that window.
    ASSERT_EQ(GetForegroundWindow(), Controls->Handle());
    // Activation puts the focus on the first control in tab order.
    EXPECT_EQ(GetFocus(), Controls->FindButton.Handle());
    e2e::PressKey(VK_RETURN);
    Pump();
    EXPECT_EQ(Controls->findClicks, 1);

    e2e::PressKey(VK_TAB);
    Pump();
    // One Tab skips SlowButton, which comes earlier in the group, because the group is entered at
    // its checked button.
    EXPECT_EQ(GetFocus(), Controls->NormalButton.Handle());
    e2e::PressKey(VK_DOWN);
    Pump();
    // The arrow goes from Normal straight to Fast, past OptionsBox, which was created between them
    // but is not part of the group.
    EXPECT_EQ(GetFocus(), Controls->FastButton.Handle());
    EXPECT_TRUE(Controls->FastButton.Checked());
    EXPECT_FALSE(Controls->NormalButton.Checked());
    e2e::PressKey(VK_DOWN);  // wraps to the first of the group
    Pump();
    EXPECT_TRUE(Controls->SlowButton.Checked());
    // Arrow keys check the button they reach and fire its click: 3 for Fast, then 1 after the wrap
    // to Slow.
    EXPECT_EQ(Controls->clicks, (std::vector<int>{3, 1}));

    e2e::PressKey(VK_TAB);
    Pump();
    EXPECT_EQ(GetFocus(), Controls->OptionsBox.Handle());
    e2e::PressKey(VK_SPACE);
    Pump();
    EXPECT_TRUE(Controls->OptionsBox.Checked());
    EXPECT_EQ(Controls->checkClicks, 1);

    e2e::PressKey(VK_TAB);
    Pump();
    EXPECT_EQ(GetFocus(), Controls->CloseButton.Handle());
    e2e::PressKey(VK_RETURN);
    Pump();
    EXPECT_EQ(Controls->closeClicks, 1);
    // The second Enter went to the focused Close button, so the count for Find stays at the 1 from
    // before.
    EXPECT_EQ(Controls->findClicks, 1);

    // Shift+Tab goes back; the radio group's stop is now the checked one.
    INPUT shift[2]{};
    shift[0].type = shift[1].type = INPUT_KEYBOARD;
    shift[0].ki.wVk = shift[1].ki.wVk = VK_SHIFT;
    shift[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &shift[0], sizeof(INPUT));
    e2e::PressKey(VK_TAB);
    e2e::PressKey(VK_TAB);
    // Without the release, Shift would stay down for the input that follows. The two Tabs led from
    // Close to OptionsBox and on to the radio group.
    SendInput(1, &shift[1], sizeof(INPUT));
    Pump();
    EXPECT_EQ(GetFocus(), Controls->SlowButton.Handle());
}

// Clicks come by message, from code and by mouse in turn, and after each the whole group is looked
// at, not just the button touched.
TEST_F(Controls_, ExactlyOneRadioIsCheckedAndItsClickFiresOnlyWhenItBecomesChecked) {
    // In the order of the numbers the handlers log, so button n sits at index n - 1.
    ui::RadioButton* radios[] = {&Controls->SlowButton, &Controls->NormalButton, &Controls->FastButton};
    // Returns the numbers of the checked buttons as a list, so none or two checked at once would
    // fail the comparison as well.
    auto checkedOnes = [&] {
        std::vector<int> on;
        for (int i = 0; i < 3; ++i)
            if (radios[i]->Checked()) on.push_back(i + 1);
        return on;
    };
    EXPECT_EQ(checkedOnes(), std::vector<int>{2});
    // BM_CLICK goes through the button's own mouse handling, as a click does.
    struct Step {
        int click;
        // The whole log up to this step. Clicking 2 first adds nothing because Normal starts
        // checked; 1 is logged once although it is clicked twice; then come 3 and a single 2.
        std::vector<int> firedSoFar;
    } steps[] = {{2, {}}, {1, {1}}, {1, {1}}, {3, {1, 3}}, {2, {1, 3, 2}}, {2, {1, 3, 2}}};
    for (const Step& s : steps) {
        SendMessageA(radios[s.click - 1]->Handle(), BM_CLICK, 0, 0);
        Pump(30);
        EXPECT_EQ(checkedOnes(), std::vector<int>{s.click});
        EXPECT_EQ(Controls->clicks, s.firedSoFar);
    }
    // From code: the group follows, no event.
    Controls->FastButton.SetChecked(true);
    EXPECT_EQ(checkedOnes(), std::vector<int>{3});
    // Still the three entries from the steps above: SetChecked moved the check without firing a
    // click.
    EXPECT_EQ(Controls->clicks.size(), 3u);
    // A real click on the screen as well.
    ASSERT_TRUE(e2e::Click(Controls->SlowButton.Handle()));
    Pump();
    EXPECT_EQ(checkedOnes(), std::vector<int>{1});
    EXPECT_EQ(Controls->clicks, (std::vector<int>{1, 3, 2, 1}));
}

TEST_F(Controls_, CheckBoxClicksAndCarriesATooltipOfItsOwn) {
    // SendMessageA returns once the click has been handled, so the result can be checked without
    // pumping messages.
    SendMessageA(Controls->OptionsBox.Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(Controls->OptionsBox.Checked());
    SendMessageA(Controls->OptionsBox.Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(Controls->OptionsBox.Checked());
    EXPECT_EQ(Controls->checkClicks, 2);
    Controls->OptionsBox.SetChecked(true);  // from code: no event
    EXPECT_EQ(Controls->checkClicks, 2);

    Controls->OptionsBox.SetHint("You can run some programs after power on.");
    HWND tip = nullptr;
    // A tooltip is an owned top-level window and not a child, so it is looked for among the
    // process's windows, by its class and its owner.
    for (HWND w : e2e::ProcessWindows(GetCurrentProcessId()))
        if (ClassOf(w) == TOOLTIPS_CLASSA && GetWindow(w, GW_OWNER) == Controls->Handle()) tip = w;
    ASSERT_NE(tip, nullptr);
    // The hint added one tool, and no other control on the form has registered one with this
    // tooltip.
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    char text[128] = {};
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = Controls->Handle();
    // A tool is found by the pair of hwnd and uId; here uId is the check box's own window handle.
    tool.uId = reinterpret_cast<UINT_PTR>(Controls->OptionsBox.Handle());
    tool.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, "You can run some programs after power on.");
}

TEST_F(Controls_, ColouredRadioCaptionsAndTheBevelReachTheScreen) {
    // Gives the form time to be painted, since the test reads pixels from the screen.
    Pump(300);
    struct Case {
        ui::RadioButton* radio;
        COLORREF color;
    } cases[] = {{&Controls->SlowButton, kRed}, {&Controls->NormalButton, kYellow}, {&Controls->FastButton, kLime}};
    for (const Case& c : cases) {
        RECT r;
        GetWindowRect(c.radio->Handle(), &r);
        const e2e::Screen s = e2e::ReadScreen(r.left, r.top, r.right - r.left, r.bottom - r.top);
        int coloured = 0;
        // Counts exact matches only. Smoothed glyph edges are blends of text and ground and do not
        // count, so more than 10 pixels is enough.
        for (COLORREF p : s.pixels) coloured += p == c.color;
        EXPECT_GT(coloured, 10) << c.radio->Caption();
    }
    // Lowered box: shadow on the top edge, highlight on the bottom edge.
    RECT b;
    GetWindowRect(Controls->Frame.Handle(), &b);
    const e2e::Screen s = e2e::ReadScreen(b.left, b.top, b.right - b.left, b.bottom - b.top);
    EXPECT_EQ(s.At(b.left + 100, b.top), GetSysColor(COLOR_BTNSHADOW));
    // The bottom and right edges of a window rectangle lie just outside it, so the last line of
    // pixels is at minus 1.
    EXPECT_EQ(s.At(b.left + 100, b.bottom - 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(s.At(b.left, b.top + 50), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(s.At(b.right - 1, b.top + 50), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(Controls_, PaintBoxShowsWhatWasDrawnUntilItIsUncovered) {
    Pump(200);
    Controls->Graph.Draw([](HDC dc) {
        RECT all{0, 0, 300, 300};  // more than the box: the DC clips it
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        FillRect(dc, &all, black);
    });
    // GDI may hold back a thread's drawing in a batch; flushing sends it out before the screen is
    // read.
    GdiFlush();
    Pump(100);  // the window system shows what was drawn
    RECT p;
    GetWindowRect(Controls->Graph.Handle(), &p);
    // Starts one pixel outside the box and spans 252 by 102, so the pixels just beyond its 250 by
    // 100 can be read too. Offset 249 is the last column inside, 250 the first outside.
    e2e::Screen s = e2e::ReadScreen(p.left - 1, p.top - 1, 252, 102);
    EXPECT_EQ(s.At(p.left, p.top), RGB(0, 0, 0));
    EXPECT_EQ(s.At(p.left + 249, p.top + 99), RGB(0, 0, 0));
    EXPECT_NE(s.At(p.left + 250, p.top + 50), RGB(0, 0, 0));  // clipped to the box
    // Uncovered (repainted), it shows the form's ground until the next draw.
    RedrawWindow(Controls->Graph.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump(100);
    s = e2e::ReadScreen(p.left, p.top, 250, 100);
    // Nothing is kept of the drawing: a repaint gives the plain ground, so whoever draws has to
    // draw again afterwards.
    EXPECT_EQ(s.At(p.left + 100, p.top + 50), GetSysColor(COLOR_BTNFACE));
}

TEST_F(Controls_, TheProgramWideCursorCoversEveryControlUntilSetBack) {
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT), arrow = LoadCursorA(nullptr, IDC_ARROW);
    // A button, a label inside the group box and the form itself, so the cursor is asked for at
    // different kinds of window and depths.
    HWND targets[] = {Controls->FindButton.Handle(), Controls->GroupLabel.Handle(), Controls->Handle()};
    // Clears the cursor, then sends the message a mouse move over the window would cause. What
    // GetCursor returns was therefore set in answer to this message and is not a leftover.
    auto askCursor = [](HWND w) {
        SetCursor(nullptr);
        SendMessageA(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    ui::SetScreenCursor(ui::ScreenCursor::HourGlass);
    for (HWND w : targets) EXPECT_EQ(askCursor(w), wait);
    // The setting belongs to the whole program and not to the form, so the test puts it back and
    // checks that the arrow returns everywhere.
    ui::SetScreenCursor(ui::ScreenCursor::Default);
    EXPECT_EQ(ui::GetScreenCursor(), ui::ScreenCursor::Default);
    for (HWND w : targets) EXPECT_EQ(askCursor(w), arrow);
}

TEST_F(Controls_, AClickHandlerThatThrowsShowsTheErrorBoxAndTheFormGoesOn) {
    // Takes the place of the counting handler set in the form's constructor.
    Controls->FindButton.OnClick = [] { throw std::runtime_error("File access denied"); };
    // Must exist before the click: SendMessageA does not return until the error box is closed, so
    // nothing after it could answer the box.
    test_support::ErrorBoxAnswer answer;
    SendMessageA(Controls->FindButton.Handle(), BM_CLICK, 0, 0);  // returns once the box is answered
    // The box shows the exception's text with a full stop added.
    EXPECT_EQ(answer.Text(), L"File access denied.");
    EXPECT_TRUE(Controls->Visible());
    // A second handler still runs normally, which shows that message handling survived the
    // exception.
    SendMessageA(Controls->CloseButton.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(Controls->closeClicks, 1);
}

}  // namespace
