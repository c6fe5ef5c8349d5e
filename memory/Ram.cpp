#include "memory/Ram.h"

#include <windows.h>
#include <shellapi.h>

#include "memory/LoadGraph.h"
#include "system/Locale.h"
#include "system/MemoryStatus.h"
#include "system/ProgramDir.h"
#include "system/Text.h"
#include "ui/Contrast.h"

TRam1* Ram1 = nullptr;

namespace {

// Milliseconds between graph samples. With 250 slots the curve spans about 250, 125 or 25 seconds.
constexpr UINT kSlow = 1000, kNormal = 500, kFast = 100;

// Red, yellow and green, each in the shade that reads on the window's own ground:
// pure yellow and lime on the button face would be all but invisible.
ui::RadioButton::Style SpeedStyle(COLORREF colour, COLORREF ground) {
    return {.textColor = ui::ReadableShade(colour, ground),
            .font = ui::FontSpec{"MS Sans Serif", -11}};
}

// `shown` must be the record belonging to this label. It is updated after SetText, so a call that
// throws is tried again at the next reading.
void SetIfChanged(ui::Label& label, std::string& shown, const std::string& text) {
    if (text == shown) return;
    label.SetText(text);
    shown = text;
}

}  // namespace

TRam1::TRam1()
    : ui::Form(ui::ToolWindowDesign("TRam1", "Ram1", 320, 186)),
      Bevel1(*this, {2, 2, 255, 105}),
      PaintBox1(*this, {4, 4, 250, 100}),
      GroupBox1(*this, {3, 110, 142, 73}, "Ram info"),
      laRam_(GroupBox1, 16, 24, "laRam_"),
      laFreeRam_(GroupBox1, 16, 48, "laFreeRam_"),
      Group1(*this, {146, 110, 113, 73}, "Swap file info"),
      laPF_(Group1, 14, 26, "laPF_"),
      laPFFree_(Group1, 14, 48, "laPFFree_"),
      RadioButton1(*this, {262, 18, 43, 17}, "Slow", false, SpeedStyle(RGB(255, 0, 0), BackgroundColor().Value())),
      RadioButton2(*this, {262, 36, 53, 17}, "Normal", true, SpeedStyle(RGB(255, 255, 0), BackgroundColor().Value())),
      RadioButton3(*this, {262, 54, 41, 17}, "Fast", false, SpeedStyle(RGB(0, 255, 0), BackgroundColor().Value())),
      TransparentButton1(*this, {262, 134, 56, 48}, ui::FrameStyle::Regular),
      Timer1(*this, 500, true),
      Timer2(*this, kNormal, true) {
    TransparentButton1.LoadGlyph("OPTIMIZE");
    TransparentButton1.SetHint("***Optimize NOW***");
    TransparentButton1.SetTabStop(true);
    Bevel1.SetAccessibleName("Memory load graph");
    PaintBox1.SetAccessibleName("Memory load graph");
    TransparentButton1.OnClick = [this] { TransparentButton1Click(); };
    RadioButton1.OnClick = [this] { RadioButton1Click(); };
    RadioButton2.OnClick = [this] { RadioButton2Click(); };
    RadioButton3.OnClick = [this] { RadioButton3Click(); };
    Timer1.OnTimer = [this] { Timer1Timer(); };
    Timer2.OnTimer = [this] { Timer2Timer(); };
    OnCreate = [this] { FormCreate(); };
    OnMessage = [this](UINT msg, WPARAM show, LPARAM, LRESULT&) {
        if (msg == WM_SHOWWINDOW && show) ShowFigures(TakeMemoryStatus());
        return false;
    };
}

void TRam1::FormCreate() {
    ProgramDir = ProgramDirectory();
    // Brings the graph timer in line with whichever button starts out checked.
    if (RadioButton2.Checked()) {
        Timer2.SetInterval(kNormal);
    } else if (RadioButton3.Checked()) {
        Timer2.SetInterval(kFast);
    } else if (RadioButton1.Checked()) {
        Timer2.SetInterval(kSlow);
    }
    SetCaption(" DuzIvirarodu");
    MemoryInfo();
}

void TRam1::MemoryInfo() {
    const MemoryStatus status = TakeMemoryStatus();
    // Hidden, the labels wait: showing the window brings them up to date first.
    if (Visible() || shown_.ram.empty()) ShowFigures(status);
    // Set even while hidden, because Timer2Timer reads it for the history.
    LastMemoryLoad = static_cast<int>(status.memoryLoad);
}

void TRam1::ShowFigures(const MemoryStatus& status) {
    // All four texts come from one reading, so totals and free amounts belong to the same moment.
    const RamTexts texts = RamLabelTexts(status, DecimalSeparator());
    SetIfChanged(laRam_, shown_.ram, texts.ram);
    SetIfChanged(laFreeRam_, shown_.freeRam, texts.freeRam);
    SetIfChanged(laPF_, shown_.pageFile, texts.pageFile);
    SetIfChanged(laPFFree_, shown_.freePageFile, texts.freePageFile);
}

void TRam1::Timer1Timer() { MemoryInfo(); }

void TRam1::Timer2Timer() {
    MemoryInfo();
    // Must follow MemoryInfo, or the graph would record the load of an earlier reading.
    History.Add(LastMemoryLoad);
    // Hidden, the history still fills, but nothing is drawn.
    if (Visible()) PaintBox1.Draw([this](HDC dc) { DrawLoadGraph(dc, History); });
}

void TRam1::RadioButton1Click() {
    // A new speed affects later samples only; the stored ones stay, so for a while the curve mixes
    // two time scales.
    if (RadioButton1.Checked()) Timer2.SetInterval(kSlow);
}

void TRam1::RadioButton2Click() {
    if (RadioButton2.Checked()) Timer2.SetInterval(kNormal);
}

void TRam1::RadioButton3Click() {
    if (RadioButton3.Checked()) Timer2.SetInterval(kFast);
}

void TRam1::TransparentButton1Click() {
    // No answer is awaited or examined: a missing Memsweep.exe shows nothing.
    ShellExecuteW(Handle(), L"open", Widen(ProgramDir + "Memsweep.exe").c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
