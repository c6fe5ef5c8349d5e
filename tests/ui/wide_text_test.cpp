// Texts outside the ANSI code page through every kind of caption the kit sets:
// what the kit reads back, what a wide caller and what an ANSI caller (an older
// tool, a test driver) find in the window, how a label measures itself, and the
// tooltips.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "system/Handle.h"
#include "tests/e2e/InProcess.h"
#include "tests/ui/WideText.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/SpinEdit.h"
#include "ui/TransparentButton.h"

namespace {

using e2e::Pump;

// One control of each kind, all with the same caption except the spin edit and the glyph button,
// which take none when made. Label2 has GroupBox1 as its parent, so GroupBox1 must stay declared
// before it.
class TextForm : public ui::Form {
public:
    explicit TextForm(const std::string& caption)
        : ui::Form(ui::ToolWindowDesign("TWideTextForm", caption, 400, 200)),
          GroupBox1(*this, {3, 100, 390, 90}, caption),
          Label1(*this, 8, 8, caption),
          Label2(GroupBox1, 16, 24, caption, true),
          Button1(*this, {8, 30, 150, 25}, caption),
          RadioButton1(*this, {8, 60, 150, 17}, caption, true),
          CheckBox1(*this, {170, 60, 150, 17}, caption),
          SpinEdit1(*this, {170, 30, 100, 22}, 0, 0, 0),
          TransparentButton1(*this, {300, 8, 40, 40}, ui::FrameStyle::Regular) {}
    ui::GroupBox GroupBox1;
    ui::Label Label1;
    ui::Label Label2;
    ui::Button Button1;
    ui::RadioButton RadioButton1;
    ui::CheckBox CheckBox1;
    ui::SpinEdit SpinEdit1;
    ui::TransparentButton TransparentButton1;
};

class WideText : public ::testing::Test {
protected:
    // A second reset after the loop of the first test finds the form already gone and does
    // nothing; the other tests leave their form to this one.
    void TearDown() override {
        form.reset();
        ui::Application::Get().Reset();
    }
    std::unique_ptr<TextForm> form;
};

TEST_F(WideText, EveryCaptionHoldsTheTrueTextForTheKitAndForWideAndAnsiCallers) {
    for (const wide::Text& t : wide::kTexts) {
        // The application's own title is under test too, so each text gets a whole run from
        // Initialize to Reset.
        ui::Application::Get().Initialize(t.utf8);
        EXPECT_EQ(wide::WindowText(ui::Application::Get().Handle()), t.utf16) << t.utf8;
        // Made with the text in its design, then each caption set again from code.
        form = std::make_unique<TextForm>(t.utf8);
        // The lambdas capture nothing and so convert to plain function pointers. The window
        // handles in the table belong to this pass's form and must not outlive it.
        struct Caption {
            const char* name;
            HWND window;
            std::string (*read)(TextForm&);
        } captions[] = {
            {"form", form->Handle(), [](TextForm& f) { return f.Caption(); }},
            {"group box", form->GroupBox1.Handle(), [](TextForm& f) { return f.GroupBox1.Caption(); }},
            {"label", form->Label1.Handle(), [](TextForm& f) { return f.Label1.Text(); }},
            {"label in a group box", form->Label2.Handle(), [](TextForm& f) { return f.Label2.Text(); }},
            {"button", form->Button1.Handle(), [](TextForm& f) { return f.Button1.Caption(); }},
            {"radio button", form->RadioButton1.Handle(), [](TextForm& f) { return f.RadioButton1.Caption(); }},
            {"check box", form->CheckBox1.Handle(), [](TextForm& f) { return f.CheckBox1.Caption(); }},
        };
        for (const Caption& c : captions) {
            EXPECT_EQ(c.read(*form), t.utf8) << c.name << ": " << t.utf8;
            EXPECT_EQ(wide::WindowText(c.window), t.utf16) << c.name << ": " << t.utf8;
            // An ANSI caller need not see the true text, only what AnsiOf makes of it, since the
            // code page may lack some of its characters.
            EXPECT_EQ(wide::AnsiWindowText(c.window), wide::AnsiOf(t.utf16)) << c.name << ": " << t.utf8;
        }
        // Differs from the constructor's text, so a setter that did nothing would be caught.
        const std::string changed = t.utf8 + " 2";
        form->SetCaption(changed);
        form->GroupBox1.SetCaption(changed);
        form->Label1.SetText(changed);
        form->Button1.SetCaption(changed);
        form->SpinEdit1.SetText(changed);  // pasted text is taken as it is
        for (HWND w : {form->Handle(), form->GroupBox1.Handle(), form->Label1.Handle(), form->Button1.Handle(),
                       form->SpinEdit1.Handle()})
            EXPECT_EQ(wide::WindowText(w), t.utf16 + L" 2") << t.utf8;
        EXPECT_EQ(form->SpinEdit1.Text(), changed);
        EXPECT_EQ(form->Label1.Text(), changed);
        form.reset();
        ui::Application::Get().Reset();
    }
}

// The label's client area must be exactly the extent of the UTF-16 text in the label's own font.
// Measuring the UTF-8 bytes as single characters would give another width for texts outside ASCII.
TEST_F(WideText, ALabelMeasuresItselfByItsWideText) {
    ui::Application::Get().Initialize("Tockmere");
    form = std::make_unique<TextForm>("x");
    ui::Label& label = form->Label1;
    for (const wide::Text& t : wide::kTexts) {
        label.SetText(t.utf8);
        os::ScreenDC dc(label.Handle());
        // A fresh screen DC has the system's default font selected, so the label's own must go in
        // before measuring. Declared after dc, it is also destroyed before it.
        os::Selected font(dc.Get(), reinterpret_cast<HFONT>(SendMessageW(label.Handle(), WM_GETFONT, 0, 0)));
        SIZE want{};
        GetTextExtentPoint32W(dc.Get(), t.utf16.c_str(), static_cast<int>(t.utf16.size()), &want);
        RECT now;
        GetClientRect(label.Handle(), &now);
        // A client rectangle starts at 0, 0, so right and bottom are the width and the height.
        EXPECT_EQ(now.right, want.cx) << t.utf8;
        EXPECT_EQ(now.bottom, want.cy) << t.utf8;
    }
}

// Carries the wanted owner into the enumeration callback and the windows found back out, through
// its LPARAM.
struct TooltipSearch {
    HWND form;
    std::vector<HWND> tips;
};

// A window enumeration's callback is __stdcall, which a lambda does not convert to on
// every target.
BOOL CALLBACK CollectTooltip(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<TooltipSearch*>(lp);
    wchar_t name[32] = {};
    GetClassNameW(w, name, 32);
    // The thread may have tooltips of other windows, so the owner must match as well as the class.
    // Class names are compared without regard to case, as Windows itself does.
    if (lstrcmpiW(name, TOOLTIPS_CLASSW) == 0 && GetWindow(w, GW_OWNER) == s->form) s->tips.push_back(w);
    return TRUE;
}

// The tooltip that holds a tool's hint, read as a wide caller reads it.
std::wstring TooltipText(HWND form, HWND tool) {
    // A form may own several tooltips, so all are gathered first and then asked in turn. A tool is
    // known by the pair of hwnd and uId, here the form and the control's handle as a number; a
    // tooltip without that pair answers FALSE and is passed over.
    TooltipSearch search{form, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectTooltip, reinterpret_cast<LPARAM>(&search));
    for (HWND tip : search.tips) {
        wchar_t text[1024] = {};
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        info.hwnd = form;
        info.uId = reinterpret_cast<UINT_PTR>(tool);
        info.lpszText = text;
        if (!SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info))) continue;
        // Set again so that the second call writes into this buffer whatever the first one left in
        // the structure. The 1024 passed below is the buffer's size in characters, not bytes.
        info.lpszText = text;
        SendMessageW(tip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&info));
        return text;
    }
    // A visible marker, so a missing tooltip reads differently in a failed comparison from a
    // tooltip with an empty text.
    return L"(no tooltip)";
}

// The same two controls get every text in turn, so from the second pass on this also checks that a
// new hint replaces the old one in the tooltip. The glyph button's hint has a line break, which
// the tooltip must keep.
TEST_F(WideText, HintsHoldTheTrueText) {
    ui::Application::Get().Initialize("Tockmere");
    form = std::make_unique<TextForm>("x");
    for (const wide::Text& t : wide::kTexts) {
        form->CheckBox1.SetHint(t.utf8);
        form->TransparentButton1.SetHint(t.utf8 + "\r\n- 2");
        EXPECT_EQ(form->CheckBox1.Hint(), t.utf8);
        EXPECT_EQ(TooltipText(form->Handle(), form->CheckBox1.Handle()), t.utf16);
        EXPECT_EQ(TooltipText(form->Handle(), form->TransparentButton1.Handle()), t.utf16 + L"\r\n- 2");
    }
}

}  // namespace
