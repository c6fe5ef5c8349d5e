#include "planner/PlannerWindow.h"

#include "system/TextFileError.h"

PlannerWindow::PlannerWindow()
    : ui::Form(ui::ToolWindowDesign("TOffer1", "Offer1", 513, 181)),
      OptionsFrame(*this, {3, 8, 169, 145}),
      ProgramsFrame(*this, {176, 8, 337, 145}),
      OptionsLabel(*this, 32, 16, "Shutdown options", true),
      MinLabel(*this, 128, 80, "min"),
      ProgramsLabel(*this, 320, 14, "Run after starting", true),
      ProgramList(*this, {256, 32, 250, 113}, {{"", 240}},
                {.gridLines = true, .flatScrollBars = true, .editable = false, .sorted = true, .fixedWidth = true}),
      AddProgramButton(*this, {184, 56, 65, 25}, "Add   > >"),
      MinutesEdit(*this, {80, 72, 41, 22}, 0, 0, 0),
      OnTimeButton(*this, {16, 43, 57, 17}, "On time", true),
      OnTimerButton(*this, {16, 75, 57, 17}, "On timer"),
      RunProgramsBox(*this, {16, 131, 153, 17}, "Use after shutdown options"),
      SignalButton(*this, {16, 106, 49, 17}, "Signal"),
      OpenSoundButton(*this, {80, 104, 49, 17}, "Open"),
      TimeEdit(*this, {80, 40, 73, 21}),
      CloseButton(*this, {436, 155, 75, 25}, "Close"),
      ApplyButton(*this, {356, 155, 75, 25}, "Apply"),
      ProgramDialog(*this, "Executable|*.exe;*.com"),
      SoundDialog(*this, "WAV-Files|*.wav"),
      PlanTimer(*this, 1000, false) {
    RunProgramsBox.SetHint("You can run some programs after power on.");
    // Names for what has no caption of its own, from the labels that belong to them.
    MinutesEdit.SetAccessibleName("Minutes");
    TimeEdit.SetAccessibleName("Time");
    ProgramList.SetAccessibleName("Run after starting");
    OptionsFrame.SetAccessibleName("Shutdown options");
    ProgramsFrame.SetAccessibleName("Run after starting");
    OnCreate = [this] { OnCreated(); };
    OnTimeButton.OnClick = [this] { OnTimeClick(); };
    OnTimerButton.OnClick = [this] { OnTimerClick(); };
    SignalButton.OnClick = [this] { OnSignalClick(); };
    RunProgramsBox.OnClick = [this] { OnRunProgramsClick(); };
    AddProgramButton.OnClick = [this] { AddProgram(); };
    OpenSoundButton.OnClick = [this] { ChooseSound(); };
    CloseButton.OnClick = [this] { OnCloseClick(); };
    ApplyButton.OnClick = [this] { Apply(); };
    PlanTimer.OnTimer = [this] { OnPlanTimer(); };
}

void PlannerWindow::OnCreated() {
    MinutesEdit.SetEnabled(false);
    AddProgramButton.SetEnabled(false);
    OpenSoundButton.SetEnabled(false);
    SetCaption(" VeroZuveReruzera");
    schedule_.Reset();
}

void PlannerWindow::EnableForMode(bool time, bool minutes, bool open, bool checkBox) {
    TimeEdit.SetEnabled(time);
    MinutesEdit.SetEnabled(minutes);
    OpenSoundButton.SetEnabled(open);
    RunProgramsBox.SetEnabled(checkBox);
}

void PlannerWindow::OnTimeClick() { EnableForMode(true, false, false, true); }
void PlannerWindow::OnTimerClick() { EnableForMode(false, true, false, true); }
// The check box keeps its tick; in this mode it has no effect.
void PlannerWindow::OnSignalClick() { EnableForMode(true, false, true, false); }

void PlannerWindow::OnRunProgramsClick() { AddProgramButton.SetEnabled(RunProgramsBox.Checked()); }

void PlannerWindow::AddProgram() {
    if (ProgramDialog.Execute()) ProgramList.Add(ProgramDialog.FileName());
}

void PlannerWindow::ChooseSound() {
    if (SoundDialog.Execute()) soundPath_ = SoundDialog.FileName();
}

void PlannerWindow::OnCloseClick() { Close(); }

void PlannerWindow::Apply() {
    // Minutes that cannot be read would count as 0 and switch off within the minute.
    if (Mode() == planner::PlanMode::OnTimer && !planner::ReadMinutes(MinutesEdit.Text()))
        throw TextFileError(106);  // "Invalid numeric input"
    // Only the first arming sets where the first tick counts from; the timer, once
    // running, keeps its rhythm and its count.
    if (!schedule_.Armed()) {
        const planner::ClockReading now = effects.clock();
        schedule_.Arm(now.timeOfDayMs, now.monotonicMs);
    }
    PlanTimer.SetEnabled(true);
    Close();
}

planner::PlanMode PlannerWindow::Mode() const {
    if (SignalButton.Checked()) return planner::PlanMode::Signal;
    if (OnTimerButton.Checked()) return planner::PlanMode::OnTimer;
    return planner::PlanMode::OnTime;
}

std::vector<std::string> PlannerWindow::Programs() const {
    std::vector<std::string> programs;
    for (int i = 0; i < ProgramList.Count(); ++i) programs.push_back(ProgramList.CaptionAt(i));
    return programs;
}

void PlannerWindow::OnPlanTimer() {
    const planner::ClockReading now = effects.clock();
    const ui::TimeOfDay chosen = TimeEdit.Time();
    const planner::PlanAction action =
        schedule_.Tick(Mode(), planner::TimeOfDayMs(chosen.hour, chosen.minute, chosen.second),
                       planner::ReadMinutes(MinutesEdit.Text()), now.timeOfDayMs, now.monotonicMs);
    switch (action) {
        case planner::PlanAction::SwitchOff:
            // A failed write throws: the switch-off of this tick does not follow.
            if (RunProgramsBox.Checked()) planner::RegisterPrograms(effects.runOnceKey, Programs());
            PowerOffComputer();
            break;
        case planner::PlanAction::Signal:
            effects.playSound(soundPath_, Handle());
            break;
        case planner::PlanAction::None:
            break;
    }
}

void PlannerWindow::PowerOffComputer() {
    if (effects.powerOff) effects.powerOff();
}
