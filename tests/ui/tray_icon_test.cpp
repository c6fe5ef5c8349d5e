// The notification-area icon against the real shell of the test desktop.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/e2e/Driver.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/TrayIcon.h"

namespace {

constexpr UINT kCallback = WM_USER + 7;

class TrayForm : public ui::Form {
public:
    // The guard matters because the form gets messages while Tray is still empty, before SetUp
    // emplaces it, and again after a reset. Returning false reports the message as not handled
    // here, so watching for the restart takes nothing away from the form.
    TrayForm() : ui::Form(ui::ToolWindowDesign("TTrayForm", "Tray", 60, 30)) {
        OnMessage = [this](UINT msg, WPARAM, LPARAM, LRESULT&) {
            if (Tray) Tray->Restore(msg);
            return false;
        };
    }
    std::optional<ui::TrayIcon> Tray;
};

TrayForm* TrayOwner = nullptr;

class TrayIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        ui::Application::Get().CreateForm(TrayOwner);
        TrayOwner->Tray.emplace(*TrayOwner, kCallback);
    }
    void TearDown() override {
        // The icon goes first, while its form can still be used. Nothing here touches TrayOwner
        // after the application's Reset, and the next SetUp fills it again.
        TrayOwner->Tray.reset();
        ui::Application::Get().Reset();
    }
    static void ShellRestarts() {
        NOTIFYICONDATAA d{};
        // The oldest record size is enough, since a deletion looks only at the window and the icon
        // id. The id stays 0 from the initialisation, the same value the first test expects in
        // uID.
        d.cbSize = NOTIFYICONDATAA_V1_SIZE;
        d.hWnd = TrayOwner->Handle();
        Shell_NotifyIconA(NIM_DELETE, &d);  // as if the shell had lost it
        // Sent rather than posted, so the form has dealt with the message before this returns and
        // a test can check the icon at once. Registering the same text again yields the same
        // message number.
        SendMessageA(TrayOwner->Handle(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    }
};

TEST_F(TrayIconTest, AddedWithTheApplicationIconTheTipAndTheCallback) {
    ui::TrayIcon& tray = *TrayOwner->Tray;
    tray.Add("Tockmere");
    EXPECT_TRUE(e2e::TrayIconExists(TrayOwner->Handle()));
    const NOTIFYICONDATAW& d = tray.Data();
    // The whole record: its version field asks for the version-4 callbacks, whose tip
    // the shell shows only with NIF_SHOWTIP.
    EXPECT_EQ(d.cbSize, sizeof(NOTIFYICONDATAW));
    EXPECT_EQ(d.hWnd, TrayOwner->Handle());
    EXPECT_EQ(d.uID, 0u);
    EXPECT_EQ(d.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP));
    EXPECT_EQ(d.uVersion, static_cast<UINT>(NOTIFYICON_VERSION_4));
    EXPECT_EQ(d.uCallbackMessage, kCallback);
    EXPECT_NE(d.hIcon, nullptr);
    EXPECT_EQ(std::wstring(d.szTip), L"Tockmere");
}

TEST_F(TrayIconTest, ComesBackAfterAShellRestartOnlyWhileAdded) {
    ui::TrayIcon& tray = *TrayOwner->Tray;
    tray.Add("Tockmere");
    ShellRestarts();
    EXPECT_TRUE(e2e::TrayIconExists(TrayOwner->Handle()));
    tray.Remove();
    EXPECT_FALSE(e2e::TrayIconExists(TrayOwner->Handle()));
    EXPECT_FALSE(tray.Added());
    ShellRestarts();
    EXPECT_FALSE(e2e::TrayIconExists(TrayOwner->Handle()));  // removed means removed
}

TEST_F(TrayIconTest, TheOwnersEndRemovesIt) {
    TrayOwner->Tray->Add("Tockmere");
    ASSERT_TRUE(e2e::TrayIconExists(TrayOwner->Handle()));
    TrayOwner->Tray.reset();
    EXPECT_FALSE(e2e::TrayIconExists(TrayOwner->Handle()));
}

}  // namespace
