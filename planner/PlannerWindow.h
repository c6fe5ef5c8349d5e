// The shutdown planner: switch-off at a time or after minutes, or a signal sound.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "planner/Schedule.h"
#include "planner/Shutdown.h"
#include "system/RunOnce.h"
#include "ui/Bevel.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/ListView.h"
#include "ui/OpenDialog.h"
#include "ui/SpinEdit.h"
#include "ui/TimePicker.h"
#include "ui/Timer.h"

class PlannerWindow : public ui::Form {
public:
    // Everything a firing plan reaches outside the window. Tests put harmless
    // stand-ins here: nothing else in the window switches off or sounds.
    struct Effects {
        std::string runOnceKey = kRunOnceKey;  // below HKEY_CURRENT_USER
        std::function<void()> powerOff = planner::PowerOffComputer;
        std::function<void(const std::string& path, HWND window)> playSound = planner::PlaySignal;
        std::function<planner::ClockReading()> clock = planner::ReadClock;
    };

    PlannerWindow();

    // Frames and captions first: they take no focus, and bevels lie beneath the rest.
    ui::Bevel OptionsFrame;
    ui::Bevel ProgramsFrame;
    ui::Label OptionsLabel;
    ui::Label MinLabel;
    ui::Label ProgramsLabel;
    // In tab order.
    ui::ListView ProgramList;
    ui::Button AddProgramButton;
    ui::SpinEdit MinutesEdit;
    ui::RadioButton OnTimeButton;
    ui::RadioButton OnTimerButton;
    ui::CheckBox RunProgramsBox;
    ui::RadioButton SignalButton;
    ui::Button OpenSoundButton;
    ui::TimePicker TimeEdit;
    ui::Button CloseButton;
    ui::Button ApplyButton;

    ui::OpenDialog ProgramDialog;
    ui::OpenDialog SoundDialog;
    ui::Timer PlanTimer;

    Effects effects;

    void OnCreated();
    void OnTimeClick();
    void OnTimerClick();
    void OnSignalClick();
    void OnRunProgramsClick();
    void AddProgram();
    void ChooseSound();
    void OnCloseClick();
    void Apply();
    void OnPlanTimer();
    void PowerOffComputer();

    std::int32_t TickCounter() const { return schedule_.Counter(); }
    const std::string& SoundPath() const { return soundPath_; }
    // The program list in the order shown.
    std::vector<std::string> Programs() const;

private:
    planner::PlanMode Mode() const;
    void EnableForMode(bool time, bool minutes, bool open, bool checkBox);

    planner::Schedule schedule_;
    std::string soundPath_;
};
