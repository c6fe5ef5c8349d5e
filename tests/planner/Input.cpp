/*
 * Injects text as Unicode key events into whatever window has the focus, and keeps this thread's
 * windows responsive by dispatching their messages while a test waits.
 */
#include "tests/planner/Input.h"

namespace planner_test {

void TypeText(const std::string& text) {
    for (unsigned char c : text) {
        INPUT in[2]{};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wScan = in[1].ki.wScan = c;
        in[0].ki.dwFlags = KEYEVENTF_UNICODE;
        in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, in, sizeof(INPUT));
        Sleep(15);
    }
    Sleep(50);
}

void Pump(DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    // The queue is emptied before the clock is checked, so even Pump(0) dispatches what is already
    // waiting.
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (GetTickCount64() < end);
}

}  // namespace planner_test
