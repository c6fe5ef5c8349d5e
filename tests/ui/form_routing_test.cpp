// Commands and notifications name their sender by its window; the form hands them
// only to its own controls. Windows of another thread, outside the form, or posing
// as a control (their user data naming one) reach nobody, and nothing breaks.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "tests/e2e/InProcess.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/ListView.h"

namespace {

using e2e::Pump;

class RoutingForm : public ui::Form {
public:
    RoutingForm()
        : ui::Form(ui::ToolWindowDesign("TRoutingForm", "Routing", 240, 170)),
          Button1(*this, {0, 0, 75, 25}, "Find NOW"),
          ListView1(*this, {0, 30, 137, 121}, {{"Masks", 113}}, {.checkBoxes = true}),
          Radio1(*this, {150, 30, 60, 17}, "Slow"),
          Radio2(*this, {150, 50, 60, 17}, "Fast") {
        Button1.OnClick = [this] { ++clicks; };
        ListView1.Add("*.tmp");
    }
    ui::Button Button1;
    ui::ListView ListView1;
    ui::RadioButton Radio1;
    ui::RadioButton Radio2;
    int clicks = 0;
};

// A click as a button reports it, naming `sender`.
void SendClick(HWND form, HWND sender) {
    SendMessageW(form, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(sender));
}

// The list's question for a row's text, naming `sender`; the text it got back.
std::wstring AskRowText(HWND form, HWND sender) {
    wchar_t text[64] = L"(unanswered)";
    NMLVDISPINFOW info{};
    info.hdr.hwndFrom = sender;
    info.hdr.code = LVN_GETDISPINFOW;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = 0;
    info.item.pszText = text;
    info.item.cchTextMax = 64;
    SendMessageW(form, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return text;
}

HWND MakeWindow(HWND parent, LONG_PTR userData) {
    const DWORD style = parent ? WS_CHILD : WS_POPUP;
    // No notice to the parent: a parent of another thread would have to answer it.
    HWND w = CreateWindowExW(WS_EX_NOPARENTNOTIFY, L"STATIC", L"", style, 0, 0, 10, 10, parent, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (w) SetWindowLongPtrW(w, GWLP_USERDATA, userData);
    return w;
}

// Windows made by a thread of their own, which serves them until it is told to end.
class OtherThreadWindows {
public:
    OtherThreadWindows(HWND form, LONG_PTR userData)
        : thread_([this, form, userData] {
              MSG msg;
              PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // a queue, for the quit message
              topLevel = MakeWindow(nullptr, userData);
              child = MakeWindow(form, userData);
              threadId = GetCurrentThreadId();
              ready = true;
              while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
              DestroyWindow(child);
              DestroyWindow(topLevel);
              done = true;
          }) {
        // The form's thread serves what the other thread's windows ask of it meanwhile.
        while (!ready) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            Pump(0);
        }
    }
    ~OtherThreadWindows() {
        PostThreadMessageW(threadId, WM_QUIT, 0, 0);
        while (!done) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            Pump(0);
        }
        thread_.join();
    }
    HWND topLevel = nullptr;
    HWND child = nullptr;

private:
    std::atomic<bool> ready{false};
    std::atomic<bool> done{false};
    DWORD threadId = 0;
    std::thread thread_;
};

class FormRouting : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        form = std::make_unique<RoutingForm>();
        other = std::make_unique<RoutingForm>();
        Pump();
    }
    void TearDown() override {
        other.reset();
        form.reset();
        ui::Application::Get().Reset();
    }
    std::unique_ptr<RoutingForm> form;
    std::unique_ptr<RoutingForm> other;
};

TEST_F(FormRouting, OnlyTheFormsOwnControlsAreReached) {
    const HWND f = form->Handle();
    // Posing windows whose user data names the form's own controls, or another form's,
    // or nothing that exists.
    const auto button = reinterpret_cast<LONG_PTR>(static_cast<ui::Control*>(&form->Button1));
    const auto list = reinterpret_cast<LONG_PTR>(static_cast<ui::Control*>(&form->ListView1));
    const auto othersButton = reinterpret_cast<LONG_PTR>(static_cast<ui::Control*>(&other->Button1));
    const auto othersList = reinterpret_cast<LONG_PTR>(static_cast<ui::Control*>(&other->ListView1));
    OtherThreadWindows posingAsButton(f, button);
    OtherThreadWindows posingAsList(f, list);
    ASSERT_TRUE(posingAsButton.topLevel && posingAsButton.child && posingAsList.topLevel && posingAsList.child);
    struct Window {
        HWND handle;
        ~Window() { DestroyWindow(handle); }
    };
    const Window outsideAsButton{MakeWindow(nullptr, button)}, outsideAsList{MakeWindow(nullptr, list)};
    const Window insideAsOthersButton{MakeWindow(f, othersButton)}, insideAsOthersList{MakeWindow(f, othersList)};
    const Window insideAsNothing{MakeWindow(f, 0x10)};
    const Window insideOfTheButton{MakeWindow(form->Button1.Handle(), button)};
    const Window insideOfTheList{MakeWindow(form->ListView1.Handle(), list)};

    const struct Case {
        const char* what;
        HWND asButton;  // names the button, in the click
        HWND asList;    // names the list, in the question for a row's text
        bool reached;
    } cases[] = {
        {"the form's own controls", form->Button1.Handle(), form->ListView1.Handle(), true},
        {"a window of another thread", posingAsButton.topLevel, posingAsList.topLevel, false},
        {"a child of the form, of another thread", posingAsButton.child, posingAsList.child, false},
        {"a window of this thread outside the form", outsideAsButton.handle, outsideAsList.handle, false},
        {"a child of the form naming another form's control", insideAsOthersButton.handle,
         insideAsOthersList.handle, false},
        {"a child of the form naming nothing that exists", insideAsNothing.handle, insideAsNothing.handle, false},
        {"no window", nullptr, nullptr, false},
        {"a window that is gone", reinterpret_cast<HWND>(0x7ff0), reinterpret_cast<HWND>(0x7ff0), false},
        // A part of a control (a spin edit's arrows) names it and is inside the form.
        {"a part of the control, naming it", insideOfTheButton.handle, insideOfTheList.handle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int clicksBefore = form->clicks;
        SendClick(f, c.asButton);
        EXPECT_EQ(form->clicks - clicksBefore, c.reached ? 1 : 0);
        EXPECT_EQ(AskRowText(f, c.asList), c.reached ? L"*.tmp" : L"(unanswered)");
        EXPECT_EQ(other->clicks, 0);
    }
    EXPECT_TRUE(IsWindow(f));
}

// A header that is not in this program's memory (another program's, sent as it is)
// is not read: the form neither follows it nor falls over.
TEST_F(FormRouting, ANotificationWhoseHeaderCannotBeReadIsDropped) {
    void* page = VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
    void* reserved = VirtualAlloc(nullptr, 65536, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_TRUE(page && reserved);
    // A header that starts on a readable page and runs into one that is not.
    auto* edge = static_cast<unsigned char*>(VirtualAlloc(nullptr, 8192, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_TRUE(edge);
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(edge + 4096, 4096, PAGE_NOACCESS, &old));
    auto* straddling = reinterpret_cast<NMHDR*>(edge + 4096 - sizeof(HWND));
    *reinterpret_cast<HWND*>(edge + 4096 - sizeof(HWND)) = form->ListView1.Handle();
    for (const void* header : {static_cast<const void*>(nullptr), static_cast<const void*>(page),
                               static_cast<const void*>(reserved), static_cast<const void*>(straddling),
                               reinterpret_cast<const void*>(0x10)}) {
        EXPECT_EQ(SendMessageW(form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(header)), 0) << header;
    }
    EXPECT_TRUE(IsWindow(form->Handle()));
    VirtualFree(edge, 0, MEM_RELEASE);
    VirtualFree(reserved, 0, MEM_RELEASE);
    VirtualFree(page, 0, MEM_RELEASE);
}

// Windows of another program (here of another thread) among the form's children are
// no radio buttons of its group, whatever their user data names.
TEST_F(FormRouting, AForeignChildIsNoRadioButtonOfTheGroup) {
    other->Radio2.SetChecked(true);
    OtherThreadWindows namingNothing(form->Handle(), 0x10);
    OtherThreadWindows namingAnotherFormsButton(form->Handle(),
                                                reinterpret_cast<LONG_PTR>(static_cast<ui::Control*>(&other->Radio2)));
    form->Radio2.SetChecked(true);
    form->Radio1.SetChecked(true);
    EXPECT_TRUE(form->Radio1.Checked());
    EXPECT_FALSE(form->Radio2.Checked());
    EXPECT_TRUE(other->Radio2.Checked()) << "another form's button was unchecked";
    // One tab stop for the group, on the checked button.
    EXPECT_TRUE(GetWindowLongW(form->Radio1.Handle(), GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLongW(form->Radio2.Handle(), GWL_STYLE) & WS_TABSTOP);
}

}  // namespace
