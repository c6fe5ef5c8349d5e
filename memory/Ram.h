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

class TRam1 : public ui::Form {
public:
    TRam1();

    // In tab order; the bevel, paint box and labels take no focus.
    ui::Bevel Bevel1;
    ui::PaintBox PaintBox1;  // the graph area
    ui::GroupBox GroupBox1;
    ui::Label laRam_;
    ui::Label laFreeRam_;
    ui::GroupBox Group1;
    ui::Label laPF_;
    ui::Label laPFFree_;
    ui::RadioButton RadioButton1;  // "Slow"
    ui::RadioButton RadioButton2;  // "Normal"
    ui::RadioButton RadioButton3;  // "Fast"
    // Last in tab order: the window, opened, does not put the focus on it at once.
    ui::TransparentButton TransparentButton1;  // starts Memsweep
    ui::Timer Timer1;  // figures
    ui::Timer Timer2;  // graph

    LoadHistory History;
    int LastMemoryLoad = 0;  // percent, from the latest MemoryInfo
    std::string ProgramDir;

    void FormCreate();
    void MemoryInfo();
    void Timer1Timer();
    void Timer2Timer();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void TransparentButton1Click();

private:
    void ShowFigures(const MemoryStatus& status);

    RamTexts shown_;  // the labels' texts, so an unchanged figure costs nothing
};

extern TRam1* Ram1;
