#include "tests/planner/Input.h"

#include "tests/e2e/Driver.h"

namespace planner_test {

void TypeText(const std::string& text) {
    for (unsigned char c : text) {
        e2e::TypeText(std::wstring(1, static_cast<wchar_t>(c)));
        Sleep(15);  // at a quick typist's pace, which a dialog still filling its list keeps up with
    }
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
