// What an end-to-end test needs to drive a real program through Win32.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "ui/Handle.h"

namespace e2e {

// A build path as Windows sees it, with backslashes; under Wine a Unix path lies on drive Z:.
std::string WindowsPath(const std::string& path);

// A program started for one test; ended (close request, then force) if still running.
class Program {
public:
    explicit Program(const std::string& exe, const std::string& arguments = "");
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    DWORD Id() const { return id_; }
    bool Running() const;
    // The top-level window of this program with the given class, once it exists.
    HWND WaitForWindow(const char* className, DWORD timeoutMs = 20000) const;
    // True and the exit code once the program has ended within the time.
    bool WaitForExit(DWORD timeoutMs, DWORD& exitCode) const;

private:
    ui::UniqueKernel process_;
    DWORD id_ = 0;
};

HWND FindProcessWindow(DWORD processId, const char* className);
std::vector<HWND> ProcessWindows(DWORD processId);

// Polls every 20 ms until the condition holds or the time is up.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(20);
    }
}

// Moves the pointer and confirms it arrived.
bool MovePointer(int x, int y);

// Screen pixels, row by row, as COLORREF.
struct Screen {
    int left, top, width, height;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[(y - top) * width + (x - left)]; }
};
Screen ReadScreen(int left, int top, int width, int height);

// NIM_MODIFY without flags succeeds only for an icon the shell holds.
bool TrayIconExists(HWND owner, UINT id = 0);

// A string value under HKEY_CURRENT_USER, or "(missing)".
std::string ReadUserString(const char* key, const char* name);
void DeleteUserValue(const char* key, const char* name);

// A folder of the test's own under the temp folder, removed with everything in it.
class TempFolder {
public:
    explicit TempFolder(const std::string& name);
    ~TempFolder();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace e2e
