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

class TOffer1 : public ui::Form {
public:
    // Everything a firing plan reaches outside the window. Tests put harmless
    // stand-ins here: nothing else in the window switches off or sounds.
    struct Effects {
        std::string runOnceKey = kRunOnceKey;  // below HKEY_CURRENT_USER
        std::function<void()> powerOff = planner::PowerOffComputer;
        std::function<void(const std::string& path, HWND window)> playSound = planner::PlaySignal;
        std::function<planner::ClockReading()> clock = planner::ReadClock;
    };

    TOffer1();

    // Frames and captions first: they take no focus, and bevels lie beneath the rest.
    ui::Bevel Bevel2;
    ui::Bevel Bevel1;
    ui::Label Label2;
    ui::Label Label3;
    ui::Label Label1;
    // In tab order.
    ui::ListView ListView1;
    ui::Button Button1;
    ui::SpinEdit SpinEdit1;
    ui::RadioButton RadioButton1;
    ui::RadioButton RadioButton2;
    ui::CheckBox CheckBox1;
    ui::RadioButton RadioButton3;
    ui::Button Button2;
    ui::TimePicker Time1;
    ui::Button Button3;
    ui::Button Button4;

    ui::OpenDialog Open1;
    ui::OpenDialog OpenDialog1;
    ui::Timer Timer1;

    Effects effects;

    void FormCreate();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void CheckBox1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Timer1Timer();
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

extern TOffer1* Offer1;
