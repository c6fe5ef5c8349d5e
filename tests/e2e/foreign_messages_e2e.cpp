// The real tockmere.exe, sent commands and notifications by another program (this
// test) that name the test's own window: each of its forms takes them without
// following them anywhere. It keeps running and answering, and shows nothing.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/Driver.h"

namespace {

const std::string kExe = e2e::WindowsPath(TOCKMERE_EXE);

void Send(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, msg, wp, lp, SMTO_ABORTIFHUNG, 5000, &result);
}

// Memory of this test at an address where the program, most likely, has none.
struct FarPage {
    FarPage() {
        constexpr unsigned long long kFirst = sizeof(void*) == 8 ? 0x3F0000000000ull : 0x6F000000ull;
        constexpr unsigned long long kStep = sizeof(void*) == 8 ? 0x10000000ull : 0x1000000ull;
        for (int attempt = 0; !memory && attempt < 16; ++attempt)
            memory = VirtualAlloc(reinterpret_cast<void*>(static_cast<uintptr_t>(kFirst + attempt * kStep)), 4096,
                                  MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (!memory) memory = VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    }
    ~FarPage() { VirtualFree(memory, 0, MEM_RELEASE); }
    void* memory = nullptr;
};

TEST(ForeignMessagesE2E, CommandsAndNotificationsNamingAnotherProgramsWindowReachNoForm) {
    ASSERT_TRUE(e2e::MovePointer(600, 400));  // away from the clock's corner
    e2e::Program program(kExe);
    const char* const classes[] = {"TForm1", "TManager", "TRegForm", "TFinder", "TRam1", "TOffer1"};
    std::vector<HWND> forms;
    for (const char* name : classes) {
        HWND form = program.WaitForWindow(name);
        ASSERT_NE(form, nullptr) << name;
        forms.push_back(form);
    }
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::Answers(forms.back()); }, 10000));

    // This test's window; its user data, read in the program, would point nowhere.
    HWND own = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(own, nullptr);
    SetWindowLongPtrW(own, GWLP_USERDATA, 0x5A5A5A50);
    // Headers in this test's memory: one naming the test's window, one naming the
    // cleaner's own list of found files.
    FarPage page;
    ASSERT_NE(page.memory, nullptr);
    const std::vector<HWND> lists = e2e::Children(forms[3], "SysListView32");
    ASSERT_EQ(lists.size(), 2u);
    wchar_t text[64] = L"(unanswered)";
    auto* headers = static_cast<NMLVDISPINFOW*>(page.memory);
    for (int i = 0; i < 2; ++i) {
        headers[i].hdr.hwndFrom = i == 0 ? own : lists[1];
        headers[i].hdr.code = LVN_GETDISPINFOW;
        headers[i].item.mask = LVIF_TEXT;
        headers[i].item.pszText = text;
        headers[i].item.cchTextMax = 64;
    }

    for (size_t f = 0; f < forms.size(); ++f) {
        SCOPED_TRACE(classes[f]);
        const HWND form = forms[f];
        const LPARAM ownWindow = reinterpret_cast<LPARAM>(own);
        for (WORD code : {WORD{BN_CLICKED}, WORD{CBN_SELCHANGE}, WORD{EN_CHANGE}})
            Send(form, WM_COMMAND, MAKEWPARAM(0, code), ownWindow);
        Send(form, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&headers[0]));
        Send(form, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&headers[1]));
        Send(form, WM_CTLCOLORBTN, 0, ownWindow);
        Send(form, WM_CTLCOLORSTATIC, 0, ownWindow);
        // Posted too, where the system lets them through.
        PostMessageW(form, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), ownWindow);
        PostMessageW(form, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&headers[0]));
        EXPECT_TRUE(e2e::Answers(form));
        EXPECT_TRUE(program.Running());
    }
    // The program's thread serves what is posted to it in order: once a message posted
    // after those has taken effect (a column one pixel wider), they have been served.
    const auto columnWidth = [&] {
        DWORD_PTR width = 0;
        SendMessageTimeoutW(lists[0], LVM_GETCOLUMNWIDTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &width);
        return static_cast<int>(width);
    };
    const int width = columnWidth();
    ASSERT_GT(width, 0);
    PostMessageW(lists[0], LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(width + 1, 0));
    EXPECT_TRUE(e2e::WaitUntil([&] { return columnWidth() == width + 1; }, 5000));
    EXPECT_TRUE(program.Running());
    for (HWND form : forms) EXPECT_TRUE(e2e::Answers(form));
    EXPECT_STREQ(text, L"(unanswered)");
    // Nothing ran: no box, and no tool window came up.
    EXPECT_TRUE(e2e::MessageBoxes(program.Id()).empty());
    for (size_t f = 1; f < forms.size(); ++f) EXPECT_FALSE(IsWindowVisible(forms[f])) << classes[f];
    DestroyWindow(own);
}

}  // namespace
