#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "ui/Application.h"
#include "ui/Error.h"
#include "ui/Form.h"
#include "ui/Timer.h"

namespace {

TEST(ErrorBoxText, AddsFullStopOnlyAfterCharactersAboveIt) {
    struct Case {
        const char* message;
        const char* shown;
    } cases[] = {
        {"File not found", "File not found."},
        {"Invalid data type for 'Run'", "Invalid data type for 'Run'"},  // quote is below '.'
        {"I/O error 103", "I/O error 103."},
        {"Already ends.", "Already ends."},
        {"Ends in a dash -", "Ends in a dash -"},
        {"Ends in a slash /", "Ends in a slash /."},
        {"Ends in a bracket )", "Ends in a bracket )"},
        {"Ends in \xE9", "Ends in \xE9."},  // above 127: compared unsigned
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::ErrorBoxText(c.message), c.shown) << c.message;
}

std::atomic<bool> boxAnswered{false};

// Reads the text of the first error box that appears, then presses its OK button.
std::string AnswerErrorBox() {
    std::string text;
    for (int i = 0; i < 400 && text.empty(); ++i) {
        if (HWND box = FindWindowA("#32770", "Tockmere")) {
            char buffer[256] = {};
            GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);  // the message's static control
            text = buffer;
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
        Sleep(25);
    }
    boxAnswered = true;
    return text;
}

class ThrowingForm : public ui::Form {
public:
    ThrowingForm()
        : ui::Form([] {
              ui::FormDesign d;
              d.className = "TThrowingForm";
              d.caption = "Throwing";
              d.clientWidth = 50;
              d.clientHeight = 20;
              return d;
          }()),
          Timer1(*this, 10, true) {
        Timer1.OnTimer = [this] {
            ++ticks;
            if (ticks == 1) throw std::runtime_error("File not found");
            if (boxAnswered) ui::Application::Get().Terminate();
        };
    }
    ui::Timer Timer1;
    int ticks = 0;
};

// A thread's start is __stdcall, which a lambda does not convert to on every target.
DWORD WINAPI AnswerErrorBoxInto(void* shown) {
    *static_cast<std::string*>(shown) = AnswerErrorBox();
    return 0;
}

TEST(ErrorBoundary, HandlerErrorIsShownAndTheProgramGoesOn) {
    ui::Application& app = ui::Application::Get();
    app.Initialize("Tockmere");
    ThrowingForm* form = nullptr;
    app.CreateForm(form);
    std::string shown;
    ui::UniqueKernel watcher(CreateThread(nullptr, 0, AnswerErrorBoxInto, &shown, 0, nullptr));
    EXPECT_EQ(app.Run(), 0);
    WaitForSingleObject(watcher.Get(), INFINITE);
    EXPECT_EQ(shown, "File not found.");
    EXPECT_GE(form->ticks, 2);  // the timer went on ticking after the error
    app.Reset();
}

}  // namespace
