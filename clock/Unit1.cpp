#include "clock/Unit1.h"

#include "system/MemoryStatus.h"
#include "system/ProgramDir.h"
#include "system/Registry.h"
#include "clock/manager1.h"
#include "ui/Application.h"
#include "ui/PictureScale.h"

TForm1* Form1 = nullptr;

namespace {

constexpr const char* kIndicatorHint =
    "Options:\r\n- DuzIvirarodu\r\n- VozaZuzoRavir\r\n- ZuzaRiz Evuduraz Odudov\r\n- VeroZuveReruzera";

}  // namespace

std::string AutostartCommand(const std::string& programFile) {
    // The system's own path of this program: a file name, quoted whole whatever it holds.
    return QuotedProgram(programFile, LeadingQuote::Quote);
}

bool InRevealCorner(POINT p, int dpi) {
    // The corner's width and height scale as the clock's and its place out of sight do,
    // so it stays the clock's width and the same margin wide.
    return p.x < ui::ScaledLength(kRevealRight, dpi) && p.y < ui::ScaledLength(kRevealBottom, dpi);
}

TForm1::TForm1()
    : ui::Form({.className = "TForm1",
                .caption = "Form1",
                .clientWidth = 128,
                .clientHeight = 28,
                .border = ui::BorderStyle::None,
                .stayOnTop = true,
                .color = ui::Color::Black()}),
      Timer1(*this, 1000, true),
      Ram1(*this, {110, 5, 15, 15}, ui::FrameStyle::None),
      Timer2(*this, 250, true),
      Hour1(*this, {2, 2, 13, 23}),
      Hour2(*this, {18, 2, 13, 23}),
      Min1(*this, {38, 2, 13, 23}),
      Min2(*this, {56, 2, 13, 23}),
      Sec1(*this, {74, 2, 13, 23}),
      Sec2(*this, {92, 2, 13, 23}),
      Tray(*this, WM_USER) {
    Timer1.OnTimer = [this] { Timer1Timer(); };
    Timer2.OnTimer = [this] { Timer2Timer(); };
    Ram1.OnClick = [this] { Ram1Click(); };
    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { HideTray(); };
    Tray.OnSelect = [this] { TraySelect(); };
    OnMessage = [this](UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
        Tray.Restore(msg);
        result = 0;
        return Tray.Callback(msg, lp);
    };
}

void TForm1::FormCreate() {
    WriteAutostart();
    SetWindowPos(Handle(), HWND_TOPMOST, Left(), Top(), Width(), Height(),
                 SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    SetCaption("Tockmere");
    SetPosition(OutLeft(), 0);
    ShowTray();
    ShowWindow(Handle(), SW_HIDE);
    GetTime();
    MemoryInfo();
    Ram1.SetHint(kIndicatorHint);
}

void TForm1::WriteAutostart() {
    Registry registry;
    registry.SetAccess(KEY_SET_VALUE);  // it only writes
    if (registry.OpenKey(kRunOnceKey, true))
        registry.WriteString(kAutostartValue, AutostartCommand(ProgramFile()));
}

ui::Image& TForm1::Slot(ClockSlot slot) {
    ui::Image* slots[kSlotCount] = {&Hour1, &Hour2, &Min1, &Min2, &Sec1, &Sec2};
    return *slots[slot];
}

void TForm1::GetTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const Redraw redraw = PlanRedraw({now.wHour, now.wMinute, now.wSecond}, ShownSec, ShownMin);
    for (int i = 0; i < redraw.count; ++i)
        Slot(redraw.loads[i].slot).LoadFromResource(DigitResource(redraw.loads[i].digit));
}

void TForm1::MemoryInfo() {
    const MemoryStatus status = TakeMemoryStatus();
    Ram1.LoadGlyph(DiscResource(FreePercentage(status.availPhys, status.totalPhys)));
}

void TForm1::Ram1Click() {
    WriteAutostart();
    Manager->Show();
}

void TForm1::TraySelect() {
    // The way in without the mouse in the corner: what the disc does, and the palette
    // takes the keyboard at its first button, also when it was open already.
    Ram1Click();
    SetForegroundWindow(Manager->Handle());
    Manager->FocusFirstControl();
}

void TForm1::Timer1Timer() {
    if (!Visible()) return;
    GetTime();
    MemoryInfo();
}

void TForm1::Timer2Timer() {
    // Where the position cannot be read (a locked desktop), the clock stays out.
    POINT p{Scale(kRevealRight), Scale(kRevealBottom)};
    GetCursorPos(&p);
    if (!InRevealCorner(p, Dpi())) {
        // Nothing else moves the clock, so one already out and hidden is left alone:
        // four polls a second then cost no window-system calls beyond the pointer's.
        if (Visible() || Left() != OutLeft()) {
            SetLeft(OutLeft());
            Hide();
        }
        return;
    }
    GetTime();
    if (!Visible()) {
        // Shown at its place in one step, its face drawn first: shown out of sight and
        // then moved in, it would show an empty face and then its digits one by one.
        ShowDrawn(0, Top());
    } else if (Left() != 0) {
        SetLeft(0);
    }
}

void TForm1::ShowTray() {
    // No taskbar button: the application window is the one that would carry it.
    HWND app = ui::Application::Get().Handle();
    const LONG exStyle = GetWindowLongW(app, GWL_EXSTYLE);
    SetWindowLongW(app, GWL_EXSTYLE, (exStyle & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);

    Tray.Add(Caption());
}

void TForm1::HideTray() { Tray.Remove(); }
