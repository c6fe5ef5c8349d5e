// The yardstick for the program's start: six plain top-level windows of one class,
// the first shown, then the message loop. Closing the first ends it.
#include <windows.h>

namespace {

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY && GetWindowLongPtrW(hwnd, GWLP_USERDATA) == 1) PostQuitMessage(0);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    // One class per window, so that a watcher can tell them apart as it does the program's.
    const wchar_t* const classes[] = {L"Plain1", L"Plain2", L"Plain3", L"Plain4", L"Plain5", L"Plain6"};
    HWND first = nullptr;
    for (int i = 0; i < 6; ++i) {
        wc.lpszClassName = classes[i];
        RegisterClassExW(&wc);
        HWND hwnd = CreateWindowExW(0, classes[i], L"Plain", WS_OVERLAPPEDWINDOW, 40 * i, 40 * i, 300, 200,
                                    nullptr, nullptr, instance, nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, i + 1);
        if (i == 0) first = hwnd;
    }
    ShowWindow(first, SW_SHOWNOACTIVATE);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
