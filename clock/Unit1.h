// The clock window: six seven-segment digits and the memory disc, hidden beyond
// the left screen edge until the pointer comes into the top-left corner.
#pragma once
#include <windows.h>

#include <string>

#include "clock/ClockFace.h"
#include "system/RunOnce.h"
#include "ui/Dpi.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Timer.h"
#include "ui/TransparentButton.h"
#include "ui/TrayIcon.h"

// The run-once value under which the program registers itself for the next logon.
inline constexpr const char* kAutostartValue = "Tockmere";
std::string AutostartCommand(const std::string& programFile);

// The corner that brings the clock in: x <= 135 and y <= 23, signed, at 96 dpi; its
// width and height (136 and 24), like the clock's size and its place out of sight,
// scale with the clock's dpi.
inline constexpr int kRevealRight = 136;
inline constexpr int kRevealBottom = 24;
inline constexpr int kOutLeft = -136;
bool InRevealCorner(POINT p, int dpi = ui::kDesignDpi);

class TForm1 : public ui::Form {
public:
    TForm1();

    ui::Timer Timer1;  // one-second refresh
    ui::TransparentButton Ram1;  // memory disc, opens the tool palette
    ui::Timer Timer2;  // pointer poll
    ui::Image Hour1, Hour2, Min1, Min2, Sec1, Sec2;
    ui::TrayIcon Tray;  // tip: the caption; chosen, opens the palette
    int ShownSec = kNothingShown;
    int ShownMin = kNothingShown;

    void FormCreate();
    void WriteAutostart();
    void GetTime();
    void MemoryInfo();
    void Ram1Click();
    void TraySelect();
    void Timer1Timer();
    void Timer2Timer();
    void ShowTray();
    void HideTray();

private:
    ui::Image& Slot(ClockSlot slot);
    int OutLeft() const { return Scale(kOutLeft); }
};

extern TForm1* Form1;
