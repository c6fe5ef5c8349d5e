// The open-file dialog, the platform's own, driven as a user drives it: a second thread
// finds the dialog of this process, types into its file-name field and presses keys.
#include <windows.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/Driver.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/OpenDialog.h"

namespace {

class DialogForm : public ui::Form {
public:
    DialogForm()
        : ui::Form(ui::ToolWindowDesign("TDialogTestForm", " Dialogs", 200, 80)),
          Open1(*this, "Executable|*.exe;*.com"),
          OpenDialog1(*this, "WAV-Files|*.wav"),
          TwoKinds(*this, "Text|*.txt|Everything|*.*") {}
    ui::OpenDialog Open1;
    ui::OpenDialog OpenDialog1;
    ui::OpenDialog TwoKinds;
};

struct DialogSearch {
    DWORD process;
    HWND found;
};

// A named __stdcall function: a lambda does not convert to one on every target.
BOOL CALLBACK FindOwnDialog(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<DialogSearch*>(lp);
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    char name[16] = {};
    GetClassNameA(w, name, sizeof name);
    if (process != s->process || lstrcmpA(name, "#32770") != 0 || !IsWindowVisible(w)) return TRUE;
    s->found = w;
    return FALSE;
}

HWND OwnDialog() {
    DialogSearch search{GetCurrentProcessId(), nullptr};
    EnumWindows(FindOwnDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The file-name field: an edit of its own, or the edit inside the file-name combo box
// (which may itself sit in an extended combo box).
HWND FileNameEdit(HWND dialog) {
    for (HWND edit : e2e::Children(dialog, "Edit")) {
        const int id = GetDlgCtrlID(edit);
        if (id == cmb13 || id == edt1) return edit;
    }
    return nullptr;
}

std::vector<std::string> FileTypes(HWND dialog) {
    std::vector<std::string> types;
    HWND combo = GetDlgItem(dialog, cmb1);
    const auto count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[256] = {};
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        types.emplace_back(text);
    }
    return types;
}

struct Seen {
    bool opened = false;
    bool closedByUser = false;  // false: the test had to cancel it itself
    HWND owner = nullptr;
    bool resizable = false;
    bool readOnlyBoxShown = true;
    std::vector<std::string> types;
    std::string offered;  // the file-name field as the dialog opened
};

// Shows the dialog on this thread while another thread acts as the user; the dialog
// is cancelled if the user's keys do not close it, so a failing test cannot hang.
bool RunDialog(ui::OpenDialog& dialog, Seen& seen, const std::function<void(HWND dialog, HWND name)>& user) {
    std::thread driver([&] {
        HWND found = nullptr;
        if (!e2e::WaitUntil([&] { return (found = OwnDialog()) != nullptr; }, 20000)) return;
        HWND name = nullptr;
        e2e::WaitUntil([&] { return (name = FileNameEdit(found)) != nullptr; }, 5000);
        seen.opened = true;
        seen.owner = GetWindow(found, GW_OWNER);
        seen.resizable = (GetWindowLongA(found, GWL_STYLE) & WS_THICKFRAME) != 0;
        HWND readOnly = GetDlgItem(found, chx1);
        seen.readOnlyBoxShown = readOnly && IsWindowVisible(readOnly);
        seen.types = FileTypes(found);
        seen.offered = e2e::TextOf(name);
        user(found, name);
        seen.closedByUser = e2e::WaitUntil([&] { return !IsWindow(found); }, 5000);
        if (!seen.closedByUser) PostMessageA(found, WM_COMMAND, IDCANCEL, 0);
    });
    const bool confirmed = dialog.Execute();
    driver.join();
    return confirmed;
}

// The user types a path into the file-name field and presses Enter.
auto TypeAndEnter(const std::string& path) {
    return [path](HWND, HWND name) {
        SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        e2e::PressKey(VK_RETURN);
    };
}

void Press(WORD key) { e2e::PressKey(key); }

class OpenDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetCurrentDirectoryA(MAX_PATH, startFolder);
        ui::Application::Get().Initialize("Tockmere");
        ui::Application::Get().CreateForm(form);
        form->Show();
        SetForegroundWindow(form->Handle());
        std::ofstream(folder.Path() + "\\tool.exe") << "MZ";
    }
    void TearDown() override {
        ui::Application::Get().Reset();
        // The dialog moves the current folder to the one chosen; the fixture must be removable.
        SetCurrentDirectoryA(startFolder);
    }
    e2e::TempFolder folder{"open-dialog"};
    char startFolder[MAX_PATH] = {};
    DialogForm* form = nullptr;
};

TEST_F(OpenDialogTest, ConfirmedPathIsReturnedAndOfferedAgainCancelKeepsIt) {
    const std::string tool = folder.Path() + "\\tool.exe";
    EXPECT_EQ(form->Open1.FileName(), "");

    Seen first;
    EXPECT_TRUE(RunDialog(form->Open1, first, TypeAndEnter(tool)));
    ASSERT_TRUE(first.opened);
    EXPECT_TRUE(first.closedByUser);
    EXPECT_EQ(form->Open1.FileName(), tool);
    EXPECT_EQ(first.owner, form->Handle());
    EXPECT_TRUE(first.resizable);
    EXPECT_FALSE(first.readOnlyBoxShown);
    EXPECT_EQ(first.types, std::vector<std::string>{"Executable"});
    EXPECT_EQ(first.offered, "");

    // Offered again: Enter alone confirms the same file.
    Seen second;
    EXPECT_TRUE(RunDialog(form->Open1, second, [](HWND, HWND) { Press(VK_RETURN); }));
    EXPECT_TRUE(second.closedByUser);
    EXPECT_TRUE(second.offered == tool || second.offered == "tool.exe") << second.offered;
    EXPECT_EQ(form->Open1.FileName(), tool);

    // Typed over, then cancelled: the confirmed name stays.
    Seen cancelled;
    EXPECT_FALSE(RunDialog(form->Open1, cancelled, [&](HWND, HWND name) {
        SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>((folder.Path() + "\\other.exe").c_str()));
        Press(VK_ESCAPE);
    }));
    EXPECT_TRUE(cancelled.closedByUser);
    EXPECT_EQ(form->Open1.FileName(), tool);
}

TEST_F(OpenDialogTest, AFileThatDoesNotExistYetIsAccepted) {
    const std::string fresh = folder.Path() + "\\not-there-yet.exe";
    Seen seen;
    EXPECT_TRUE(RunDialog(form->Open1, seen, TypeAndEnter(fresh)));
    EXPECT_TRUE(seen.closedByUser);
    EXPECT_EQ(form->Open1.FileName(), fresh);
    EXPECT_EQ(GetFileAttributesA(fresh.c_str()), INVALID_FILE_ATTRIBUTES);  // the dialog made nothing
}

TEST_F(OpenDialogTest, CancelBeforeAnyChoiceLeavesTheNameEmpty) {
    Seen seen;
    EXPECT_FALSE(RunDialog(form->OpenDialog1, seen, [](HWND, HWND) { Press(VK_ESCAPE); }));
    ASSERT_TRUE(seen.opened);
    EXPECT_TRUE(seen.closedByUser);
    EXPECT_EQ(seen.types, std::vector<std::string>{"WAV-Files"});
    EXPECT_EQ(form->OpenDialog1.FileName(), "");
    // Each dialog keeps its own name.
    EXPECT_TRUE(RunDialog(form->Open1, seen, TypeAndEnter(folder.Path() + "\\tool.exe")));
    EXPECT_EQ(form->OpenDialog1.FileName(), "");
}

TEST_F(OpenDialogTest, FilterPairsBecomeTheFileTypes) {
    Seen seen;
    EXPECT_FALSE(RunDialog(form->TwoKinds, seen, [](HWND, HWND) { Press(VK_ESCAPE); }));
    EXPECT_EQ(seen.types, (std::vector<std::string>{"Text", "Everything"}));
}

TEST_F(OpenDialogTest, APathOutsideTheCodePageIsReturnedAsItIsAndOfferedAgain) {
    // A folder and a file with names the ANSI calls would turn into "?" or into
    // other letters, made with the wide calls.
    const std::string path = folder.Path() + "\\Программы 日本 😀\\ж tool ő.exe";
    std::wstring folderWide(folder.Path().begin(), folder.Path().end());  // the temp folder's path is ASCII
    folderWide += L"\\Программы 日本 \xD83D\xDE00";
    const std::wstring fileWide = folderWide + L"\\ж tool ő.exe";
    ASSERT_TRUE(CreateDirectoryW(folderWide.c_str(), nullptr));
    os::UniqueFile file(CreateFileW(fileWide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(file);
    file.Reset();

    Seen first;
    EXPECT_TRUE(RunDialog(form->Open1, first, [&](HWND, HWND name) {
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(fileWide.c_str()));
        Press(VK_RETURN);
    }));
    EXPECT_TRUE(first.closedByUser);
    EXPECT_EQ(form->Open1.FileName(), path);

    std::wstring offered;
    Seen second;
    EXPECT_TRUE(RunDialog(form->Open1, second, [&](HWND, HWND name) {
        offered.assign(1024, L'\0');
        offered.resize(static_cast<size_t>(
            SendMessageW(name, WM_GETTEXT, offered.size(), reinterpret_cast<LPARAM>(offered.data()))));
        Press(VK_RETURN);
    }));
    EXPECT_TRUE(offered == fileWide || offered == L"ж tool ő.exe");
    EXPECT_EQ(form->Open1.FileName(), path);
}

}  // namespace
