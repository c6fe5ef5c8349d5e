#include "app/Palette.h"

namespace {

// Shows the tool as an ordinary window; one already open stays where it is, also in
// the stacking order.
void ShowTool(ui::Form* tool) {
    if (tool && !tool->Visible()) tool->Show();
}

}  // namespace

Palette::Palette()
    : ui::Form({.className = "TManager",
                .caption = "Manager",
                .clientWidth = 200,
                .clientHeight = 80,
                .border = ui::BorderStyle::None,
                .stayOnTop = true,
                .color = ui::Color::Black(),
                .position = ui::Position::ScreenCenter}),
      MonitorButton(*this, {40, 40, 40, 40}, ui::FrameStyle::None),
      CleanerButton(*this, {80, 40, 40, 40}, ui::FrameStyle::None),
      AutorunButton(*this, {120, 40, 40, 40}, ui::FrameStyle::None),
      CloseButton(*this, {160, 40, 40, 40}, ui::FrameStyle::None),
      Banner(*this, {0, 0, 200, 40}),
      PlannerButton(*this, {0, 40, 40, 40}, ui::FrameStyle::None) {
    Banner.LoadFromResource("BANNER");
    struct Design {
        ui::TransparentButton& button;
        const char* hint;
        const char* glyph;
    };
    for (const Design& d : {Design{PlannerButton, " VeroZuveReruzera", "CLOCKGLYPH"},
                            Design{MonitorButton, "DuzIvirarodu", "CHIPGLYPH"},
                            Design{CleanerButton, "VozaZuzoRavir", "BROOMGLYPH"},
                            Design{AutorunButton, "ZuzaRiz Evuduraz Odudov", "CUBESGLYPH"},
                            Design{CloseButton, "Close Manager", "CROSSGLYPH"}}) {
        d.button.LoadGlyph(d.glyph);
        d.button.SetHint(d.hint);
        d.button.SetTabStop(true);
    }
    Banner.SetAccessibleName("Tockmere");  // the banner shows the product's name
    PlannerButton.OnClick = [this] { OpenPlanner(); };
    MonitorButton.OnClick = [this] { OpenMonitor(); };
    CleanerButton.OnClick = [this] { OpenCleaner(); };
    AutorunButton.OnClick = [this] { OpenAutorunViewer(); };
    CloseButton.OnClick = [this] { OnCloseClick(); };
    // Only its buttons close the palette: not Alt+F4 either, now that it takes the keyboard.
    OnMessage = [](UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
        if (msg != WM_SYSCOMMAND || (wp & 0xFFF0) != SC_CLOSE) return false;
        result = 0;
        return true;
    };
}

void Palette::OpenPlanner() {
    ShowTool(tools_.planner);
    Close();
}

void Palette::OpenMonitor() {
    ShowTool(tools_.monitor);
    Close();
}

void Palette::OpenCleaner() {
    ShowTool(tools_.cleaner);
    Close();
}

void Palette::OpenAutorunViewer() {
    ShowTool(tools_.autorun);
    Close();
}

void Palette::OnCloseClick() { Close(); }
