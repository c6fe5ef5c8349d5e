// What an end-to-end test needs to drive a real program through Win32.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "system/Handle.h"

namespace e2e {

// A build path as Windows sees it, with backslashes; under Wine a Unix path lies on drive Z:.
std::string WindowsPath(const std::string& path);

// A program started for one test; ended (close request, then force) if still running.
// It runs in a job of its own that ends it, and every process it starts, when the
// job closes: with the test at the latest, so that nothing outlives the test and
// keeps the standard error the processes share under Wine (and CTest waits on) open.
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
    os::UniqueKernel job_;
    os::UniqueKernel process_;
    DWORD id_ = 0;
};

HWND FindProcessWindow(DWORD processId, const char* className);
std::vector<HWND> ProcessWindows(DWORD processId);
// The visible message boxes (top-level dialogs) of one process, or of every process with 0.
std::vector<HWND> MessageBoxes(DWORD processId = 0);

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

// A left click at a screen point, as the user makes it (pointer moved there first).
bool ClickAt(int x, int y);
// A left click in the middle of a window.
bool Click(HWND window);
// A left click in the middle of a control that holds the mouse while pressed (a
// button), returned once its thread has taken the press and the release and answers
// again: the click's handler has run. False when that did not happen in the time (the
// second click of a double click is taken without holding the mouse).
bool ClickHandled(HWND control, DWORD timeoutMs = 5000);
// True once the window's thread has served a message sent to it: it takes messages
// again (in its own loop, or in a modal one such as a box's).
bool Answers(HWND window, DWORD timeoutMs = 5000);
// A key pressed and released, as the user types it, to the focused window.
void PressKey(WORD virtualKey);
// A key pressed while another is held (Shift+Tab, Ctrl+V), to the focused window.
void PressChord(WORD held, WORD key);
// Types the text into the focused window as a user's keyboard does, one UTF-16 unit
// per key (a surrogate pair as two); returns once they are sent, not taken.
void TypeText(const std::wstring& text);
// True when the window has the keyboard focus of its own thread (of any process).
bool HasFocus(HWND window);

// The child windows of a window (all levels), in creation order, of one class or of any.
std::vector<HWND> Children(HWND parent, const char* className = nullptr);
// The direct child of that class whose text is `text`; null when none.
HWND ChildWithText(HWND parent, const char* className, const std::string& text);
std::string TextOf(HWND window);

// A list view of any process, read through its own messages: one vector per row,
// the caption first, then the further columns.
std::vector<std::vector<std::string>> ReadListView(HWND list, int columns = 1);
// The same through the list's wide messages: the texts as the list holds them.
std::vector<std::vector<std::wstring>> ReadListViewWide(HWND list, int columns = 1);
// The check mark of each row.
std::vector<bool> ReadListViewChecks(HWND list);
// Ticks or clears a row's check mark (every row's with -1) as accessibility and
// automation tools do: LVM_SETITEMSTATE with state image 2 or 1, through memory of
// the list's process. True when the list took the message.
bool SetListViewCheck(HWND list, int row, bool checked);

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

// Copies the program into a folder with an empty mask file beside it, so that the
// cleaner's "File not found." of a first start does not hold up the start-up; returns the copy's path.
std::string CopyProgram(const std::string& exe, const std::string& folder);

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
