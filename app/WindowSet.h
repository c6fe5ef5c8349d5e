// The program's six windows, made once at start-up in their fixed order, and who
// reaches which: the clock opens the palette, the palette opens the four tools.
#pragma once

class AutorunWindow;
class CleanerWindow;
class ClockWindow;
class MonitorWindow;
class Palette;
class PlannerWindow;

class WindowSet {
public:
    // Clock (the main window), palette, autorun viewer, cleaner, monitor, planner;
    // each creation handler runs before the next window is made. The application
    // owns the windows; the set only reaches them.
    WindowSet();

    ClockWindow& Clock() const { return *clock_; }
    Palette& ToolPalette() const { return *palette_; }
    AutorunWindow& Autorun() const { return *autorun_; }
    CleanerWindow& Cleaner() const { return *cleaner_; }
    MonitorWindow& Monitor() const { return *monitor_; }
    PlannerWindow& Planner() const { return *planner_; }

private:
    ClockWindow* clock_ = nullptr;
    Palette* palette_ = nullptr;
    AutorunWindow* autorun_ = nullptr;
    CleanerWindow* cleaner_ = nullptr;
    MonitorWindow* monitor_ = nullptr;
    PlannerWindow* planner_ = nullptr;
};
