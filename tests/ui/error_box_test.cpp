#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/BoxUser.h"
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

// A form whose timer ticks every 10 ms, running what the test gives it.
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

// Throws the message at the first tick, then ends the program once the box is answered.
void ThrowOnceThenEndWhenAnswered(ScriptedForm& form, std::string message,
                                  const test_support::ErrorBoxAnswer& answer) {
    form.OnTick = [&form, message = std::move(message), &answer] {
        if (form.ticks == 1) throw std::runtime_error(message);
        if (answer.Done()) ui::Application::Get().Terminate();
    };
}

TEST(ErrorBoundary, HandlerErrorIsShownAndTheProgramGoesOn) {
    ui::Application& app = ui::Application::Get();
    app.Initialize("Tockmere");
    ScriptedForm* form = nullptr;
    app.CreateForm(form);
    test_support::ErrorBoxAnswer answer;
    ThrowOnceThenEndWhenAnswered(*form, "File not found", answer);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(answer.Text(), L"File not found.");
    EXPECT_GE(form->ticks, 2);  // the timer went on ticking after the error
    app.Reset();
}

TEST(ErrorBoundary, AMessageOutsideTheCodePageIsShownAsItIs) {
    ui::Application& app = ui::Application::Get();
    app.Initialize("Tockmere 時計");
    ScriptedForm* form = nullptr;
    app.CreateForm(form);
    test_support::ErrorBoxAnswer answer(L"Tockmere 時計");  // the title as the caption
    ThrowOnceThenEndWhenAnswered(*form, "Файл не найден: C:\\日本\\😀.tmp", answer);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(answer.Text(), L"Файл не найден: C:\\日本\\\xD83D\xDE00.tmp.");
    app.Reset();
}

// Runs the program's loop with the form until the user at the error boxes, who
// leaves when no box has come for a second and a half, is done; what the user saw.
test_support::BoxUser::Seen RunWithUser(ScriptedForm*& form, test_support::BoxUser::Habits habits,
                                        const std::function<void()>& onTick) {
    ui::Application& app = ui::Application::Get();
    app.Initialize("Tockmere");
    app.CreateForm(form);
    habits.caption = "Tockmere";
    habits.holdMs = 250;
    habits.leaveWhenQuietMs = 1500;
    test_support::BoxUser user(GetCurrentThreadId(), std::move(habits));
    form->OnTick = [&] {
        if (user.Done()) app.Terminate();
        else onTick();
    };
    EXPECT_EQ(app.Run(), 0);
    form->OnTick = nullptr;  // it reaches the user, who ends here
    return user.WhenDone();
}

constexpr UINT kThrowPosted = WM_APP + 1;
const char* const kPostedTexts[] = {"First", "Second", "Third"};

TEST(ErrorBoundary, ErrorsRaisedWhileABoxIsOpenComeOneAfterTheOtherEqualTextsOnce) {
    ScriptedForm* form = nullptr;
    bool started = false;
    const auto user = RunWithUser(form, {}, [&] {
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
    std::atomic<bool> failing{true};
    int thrown = 0;
    test_support::BoxUser::Habits habits;
    habits.beforeOk = [&](int shown) {
        if (shown == 3) failing = false;  // the cause is gone while the third box is open
    };
    // Boxes nested on every tick would soon overflow the stack: end the failure at once.
    habits.onNested = [&] { failing = false; };
    const auto user = RunWithUser(form, std::move(habits), [&] {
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
