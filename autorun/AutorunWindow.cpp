#include "autorun/AutorunWindow.h"

#include <string>
#include <vector>

#include "autorun/RunKey.h"
#include "system/RunOnce.h"

namespace {

const char* const kRunPath = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The location of the last load: one for the program, set anew by every load.
HKEY LoadRoot = HKEY_CURRENT_USER;
std::string LoadPath;

}  // namespace

AutorunWindow::AutorunWindow()
    : ui::Form(ui::ToolWindowDesign("TRegForm", "RegForm", 454, 241)),
      ProgramList(*this, {0, 0, 454, 161}, {{"Name", 150}, {"Key", 300}},
                {.gridLines = true, .flatScrollBars = true, .editable = false, .sorted = true}),
      MachineRunButton(*this, {5, 176, 388, 17}, "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                   true),
      MachineRunOnceButton(*this, {5, 192, 417, 17},
                   "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce"),
      UserRunButton(*this, {5, 208, 388, 17}, "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
      UserRunOnceButton(*this, {5, 224, 412, 15},
                   "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce"),
      ReloadButton(*this, {376, 168, 75, 25}, "Reload"),
      KeyFrame(*this, {0, 168, 454, 73}) {
    ReloadButton.SetVisible(false);  // the load's button: never seen, never pressed
    ProgramList.SetAccessibleName("Programs started at logon");
    KeyFrame.SetAccessibleName("Registry key");  // round the keys to choose from
    OnCreate = [this] { OnCreated(); };
    ReloadButton.OnClick = [this] { Reload(); };
    MachineRunButton.OnClick = [this] { OnMachineRunClick(); };
    MachineRunOnceButton.OnClick = [this] { OnMachineRunOnceClick(); };
    UserRunButton.OnClick = [this] { OnUserRunClick(); };
    UserRunOnceButton.OnClick = [this] { OnUserRunOnceClick(); };
}

void AutorunWindow::Reload() {
    ProgramList.Clear();
    if (MachineRunButton.Checked()) LoadRoot = HKEY_LOCAL_MACHINE, LoadPath = kRunPath;
    if (MachineRunOnceButton.Checked()) LoadRoot = HKEY_LOCAL_MACHINE, LoadPath = kRunOnceKey;
    if (UserRunButton.Checked()) LoadRoot = HKEY_CURRENT_USER, LoadPath = kRunPath;
    if (UserRunOnceButton.Checked()) LoadRoot = HKEY_CURRENT_USER, LoadPath = kRunOnceKey;
    // The machine keys have a view for 64-bit and one for 32-bit programs where the
    // system is 64-bit, and it starts both; the user's keys are one for both.
    const std::vector<REGSAM> views = LoadRoot == HKEY_LOCAL_MACHINE ? autorun::MachineViews() : autorun::kUserViews;
    std::vector<ui::ListRow> rows;
    for (autorun::Row& row : autorun::ReadRows(LoadRoot, LoadPath, views))
        rows.push_back({std::move(row.name), {std::move(row.keyText)}});
    ProgramList.AddRows(std::move(rows));
}

void AutorunWindow::OnCreated() {
    SetCaption(" ZuzaRiz Evuduraz Odudov");
    Reload();
}

void AutorunWindow::OnMachineRunClick() { Reload(); }
void AutorunWindow::OnMachineRunOnceClick() { Reload(); }
void AutorunWindow::OnUserRunClick() { Reload(); }
void AutorunWindow::OnUserRunOnceClick() { Reload(); }
