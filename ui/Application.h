// The application object: the hidden owner window, the forms in creation order,
// the message loop and the end of the program.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/Error.h"
#include "system/Handle.h"

namespace ui {

class Form;

class Application {
public:
    static Application& Get();

    // Registers the kit's window classes and creates the hidden application window,
    // which owns every form (so no form gets a taskbar button of its own).
    void Initialize(std::string title);

    // Builds a form from its design, sets the global reference, then runs the form's
    // creation handler. An error in the handler is shown and creation goes on.
    // The first form created is the main form.
    template <typename F>
    void CreateForm(F*& reference) {
        auto form = std::make_unique<F>();
        reference = form.get();
        Adopt(std::move(form));
    }

    // Shows the main form, then dispatches messages until the program is told to end.
    int Run();

    // Handles the messages waiting now, as the loop would, and returns.
    void ProcessMessages();

    // Ends the program: every form is destroyed (its OnDestroy runs before its window
    // goes), then the loop stops. Safe to call from inside any window procedure.
    void Terminate();

    HWND Handle() const { return window_.Get(); }
    HINSTANCE Instance() const { return instance_; }
    const std::string& Title() const { return title_; }
    Form* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
    // The forms in creation order.
    std::vector<Form*> Forms() const;
    bool Terminated() const { return terminated_; }

    // Tears down all forms and the application window; for tests that build forms in-process.
    void Reset();

private:
    Application() = default;
    void Adopt(std::unique_ptr<Form> form);
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);

    HINSTANCE instance_ = nullptr;
    std::string title_;
    os::UniqueWindow window_;
    std::vector<std::unique_ptr<Form>> forms_;
    bool terminated_ = false;
};

}  // namespace ui
