// Holds Wine's desktop open for the whole test run. Without a GUI process alive,
// Wine's desktop process goes away between tests, and the next program's first
// drawing call can then stall for seconds while it comes back. Its own tray icon
// keeps Wine's tray window up, which otherwise takes seconds to hide each time
// the last icon goes.
#include <windows.h>
#include <shellapi.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    HWND keeper = CreateWindowExA(0, "STATIC", "desktop keeper", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  nullptr, nullptr);
    NOTIFYICONDATAA icon{};
    icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
    icon.hWnd = keeper;
    icon.uID = 1;
    icon.uFlags = NIF_ICON | NIF_TIP;
    icon.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    lstrcpyA(icon.szTip, "desktop keeper");
    Shell_NotifyIconA(NIM_ADD, &icon);
    MSG msg;
    while (keeper && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
