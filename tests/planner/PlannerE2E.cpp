#include "tests/planner/PlannerE2E.h"

#include "tests/planner/Input.h"

namespace planner_e2e {

namespace {

// The palette's planner button: client x 0..40 of the band at y 40..80.
constexpr POINT kPalettePlanner = {20, 60};

// The conversion changes only the by-value copy of the point. The disc's {117, 12} is its corner
// (110, 5) plus 7 each way, the middle of 15 pixels.
bool ClickClient(HWND window, POINT at) {
    ClientToScreen(window, &at);
    return e2e::ClickAt(at.x, at.y);
}

bool Visible(HWND w) { return w && IsWindowVisible(w); }

// The file-name box of an open-file dialog: its one visible edit.
HWND FileNameEdit(HWND dialog) {
    for (HWND edit : e2e::Children(dialog, "Edit"))
        if (IsWindowVisible(edit)) return edit;
    return nullptr;
}

}  // namespace

HWND OpenPlanner(const e2e::Program& program) {
    HWND clock = program.WaitForWindow("TForm1");
    if (!clock) return nullptr;
    HWND palette = program.WaitForWindow("TManager");
    HWND planner = program.WaitForWindow("TOffer1");
    if (!palette || !planner) return nullptr;
    if (Visible(planner)) return planner;
    if (!Visible(palette)) {
        if (!e2e::MovePointer(10, 10)) return nullptr;
        // Until the clock has moved in to the screen's edge.
        const auto in = [&] {
            RECT r{};
            return Visible(clock) && GetWindowRect(clock, &r) && r.left == 0;
        };
        if (!e2e::WaitUntil(in, 5000)) return nullptr;
        // The disc at (110, 5), 15 x 15.
        if (!ClickClient(clock, {117, 12})) return nullptr;
        if (!e2e::WaitUntil([&] { return Visible(palette); }, 5000)) return nullptr;
    }
    // The click that opened the palette is handled to its end before the next comes.
    if (!e2e::Answers(palette)) return nullptr;
    if (!ClickClient(palette, kPalettePlanner)) return nullptr;
    if (!e2e::WaitUntil([&] { return Visible(planner); }, 5000)) return nullptr;
    e2e::MovePointer(600, 600);  // out of the corner, so the clock goes
    e2e::WaitUntil([&] { return !Visible(clock); }, 3000);
    return planner;
}

HWND ControlOf(HWND planner, const char* className, const std::string& text) {
    for (HWND child : e2e::Children(planner, className))
        if (e2e::TextOf(child) == text) return child;
    return nullptr;
}

HWND ProgramList(HWND planner) {
    const std::vector<HWND> lists = e2e::Children(planner, "SysListView32");
    return lists.empty() ? nullptr : lists.front();
}

std::vector<std::string> ListedPrograms(HWND planner) {
    std::vector<std::string> programs;
    for (const auto& row : e2e::ReadListView(ProgramList(planner))) programs.push_back(row.at(0));
    return programs;
}

HWND WaitForDialog(DWORD processId, DWORD timeoutMs) {
    HWND dialog = nullptr;
    // Being visible is not enough: the file-name box must be there too, because AddProgram types
    // into it next.
    e2e::WaitUntil(
        [&] {
            dialog = e2e::FindProcessWindow(processId, "#32770");
            return Visible(dialog) && FileNameEdit(dialog) != nullptr;
        },
        timeoutMs);
    return Visible(dialog) ? dialog : nullptr;
}

std::string AddProgram(const e2e::Program& program, HWND planner, const std::string& path) {
    HWND add = ControlOf(planner, "Button", "Add   > >");
    if (!add || !e2e::Click(add)) return "no \"Add   > >\" to click";
    HWND dialog = WaitForDialog(program.Id());
    if (!dialog) return "no open-file dialog";
    HWND edit = FileNameEdit(dialog);
    // A dialog that is still filling its file list can drop key strokes: type again then.
    for (int attempt = 0; attempt < 3 && e2e::TextOf(edit) != path; ++attempt) {
        if (!e2e::Click(edit)) return "file-name box not clickable";
        if (!e2e::WaitUntil([&] { return e2e::HasFocus(edit); }, 3000)) continue;
        SendMessageA(edit, EM_SETSEL, 0, -1);  // what the dialog offers is replaced
        planner_test::TypeText(path);
        e2e::WaitUntil([&] { return e2e::TextOf(edit) == path; }, 2000);
    }
    if (e2e::TextOf(edit) != path) return "file-name box holds \"" + e2e::TextOf(edit) + "\"";
    e2e::PressKey(VK_RETURN);
    if (!e2e::WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 5000))
        return "dialog still open after Enter";
    return "";
}

std::string CancelAddProgram(const e2e::Program& program, HWND planner) {
    HWND add = ControlOf(planner, "Button", "Add   > >");
    if (!add || !e2e::Click(add)) return "no \"Add   > >\" to click";
    HWND dialog = WaitForDialog(program.Id());
    if (!dialog) return "no open-file dialog";
    e2e::PressKey(VK_ESCAPE);
    // The dialog counts as closed whether it was destroyed or only hidden.
    if (!e2e::WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 5000))
        return "dialog still open after Escape";
    return "";
}

}  // namespace planner_e2e
