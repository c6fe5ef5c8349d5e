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

class ClockWindow : public ui::Form {
public:
    ClockWindow();

    ui::Timer RefreshTimer;            // every second: the time and the disc
    ui::TransparentButton MemoryDisc;  // free memory's colour; opens the palette
    ui::Timer PointerTimer;            // brings the clock in while the pointer is in the corner
    ui::Image HourTens, HourUnits, MinuteTens, MinuteUnits, SecondTens, SecondUnits;
    ui::TrayIcon Tray;  // tip: the caption; chosen, opens the palette
    int ShownSecond = kNothingShown;
    int ShownMinute = kNothingShown;

    void OnCreated();
    void WriteAutostart();
    void ShowTime();
    void ShowFreeMemory();
    void OpenPalette();
    void OpenPaletteFromTray();
    void OnRefreshTimer();
    void FollowPointer();
    void AddTrayIcon();
    void RemoveTrayIcon();

    // The window that the disc and the tray icon open.
    void OpensPalette(ui::Form& palette) { palette_ = &palette; }

private:
    ui::Image& Slot(ClockSlot slot);
    int OutLeft() const { return Scale(kOutLeft); }

    ui::Form* palette_ = nullptr;
};
