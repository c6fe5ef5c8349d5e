/*
 * Builds a borderless palette with a row of buttons under a banner and opens the tool behind the
 * one clicked. The tool handlers show their window through ShowTool and then close the palette;
 * Button4 only closes it. The tool pointers are read at the click, so those windows may be created
 * after this one.
 */
#include "clock/manager1.h"

#include "autorun/RegView.h"
#include "cleaner/Finder1.h"
#include "memory/Ram.h"
#include "planner/plan.h"

TManager* Manager = nullptr;

namespace {

// Shows the tool as an ordinary window; one already open stays where it is, also in
// the stacking order.
void ShowTool(ui::Form* tool) {
    // The tool must have been created by now, as the pointer is used directly.
    if (!tool->Visible()) tool->Show();
}

}  // namespace

// Five buttons of 40 units fill the width of 200, TransparentButton1 leftmost although it is
// declared last here.
TManager::TManager()
    : ui::Form({.className = "TManager",
                .caption = "Manager",
                .clientWidth = 200,
                .clientHeight = 80,
                .border = ui::BorderStyle::None,
                .stayOnTop = true,
                .color = ui::Color::Black(),
                .position = ui::Position::ScreenCenter}),
      Button1(*this, {40, 40, 40, 40}, ui::FrameStyle::None),
      Button2(*this, {80, 40, 40, 40}, ui::FrameStyle::None),
      Button3(*this, {120, 40, 40, 40}, ui::FrameStyle::None),
      Button4(*this, {160, 40, 40, 40}, ui::FrameStyle::None),
      Image1(*this, {0, 0, 200, 40}),
      TransparentButton1(*this, {0, 40, 40, 40}, ui::FrameStyle::None) {
    Image1.LoadFromResource("BANNER");
    // The reference member lets the loop set up the form's own buttons, not copies.
    struct Design {
        ui::TransparentButton& button;
        const char* hint;
        const char* glyph;
    };
    for (const Design& d : {Design{TransparentButton1, " VeroZuveReruzera", "CLOCKGLYPH"},
                            Design{Button1, "DuzIvirarodu", "CHIPGLYPH"},
                            Design{Button2, "VozaZuzoRavir", "BROOMGLYPH"},
                            Design{Button3, "ZuzaRiz Evuduraz Odudov", "CUBESGLYPH"},
                            Design{Button4, "Close Manager", "CROSSGLYPH"}}) {
        d.button.LoadGlyph(d.glyph);
        d.button.SetHint(d.hint);
        d.button.SetTabStop(true);
    }
    Image1.SetAccessibleName("Tockmere");  // the banner shows the product's name
    // The handlers capture this; the buttons are members of the form, so they do not outlive it.
    TransparentButton1.OnClick = [this] { TransparentButton1Click(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button3.OnClick = [this] { Button3Click(); };
    Button4.OnClick = [this] { Button4Click(); };
    // Only its buttons close the palette: not Alt+F4 either, now that it takes the keyboard.
    OnMessage = [](UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
        // Windows uses the low four bits of the command itself, so they are masked off before the
        // comparison: 0xF063 still counts as SC_CLOSE, 0xF060.
        if (msg != WM_SYSCOMMAND || (wp & 0xFFF0) != SC_CLOSE) return false;
        result = 0;
        return true;
    };
}

void TManager::TransparentButton1Click() {
    ShowTool(Offer1);
    Close();
}

void TManager::Button1Click() {
    ShowTool(Ram1);
    Close();
}

void TManager::Button2Click() {
    ShowTool(Finder);
    Close();
}

void TManager::Button3Click() {
    ShowTool(RegForm);
    Close();
}

void TManager::Button4Click() { Close(); }
