// Holds Wine's desktop open for the whole test run. Without a GUI process alive,
// Wine's desktop process goes away between tests, and the next program's first
// drawing call can then stall for seconds while it comes back. Its own tray icon
// keeps Wine's tray window up, which otherwise takes seconds to hide each time
// the last icon goes.
//   desktop_keeper [READY_FILE]
// READY_FILE is made once the desktop holds the window and the tray the icon: the
// tests start only then, so that no test program is the one that starts Wine's
// desktop process (which would keep that test's output open for the whole run).
#include <windows.h>
#include <shellapi.h>

#include "system/Handle.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    HWND keeper = CreateWindowExW(0, L"STATIC", L"desktop keeper", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  nullptr, nullptr);
    if (!keeper) return 1;
    NOTIFYICONDATAW icon{};
    icon.cbSize = NOTIFYICONDATAW_V1_SIZE;
    icon.hWnd = keeper;
    icon.uID = 1;
    icon.uFlags = NIF_ICON | NIF_TIP;
    icon.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
    lstrcpyW(icon.szTip, L"desktop keeper");
    // The tray takes icons once the desktop process has made it.
    const ULONGLONG end = GetTickCount64() + 60000;
    while (!Shell_NotifyIconW(NIM_ADD, &icon)) {
        if (GetTickCount64() > end) return 2;
        Sleep(50);
    }
    int count = 0;
    if (LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count)) {
        if (count > 1) {
            const os::UniqueFile ready(
                CreateFileW(args[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!ready) return 3;
        }
        LocalFree(args);
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
