#include "memory/MonitorWindow.h"

#include <windows.h>
#include <shellapi.h>

#include "memory/LoadGraph.h"
#include "system/Locale.h"
#include "system/MemoryStatus.h"
#include "system/ProgramDir.h"
#include "system/Text.h"
#include "ui/Contrast.h"

namespace {

constexpr UINT kSlow = 1000, kNormal = 500, kFast = 100;

// Red, yellow and green, each in the shade that reads on the window's own ground:
// pure yellow and lime on the button face would be all but invisible.
ui::RadioButton::Style SpeedStyle(COLORREF colour, COLORREF ground) {
    return {.textColor = ui::ReadableShade(colour, ground),
            .font = ui::FontSpec{"MS Sans Serif", -11}};
}

void SetIfChanged(ui::Label& label, std::string& shown, const std::string& text) {
    if (text == shown) return;
    label.SetText(text);
    shown = text;
}

}  // namespace

MonitorWindow::MonitorWindow()
    : ui::Form(ui::ToolWindowDesign("TRam1", "Ram1", 320, 186)),
      GraphFrame(*this, {2, 2, 255, 105}),
      Graph(*this, {4, 4, 250, 100}),
      RamGroup(*this, {3, 110, 142, 73}, "Ram info"),
      RamLabel(RamGroup, 16, 24, "laRam_"),
      FreeRamLabel(RamGroup, 16, 48, "laFreeRam_"),
      PageFileGroup(*this, {146, 110, 113, 73}, "Swap file info"),
      PageFileLabel(PageFileGroup, 14, 26, "laPF_"),
      FreePageFileLabel(PageFileGroup, 14, 48, "laPFFree_"),
      SlowButton(*this, {262, 18, 43, 17}, "Slow", false, SpeedStyle(RGB(255, 0, 0), BackgroundColor().Value())),
      NormalButton(*this, {262, 36, 53, 17}, "Normal", true, SpeedStyle(RGB(255, 255, 0), BackgroundColor().Value())),
      FastButton(*this, {262, 54, 41, 17}, "Fast", false, SpeedStyle(RGB(0, 255, 0), BackgroundColor().Value())),
      MemsweepButton(*this, {262, 134, 56, 48}, ui::FrameStyle::Regular),
      FiguresTimer(*this, 500, true),
      GraphTimer(*this, kNormal, true) {
    MemsweepButton.LoadGlyph("OPTIMIZE");
    MemsweepButton.SetHint("***Optimize NOW***");
    MemsweepButton.SetTabStop(true);
    GraphFrame.SetAccessibleName("Memory load graph");
    Graph.SetAccessibleName("Memory load graph");
    MemsweepButton.OnClick = [this] { StartMemsweep(); };
    SlowButton.OnClick = [this] { OnSlowClick(); };
    NormalButton.OnClick = [this] { OnNormalClick(); };
    FastButton.OnClick = [this] { OnFastClick(); };
    FiguresTimer.OnTimer = [this] { OnFiguresTimer(); };
    GraphTimer.OnTimer = [this] { OnGraphTimer(); };
    OnCreate = [this] { OnCreated(); };
    OnMessage = [this](UINT msg, WPARAM show, LPARAM, LRESULT&) {
        if (msg == WM_SHOWWINDOW && show) ShowFigures(TakeMemoryStatus());
        return false;
    };
}

void MonitorWindow::OnCreated() {
    ProgramDir = ProgramDirectory();
    if (NormalButton.Checked()) {
        GraphTimer.SetInterval(kNormal);
    } else if (FastButton.Checked()) {
        GraphTimer.SetInterval(kFast);
    } else if (SlowButton.Checked()) {
        GraphTimer.SetInterval(kSlow);
    }
    SetCaption(" DuzIvirarodu");
    UpdateFigures();
}

void MonitorWindow::UpdateFigures() {
    const MemoryStatus status = TakeMemoryStatus();
    // Hidden, the labels wait: showing the window brings them up to date first.
    if (Visible() || shown_.ram.empty()) ShowFigures(status);
    LastMemoryLoad = static_cast<int>(status.memoryLoad);
}

void MonitorWindow::ShowFigures(const MemoryStatus& status) {
    const RamTexts texts = RamLabelTexts(status, DecimalSeparator());
    SetIfChanged(RamLabel, shown_.ram, texts.ram);
    SetIfChanged(FreeRamLabel, shown_.freeRam, texts.freeRam);
    SetIfChanged(PageFileLabel, shown_.pageFile, texts.pageFile);
    SetIfChanged(FreePageFileLabel, shown_.freePageFile, texts.freePageFile);
}

void MonitorWindow::OnFiguresTimer() { UpdateFigures(); }

void MonitorWindow::OnGraphTimer() {
    UpdateFigures();
    History.Add(LastMemoryLoad);
    // Hidden, the history still fills, but nothing is drawn.
    if (Visible()) Graph.Draw([this](HDC dc) { DrawLoadGraph(dc, History); });
}

void MonitorWindow::OnSlowClick() {
    if (SlowButton.Checked()) GraphTimer.SetInterval(kSlow);
}

void MonitorWindow::OnNormalClick() {
    if (NormalButton.Checked()) GraphTimer.SetInterval(kNormal);
}

void MonitorWindow::OnFastClick() {
    if (FastButton.Checked()) GraphTimer.SetInterval(kFast);
}

void MonitorWindow::StartMemsweep() {
    // No answer is awaited or examined: a missing Memsweep.exe shows nothing.
    ShellExecuteW(Handle(), L"open", Widen(ProgramDir + "Memsweep.exe").c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
