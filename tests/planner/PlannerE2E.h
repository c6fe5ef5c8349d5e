// Driving the real program's planner as a user does: through the clock's disc and
// the palette, the planner's controls and the system's open-file dialog.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/Driver.h"

namespace planner_e2e {

// Reveals the clock, clicks its disc and the palette's planner button; the planner window.
HWND OpenPlanner(const e2e::Program& program);

// A control of the planner by its class and text; null when none.
HWND ControlOf(HWND planner, const char* className, const std::string& text);
HWND ProgramList(HWND planner);
// The program list as shown, top to bottom.
std::vector<std::string> ListedPrograms(HWND planner);

// The program's open-file dialog, once it is shown.
HWND WaitForDialog(DWORD processId, DWORD timeoutMs = 10000);
// Presses "Add   > >", types the path into the dialog's file-name box and presses
// Enter. Empty when done, else what went wrong.
std::string AddProgram(const e2e::Program& program, HWND planner, const std::string& path);
// Presses "Add   > >" and leaves the dialog with Escape; empty when done.
std::string CancelAddProgram(const e2e::Program& program, HWND planner);

}  // namespace planner_e2e
