// The tool palette: a banner over five glyph buttons; four open a tool each and
// hide the palette, the fifth only hides it.
#pragma once
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/TransparentButton.h"

class Palette : public ui::Form {
public:
    Palette();

    // Declared in the order they are made; left to right they are the planner's,
    // the monitor's, the cleaner's, the autorun viewer's and the close button.
    ui::TransparentButton MonitorButton;
    ui::TransparentButton CleanerButton;
    ui::TransparentButton AutorunButton;
    ui::TransparentButton CloseButton;
    ui::Image Banner;
    ui::TransparentButton PlannerButton;

    // The windows its buttons open.
    struct Tools {
        ui::Form* monitor = nullptr;
        ui::Form* cleaner = nullptr;
        ui::Form* autorun = nullptr;
        ui::Form* planner = nullptr;
    };
    void Opens(const Tools& tools) { tools_ = tools; }

    void OpenPlanner();
    void OpenMonitor();
    void OpenCleaner();
    void OpenAutorunViewer();
    void OnCloseClick();

private:
    Tools tools_;
};
