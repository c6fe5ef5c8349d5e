// The tool palette: a banner over five glyph buttons; four open a tool each and
// hide the palette, the fifth only hides it.
#pragma once
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/TransparentButton.h"

class Palette : public ui::Form {
public:
    Palette();

    ui::TransparentButton MonitorButton;  // memory monitor
    ui::TransparentButton CleanerButton;  // disk cleaner
    ui::TransparentButton AutorunButton;  // autorun viewer
    ui::TransparentButton CloseButton;  // close
    ui::Image Banner;               // banner
    ui::TransparentButton PlannerButton;  // shutdown planner

    void OpenPlanner();
    void OpenMonitor();
    void OpenCleaner();
    void OpenAutorunViewer();
    void OnCloseClick();
};

extern Palette* Manager;
