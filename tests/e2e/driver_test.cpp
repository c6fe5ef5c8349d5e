// The driver's own promise: a program a test starts takes everything it started
// with it when the test lets it go, even after it ended itself.
#include <windows.h>

#include <gtest/gtest.h>

#include "system/Handle.h"
#include "tests/e2e/Driver.h"

namespace {

std::string SystemProgram(const char* name) {
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\" + name;
}

TEST(Program, WhatItStartedEndsWithItAfterItEndedItself) {
    os::UniqueKernel notepad;
    HWND window = nullptr;
    {
        // The shell starts Notepad and ends at once, as a program that starts Memsweep may.
        e2e::Program shell(SystemProgram("cmd.exe"), "/c start \"\" \"" + SystemProgram("notepad.exe") + "\"");
        DWORD code = 99;
        ASSERT_TRUE(shell.WaitForExit(20000, code));
        ASSERT_TRUE(e2e::WaitUntil([&] { return (window = FindWindowA("Notepad", nullptr)) != nullptr; }, 20000));
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        notepad.Reset(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id));
        ASSERT_TRUE(notepad);
        EXPECT_NE(id, shell.Id());
        EXPECT_EQ(WaitForSingleObject(notepad.Get(), 500), static_cast<DWORD>(WAIT_TIMEOUT));
    }
    const bool ended = WaitForSingleObject(notepad.Get(), 5000) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(notepad.Get(), 1);
    EXPECT_TRUE(ended) << "Notepad outlived the program that started it";
}

}  // namespace
