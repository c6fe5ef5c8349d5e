#include "autorun/RegView.h"

#include <string>
#include <vector>

#include "autorun/RunKey.h"
#include "system/RunOnce.h"

TRegForm* RegForm = nullptr;

namespace {

const char* const kRunPath = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The location of the last load: one for the program, set anew by every load.
HKEY LoadRoot = HKEY_CURRENT_USER;
std::string LoadPath;

}  // namespace

TRegForm::TRegForm()
    : ui::Form(ui::ToolWindowDesign("TRegForm", "RegForm", 454, 241)),
      ListView1(*this, {0, 0, 454, 161}, {{"Name", 150}, {"Key", 300}},
                {.gridLines = true, .flatScrollBars = true, .editable = false, .sorted = true}),
      RadioButton1(*this, {5, 176, 388, 17}, "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                   true),
      RadioButton2(*this, {5, 192, 417, 17},
                   "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce"),
      RadioButton3(*this, {5, 208, 388, 17}, "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
      RadioButton4(*this, {5, 224, 412, 15},
                   "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce"),
      Button1(*this, {376, 168, 75, 25}, "Reload"),
      Bevel1(*this, {0, 168, 454, 73}) {
    Button1.SetVisible(false);  // the load's button: never seen, never pressed
    ListView1.SetAccessibleName("Programs started at logon");
    Bevel1.SetAccessibleName("Registry key");  // round the keys to choose from
    OnCreate = [this] { FormCreate(); };
    Button1.OnClick = [this] { Button1Click(); };
    RadioButton1.OnClick = [this] { RadioButton1Click(); };
    RadioButton2.OnClick = [this] { RadioButton2Click(); };
    RadioButton3.OnClick = [this] { RadioButton3Click(); };
    RadioButton4.OnClick = [this] { RadioButton4Click(); };
}

void TRegForm::Button1Click() {
    ListView1.Clear();
    if (RadioButton1.Checked()) LoadRoot = HKEY_LOCAL_MACHINE, LoadPath = kRunPath;
    if (RadioButton2.Checked()) LoadRoot = HKEY_LOCAL_MACHINE, LoadPath = kRunOnceKey;
    if (RadioButton3.Checked()) LoadRoot = HKEY_CURRENT_USER, LoadPath = kRunPath;
    if (RadioButton4.Checked()) LoadRoot = HKEY_CURRENT_USER, LoadPath = kRunOnceKey;
    // The machine keys have a view for 64-bit and one for 32-bit programs where the
    // system is 64-bit, and it starts both; the user's keys are one for both.
    const std::vector<REGSAM> views = LoadRoot == HKEY_LOCAL_MACHINE ? autorun::MachineViews() : autorun::kUserViews;
    std::vector<ui::ListRow> rows;
    for (autorun::Row& row : autorun::ReadRows(LoadRoot, LoadPath, views))
        rows.push_back({std::move(row.name), {std::move(row.keyText)}});
    ListView1.AddRows(std::move(rows));
}

void TRegForm::FormCreate() {
    SetCaption(" ZuzaRiz Evuduraz Odudov");
    Button1Click();
}

void TRegForm::RadioButton1Click() { Button1Click(); }
void TRegForm::RadioButton2Click() { Button1Click(); }
void TRegForm::RadioButton3Click() { Button1Click(); }
void TRegForm::RadioButton4Click() { Button1Click(); }
