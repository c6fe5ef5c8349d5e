// The autorun viewer: the programs registered to start at logon, by location.
#pragma once
#include "ui/Bevel.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/ListView.h"

class AutorunWindow : public ui::Form {
public:
    AutorunWindow();

    // Declared in tab order; the bevel puts itself beneath the others.
    ui::ListView ProgramList;
    ui::RadioButton MachineRunButton;
    ui::RadioButton MachineRunOnceButton;
    ui::RadioButton UserRunButton;
    ui::RadioButton UserRunOnceButton;
    ui::Button ReloadButton;
    ui::Bevel KeyFrame;

    void Reload();
    void OnCreated();
    void OnMachineRunClick();
    void OnMachineRunOnceClick();
    void OnUserRunClick();
    void OnUserRunOnceClick();
};
