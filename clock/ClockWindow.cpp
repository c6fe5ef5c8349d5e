#include "clock/ClockWindow.h"

#include "system/MemoryStatus.h"
#include "system/ProgramDir.h"
#include "system/Registry.h"
#include "ui/Application.h"
#include "ui/PictureScale.h"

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

ClockWindow::ClockWindow()
    : ui::Form({.className = "TForm1",
                .caption = "Form1",
                .clientWidth = 128,
                .clientHeight = 28,
                .border = ui::BorderStyle::None,
                .stayOnTop = true,
                .color = ui::Color::Black()}),
      RefreshTimer(*this, 1000, true),
      MemoryDisc(*this, {110, 5, 15, 15}, ui::FrameStyle::None),
      PointerTimer(*this, 250, true),
      HourTens(*this, {2, 2, 13, 23}),
      HourUnits(*this, {18, 2, 13, 23}),
      MinuteTens(*this, {38, 2, 13, 23}),
      MinuteUnits(*this, {56, 2, 13, 23}),
      SecondTens(*this, {74, 2, 13, 23}),
      SecondUnits(*this, {92, 2, 13, 23}),
      Tray(*this, WM_USER) {
    RefreshTimer.OnTimer = [this] { OnRefreshTimer(); };
    PointerTimer.OnTimer = [this] { FollowPointer(); };
    MemoryDisc.OnClick = [this] { OpenPalette(); };
    OnCreate = [this] { OnCreated(); };
    OnDestroy = [this] { RemoveTrayIcon(); };
    Tray.OnSelect = [this] { OpenPaletteFromTray(); };
    OnMessage = [this](UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
        Tray.Restore(msg);
        result = 0;
        return Tray.Callback(msg, lp);
    };
}

void ClockWindow::OnCreated() {
    WriteAutostart();
    SetWindowPos(Handle(), HWND_TOPMOST, Left(), Top(), Width(), Height(),
                 SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    SetCaption("Tockmere");
    SetPosition(OutLeft(), 0);
    AddTrayIcon();
    ShowWindow(Handle(), SW_HIDE);
    ShowTime();
    ShowFreeMemory();
    MemoryDisc.SetHint(kIndicatorHint);
}

void ClockWindow::WriteAutostart() {
    Registry registry;
    registry.SetAccess(KEY_SET_VALUE);  // it only writes
    if (registry.OpenKey(kRunOnceKey, true))
        registry.WriteString(kAutostartValue, AutostartCommand(ProgramFile()));
}

ui::Image& ClockWindow::Slot(ClockSlot slot) {
    ui::Image* slots[kSlotCount] = {&HourTens, &HourUnits, &MinuteTens, &MinuteUnits, &SecondTens, &SecondUnits};
    return *slots[slot];
}

void ClockWindow::ShowTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const Redraw redraw = PlanRedraw({now.wHour, now.wMinute, now.wSecond}, ShownSecond, ShownMinute);
    for (int i = 0; i < redraw.count; ++i)
        Slot(redraw.loads[i].slot).LoadFromResource(DigitResource(redraw.loads[i].digit));
}

void ClockWindow::ShowFreeMemory() {
    const MemoryStatus status = TakeMemoryStatus();
    MemoryDisc.LoadGlyph(DiscResource(FreePercentage(status.availPhys, status.totalPhys)));
}

void ClockWindow::OpenPalette() {
    WriteAutostart();
    if (palette_) palette_->Show();
}

void ClockWindow::OpenPaletteFromTray() {
    // The way in without the mouse in the corner: what the disc does, and the palette
    // takes the keyboard at its first button, also when it was open already.
    OpenPalette();
    if (!palette_) return;
    SetForegroundWindow(palette_->Handle());
    palette_->FocusFirstControl();
}

void ClockWindow::OnRefreshTimer() {
    if (!Visible()) return;
    ShowTime();
    ShowFreeMemory();
}

void ClockWindow::FollowPointer() {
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
    ShowTime();
    if (!Visible()) {
        // Shown at its place in one step, its face drawn first: shown out of sight and
        // then moved in, it would show an empty face and then its digits one by one.
        ShowDrawn(0, Top());
    } else if (Left() != 0) {
        SetLeft(0);
    }
}

void ClockWindow::AddTrayIcon() {
    // No taskbar button: the application window is the one that would carry it.
    HWND app = ui::Application::Get().Handle();
    const LONG exStyle = GetWindowLongW(app, GWL_EXSTYLE);
    SetWindowLongW(app, GWL_EXSTYLE, (exStyle & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);

    Tray.Add(Caption());
}

void ClockWindow::RemoveTrayIcon() { Tray.Remove(); }
