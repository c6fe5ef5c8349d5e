// The memory monitor: memory figures, the load graph, and the start of Memsweep.
#pragma once
#include <string>

#include "memory/LoadHistory.h"
#include "memory/RamText.h"
#include "ui/Bevel.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/PaintBox.h"
#include "ui/Timer.h"
#include "ui/TransparentButton.h"

class MonitorWindow : public ui::Form {
public:
    MonitorWindow();

    // In tab order; the bevel, paint box and labels take no focus.
    ui::Bevel GraphFrame;
    ui::PaintBox Graph;
    ui::GroupBox RamGroup;
    ui::Label RamLabel;
    ui::Label FreeRamLabel;
    ui::GroupBox PageFileGroup;
    ui::Label PageFileLabel;
    ui::Label FreePageFileLabel;
    ui::RadioButton SlowButton;  // the graph's pace
    ui::RadioButton NormalButton;
    ui::RadioButton FastButton;
    // Last in tab order: the window, opened, does not put the focus on it at once.
    ui::TransparentButton MemsweepButton;
    ui::Timer FiguresTimer;
    ui::Timer GraphTimer;  // at the chosen pace

    LoadHistory History;
    int LastMemoryLoad = 0;  // percent, from the latest UpdateFigures
    std::string ProgramDir;

    void OnCreated();
    void UpdateFigures();
    void OnFiguresTimer();
    void OnGraphTimer();
    void OnSlowClick();
    void OnNormalClick();
    void OnFastClick();
    void StartMemsweep();

private:
    void ShowFigures(const MemoryStatus& status);

    RamTexts shown_;  // the labels' texts, so an unchanged figure costs nothing
};
