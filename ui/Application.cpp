#include "ui/Application.h"

#include <commctrl.h>

#include <stdexcept>

#include "system/Text.h"
#include "ui/Form.h"

namespace ui {

Application& Application::Get() {
    static Application app;
    return app;
}

void Application::Initialize(std::string title) {
    title_ = std::move(title);
    instance_ = GetModuleHandleW(nullptr);
    terminated_ = false;

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_DATE_CLASSES |
                                                       ICC_USEREX_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(instance_, L"TApplication", &wc)) {
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance_;
        wc.hIcon = LoadIconW(instance_, L"MAINICON");
        wc.lpszClassName = L"TApplication";
        RegisterClassExW(&wc);
    }
    // Never shown: it owns the forms and would be the one to carry a taskbar button.
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, L"TApplication", Widen(title_).c_str(),
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                                nullptr, nullptr, instance_, nullptr);
    if (!hwnd) throw std::runtime_error("Cannot create the application window");
    window_.Reset(hwnd);
}

void Application::Adopt(std::unique_ptr<Form> form) {
    forms_.push_back(std::move(form));
    Form& created = *forms_.back();
    created.Arrange();
    if (created.OnCreate) Guarded(created.OnCreate);
}

std::vector<Form*> Application::Forms() const {
    std::vector<Form*> forms;
    for (const auto& form : forms_) forms.push_back(form.get());
    return forms;
}

namespace {

// The wide loop: a typed character reaches the controls as the UTF-16 unit it is,
// not as its ANSI code page byte.
void Deliver(MSG& msg) {
    // Tab, Shift+Tab and the arrow keys move between the controls of the active form.
    HWND active = GetActiveWindow();
    if (active && IsDialogMessageW(active, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

}  // namespace

int Application::Run() {
    if (Form* main = MainForm(); main && !terminated_) main->Show(false);
    MSG msg;
    while (!terminated_ && GetMessageW(&msg, nullptr, 0, 0) > 0) Deliver(msg);
    Terminate();
    return 0;
}

void Application::ProcessMessages() {
    MSG msg;
    while (!terminated_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        Deliver(msg);
    }
}

void Application::Terminate() {
    if (!terminated_) PostQuitMessage(0);
    terminated_ = true;
    // Tools first, the main form last.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) (*it)->Destroy();
}

void Application::Reset() {
    Terminate();
    // Drop the quit message Terminate posted, so a later loop in the same thread runs.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    forms_.clear();
    window_.Reset();
    terminated_ = false;
}

LRESULT CALLBACK Application::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wp) Get().Terminate();
        return 0;
    case WM_CLOSE:
        Get().Terminate();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace ui
