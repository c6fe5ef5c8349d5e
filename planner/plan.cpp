/*
 * Connects the planner window to Schedule and to the effects of a firing plan. The radio buttons
 * choose the mode and which inputs are enabled; Apply checks the minutes, arms the schedule,
 * starts the timer and closes the window. From then on each timer tick reads the controls afresh,
 * asks Schedule for a verdict and carries it out through `effects`.
 */
#include "planner/plan.h"

#include "system/TextFileError.h"

TOffer1* Offer1 = nullptr;

TOffer1::TOffer1()
    : ui::Form(ui::ToolWindowDesign("TOffer1", "Offer1", 513, 181)),
      Bevel2(*this, {3, 8, 169, 145}),
      Bevel1(*this, {176, 8, 337, 145}),
      Label2(*this, 32, 16, "Shutdown options", true),
      Label3(*this, 128, 80, "min"),
      Label1(*this, 320, 14, "Run after starting", true),
      ListView1(*this, {256, 32, 250, 113}, {{"", 240}},
                {.gridLines = true, .flatScrollBars = true, .editable = false, .sorted = true, .fixedWidth = true}),
      Button1(*this, {184, 56, 65, 25}, "Add   > >"),
      SpinEdit1(*this, {80, 72, 41, 22}, 0, 0, 0),
      RadioButton1(*this, {16, 43, 57, 17}, "On time", true),
      RadioButton2(*this, {16, 75, 57, 17}, "On timer"),
      CheckBox1(*this, {16, 131, 153, 17}, "Use after shutdown options"),
      RadioButton3(*this, {16, 106, 49, 17}, "Signal"),
      Button2(*this, {80, 104, 49, 17}, "Open"),
      Time1(*this, {80, 40, 73, 21}),
      Button3(*this, {436, 155, 75, 25}, "Close"),
      Button4(*this, {356, 155, 75, 25}, "Apply"),
      Open1(*this, "Executable|*.exe;*.com"),
      OpenDialog1(*this, "WAV-Files|*.wav"),
      Timer1(*this, 1000, false) {
    CheckBox1.SetHint("You can run some programs after power on.");
    // Names for what has no caption of its own, from the labels that belong to them.
    SpinEdit1.SetAccessibleName("Minutes");
    Time1.SetAccessibleName("Time");
    ListView1.SetAccessibleName("Run after starting");
    Bevel2.SetAccessibleName("Shutdown options");
    Bevel1.SetAccessibleName("Run after starting");
    OnCreate = [this] { FormCreate(); };
    RadioButton1.OnClick = [this] { RadioButton1Click(); };
    RadioButton2.OnClick = [this] { RadioButton2Click(); };
    RadioButton3.OnClick = [this] { RadioButton3Click(); };
    CheckBox1.OnClick = [this] { CheckBox1Click(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button3.OnClick = [this] { Button3Click(); };
    Button4.OnClick = [this] { Button4Click(); };
    Timer1.OnTimer = [this] { Timer1Timer(); };
}

void TOffer1::FormCreate() {
    // These settings fit the \"On time\" mode checked at construction, which needs neither minutes
    // nor a sound file.
    SpinEdit1.SetEnabled(false);
    Button1.SetEnabled(false);
    Button2.SetEnabled(false);
    SetCaption(" VeroZuveReruzera");
    schedule_.Reset();
}

// Button1 is left out on purpose of this set: it follows CheckBox1 alone, so a mode change does
// not alter it.
void TOffer1::EnableForMode(bool time, bool minutes, bool open, bool checkBox) {
    Time1.SetEnabled(time);
    SpinEdit1.SetEnabled(minutes);
    Button2.SetEnabled(open);
    CheckBox1.SetEnabled(checkBox);
}

void TOffer1::RadioButton1Click() { EnableForMode(true, false, false, true); }
void TOffer1::RadioButton2Click() { EnableForMode(false, true, false, true); }
// The check box keeps its tick; in this mode it has no effect.
void TOffer1::RadioButton3Click() { EnableForMode(true, false, true, false); }

void TOffer1::CheckBox1Click() { Button1.SetEnabled(CheckBox1.Checked()); }

void TOffer1::Button1Click() {
    // The list changes only when Execute reports success; otherwise it stays as it was.
    if (Open1.Execute()) ListView1.Add(Open1.FileName());
}

void TOffer1::Button2Click() {
    // Without a successful choice the earlier path stays in force.
    if (OpenDialog1.Execute()) soundPath_ = OpenDialog1.FileName();
}

void TOffer1::Button3Click() { Close(); }

// The minutes are checked before anything changes, so a refused text neither arms the schedule,
// starts the timer nor closes the window. The check applies to the minutes mode only; the other
// modes ignore that field.
void TOffer1::Button4Click() {
    // Minutes that cannot be read would count as 0 and switch off within the minute.
    if (Mode() == planner::PlanMode::OnTimer && !planner::ReadMinutes(SpinEdit1.Text()))
        throw TextFileError(106);  // "Invalid numeric input"
    // Only the first arming sets where the first tick counts from; the timer, once
    // running, keeps its rhythm and its count.
    if (!schedule_.Armed()) {
        const planner::ClockReading now = effects.clock();
        schedule_.Arm(now.timeOfDayMs, now.monotonicMs);
    }
    Timer1.SetEnabled(true);
    Close();
}

// \"On time\" is the fallback, so a mode results even if no button is checked.
planner::PlanMode TOffer1::Mode() const {
    if (RadioButton3.Checked()) return planner::PlanMode::Signal;
    if (RadioButton2.Checked()) return planner::PlanMode::OnTimer;
    return planner::PlanMode::OnTime;
}

// Programs are taken in list order, and that order decides which one becomes App0, App1 and so on.
std::vector<std::string> TOffer1::Programs() const {
    std::vector<std::string> programs;
    for (int i = 0; i < ListView1.Count(); ++i) programs.push_back(ListView1.CaptionAt(i));
    return programs;
}

// The plan is not copied at Apply: mode, time, minutes and programs are read on each tick, so a
// later change in the window counts without another Apply.
void TOffer1::Timer1Timer() {
    const planner::ClockReading now = effects.clock();
    const ui::TimeOfDay chosen = Time1.Time();
    // Tick must be called exactly once per timer event, whatever the mode, because it advances the
    // counter and stores the readings for the next comparison. The chosen time is passed without
    // milliseconds, as TimeReached expects a whole second.
    const planner::PlanAction action =
        schedule_.Tick(Mode(), planner::TimeOfDayMs(chosen.hour, chosen.minute, chosen.second),
                       planner::ReadMinutes(SpinEdit1.Text()), now.timeOfDayMs, now.monotonicMs);
    switch (action) {
        case planner::PlanAction::SwitchOff:
            // A failed write throws: the switch-off of this tick does not follow.
            if (CheckBox1.Checked()) planner::RegisterPrograms(effects.runOnceKey, Programs());
            // Comes after the registration because a shutdown under way may end this process
            // before later code runs.
            PowerOffComputer();
            break;
        case planner::PlanAction::Signal:
            // The check box and the program list play no part in this case; only the sound is
            // started.
            effects.playSound(soundPath_, Handle());
            break;
        case planner::PlanAction::None:
            break;
    }
}

void TOffer1::PowerOffComputer() {
    // An empty std::function would throw when called, so leaving powerOff unset simply turns the
    // switch-off into nothing. The clock and playSound members have no such test and must be set.
    if (effects.powerOff) effects.powerOff();
}
