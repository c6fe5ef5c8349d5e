#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ErrorBoxAnswer.h"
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
        {"Ends in \xC3\xA9", "Ends in \xC3\xA9."},  // a letter beyond ASCII, in UTF-8
        {"Не найдено", "Не найдено."},
        {"Ends in 😀", "Ends in 😀."},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::ErrorBoxText(c.message), c.shown) << c.message;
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
            if (ticks == 1) throw std::runtime_error(message);
            if (answer && answer->Done()) ui::Application::Get().Terminate();
        };
    }
    ui::Timer Timer1;
    int ticks = 0;
    std::string message = "File not found";
    const test_support::ErrorBoxAnswer* answer = nullptr;  // the program ends once it is done
};

TEST(ErrorBoundary, HandlerErrorIsShownAndTheProgramGoesOn) {
    ui::Application& app = ui::Application::Get();
    app.Initialize("Tockmere");
    ThrowingForm* form = nullptr;
    app.CreateForm(form);
    test_support::ErrorBoxAnswer answer;
    form->answer = &answer;
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(answer.Text(), L"File not found.");
    EXPECT_GE(form->ticks, 2);  // the timer went on ticking after the error
    app.Reset();
}

TEST(ErrorBoundary, AMessageOutsideTheCodePageIsShownAsItIs) {
    ui::Application& app = ui::Application::Get();
    app.Initialize("Tockmere 時計");
    ThrowingForm* form = nullptr;
    app.CreateForm(form);
    form->message = "Файл не найден: C:\\日本\\😀.tmp";
    test_support::ErrorBoxAnswer answer(L"Tockmere 時計");  // the title as the caption
    form->answer = &answer;
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(answer.Text(), L"Файл не найден: C:\\日本\\\xD83D\xDE00.tmp.");
    app.Reset();
}

// A window enumeration's callback is __stdcall, which a lambda does not convert to on
// every target.
BOOL CALLBACK CollectErrorBox(HWND window, LPARAM out) {
    char className[16] = {}, caption[16] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, caption, sizeof caption);
    if (IsWindowVisible(window) && std::strcmp(className, "#32770") == 0 && std::strcmp(caption, "Tockmere") == 0)
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(window);
    return TRUE;
}

// The error boxes the thread has open now, and one of them.
std::vector<HWND> OpenErrorBoxes(DWORD thread) {
    std::vector<HWND> boxes;
    EnumThreadWindows(thread, CollectErrorBox, reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

// A user at the error boxes of one thread: reads each box as it comes, keeps it open
// for a while, then presses OK; done when no box has come for a second and a half.
// All the while it counts the boxes open at once.
struct BoxUser {
    DWORD thread = 0;
    int holdMs = 250;
    std::function<void(int shown)> beforeOk;  // with the box still open
    std::function<void()> onNested;            // the first time two boxes are open at once
    std::vector<std::string> texts;
    std::size_t mostOpen = 0;
    std::atomic<bool> done{false};

    void Look() { Saw(OpenErrorBoxes(thread).size()); }
    void Saw(std::size_t open) {
        if (open > 1 && mostOpen <= 1 && onNested) onNested();
        mostOpen = std::max(mostOpen, open);
    }

    void Run() {
        while (texts.size() < 20) {  // a bound, should boxes never stop coming
            HWND box = nullptr;
            for (int waited = 0; !box && waited < 1500; waited += 10) {
                const std::vector<HWND> boxes = OpenErrorBoxes(thread);
                Saw(boxes.size());
                if (!boxes.empty()) box = boxes.front();
                else Sleep(10);
            }
            if (!box) break;
            char text[256] = {};
            for (int i = 0; i < 100 && !GetDlgItemTextA(box, 0xFFFF, text, sizeof text); ++i) Sleep(10);
            texts.push_back(text);
            for (int held = 0; held < holdMs; held += 10) {
                Look();
                Sleep(10);
            }
            if (beforeOk) beforeOk(static_cast<int>(texts.size()));
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            for (int i = 0; i < 200 && IsWindow(box); ++i) {
                Look();
                Sleep(10);
            }
            if (IsWindow(box)) {
                texts.push_back("a box did not close");
                break;
            }
        }
        done = true;
    }
};

class ScriptedForm : public ui::Form {
public:
    ScriptedForm()
        : ui::Form([] {
              ui::FormDesign d;
              d.className = "TScriptedForm";
              d.caption = "Scripted";
              d.clientWidth = 50;
              d.clientHeight = 20;
              return d;
          }()),
          Timer1(*this, 10, true) {
        Timer1.OnTimer = [this] {
            ++ticks;
            if (OnTick) OnTick();
        };
    }
    ui::Timer Timer1;
    std::function<void()> OnTick;
    int ticks = 0;
};

// Runs the program's loop with the form until the user at the boxes is done.
void RunWithUser(ScriptedForm*& form, BoxUser& user, const std::function<void()>& onTick) {
    ui::Application& app = ui::Application::Get();
    app.Initialize("Tockmere");
    app.CreateForm(form);
    user.thread = GetCurrentThreadId();
    form->OnTick = [&] {
        if (user.done) app.Terminate();
        else onTick();
    };
    std::thread watcher([&] { user.Run(); });
    EXPECT_EQ(app.Run(), 0);
    watcher.join();
}

constexpr UINT kThrowPosted = WM_APP + 1;
const char* const kPostedTexts[] = {"First", "Second", "Third"};

TEST(ErrorBoundary, ErrorsRaisedWhileABoxIsOpenComeOneAfterTheOtherEqualTextsOnce) {
    ScriptedForm* form = nullptr;
    BoxUser user;
    bool started = false;
    RunWithUser(form, user, [&] {
        if (started) return;
        started = true;
        // Delivered by the box's own loop while "First" is open.
        for (int posted : {1, 1, 2, 1}) PostMessageA(form->Handle(), kThrowPosted, 0, posted);
        form->OnMessage = [](UINT msg, WPARAM, LPARAM lp, LRESULT&) -> bool {
            if (msg == kThrowPosted) throw std::runtime_error(kPostedTexts[lp]);
            return false;
        };
        throw std::runtime_error(kPostedTexts[0]);
    });
    EXPECT_EQ(user.texts, (std::vector<std::string>{"First.", "Second.", "Third."}));
    EXPECT_EQ(user.mostOpen, 1u);
    ui::Application::Get().Reset();
}

TEST(ErrorBoundary, AHandlerThatThrowsOnEveryTickOpensOneBoxAtATime) {
    ScriptedForm* form = nullptr;
    BoxUser user;
    std::atomic<bool> failing{true};
    int thrown = 0;
    user.beforeOk = [&](int shown) {
        if (shown == 3) failing = false;  // the cause is gone while the third box is open
    };
    // Boxes nested on every tick would soon overflow the stack: end the failure at once.
    user.onNested = [&] { failing = false; };
    RunWithUser(form, user, [&] {
        if (!failing) return;
        ++thrown;
        throw std::runtime_error("Failed to set data for 'App0'");
    });
    // The third box was open while the cause went away; the one error that came
    // while it was open still follows, then no more.
    EXPECT_EQ(user.texts, std::vector<std::string>(4, "Failed to set data for 'App0'"));
    EXPECT_EQ(user.mostOpen, 1u);
    EXPECT_GT(thrown, 8);  // many errors, four boxes
    ui::Application::Get().Reset();
}

}  // namespace
