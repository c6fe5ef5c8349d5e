#include "tests/e2e/Driver.h"

#include <shellapi.h>

#include <algorithm>
#include <stdexcept>

namespace e2e {

std::string WindowsPath(const std::string& path) {
    std::string windows = !path.empty() && path[0] == '/' ? "Z:" + path : path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

Program::Program(const std::string& exe, const std::string& arguments) {
    std::string command = "\"" + exe + "\"";
    if (!arguments.empty()) command += " " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        throw std::runtime_error("cannot start " + exe);
    ui::UniqueKernel thread(info.hThread);
    process_.Reset(info.hProcess);
    id_ = info.dwProcessId;
}

Program::~Program() {
    if (!Running()) return;
    for (HWND w : ProcessWindows(id_)) PostMessageA(w, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.Get(), 5000) != WAIT_OBJECT_0) TerminateProcess(process_.Get(), 1);
    WaitForSingleObject(process_.Get(), 5000);
}

bool Program::Running() const { return WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }

HWND Program::WaitForWindow(const char* className, DWORD timeoutMs) const {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindProcessWindow(id_, className)) != nullptr; }, timeoutMs);
    return found;
}

bool Program::WaitForExit(DWORD timeoutMs, DWORD& exitCode) const {
    if (WaitForSingleObject(process_.Get(), timeoutMs) != WAIT_OBJECT_0) return false;
    GetExitCodeProcess(process_.Get(), &exitCode);
    return true;
}

std::vector<HWND> ProcessWindows(DWORD processId) {
    struct Search {
        DWORD id;
        std::vector<HWND> found;
    } search{processId, {}};
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == s->id) s->found.push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindProcessWindow(DWORD processId, const char* className) {
    for (HWND w : ProcessWindows(processId)) {
        char name[64] = {};
        GetClassNameA(w, name, sizeof name);
        if (lstrcmpA(name, className) == 0) return w;
    }
    return nullptr;
}

bool MovePointer(int x, int y) {
    // Wine moves the X pointer only to a position other than the one it last
    // recorded, and a late motion event can bring an old one back: step beside
    // the target first, then onto it, and check.
    for (int attempt = 0; attempt < 20; ++attempt) {
        SetCursorPos(x > 0 ? x - 1 : x + 1, y);
        Sleep(20);
        SetCursorPos(x, y);
        Sleep(40);
        POINT p{};
        GetCursorPos(&p);
        if (p.x == x && p.y == y) return true;
    }
    return false;
}

Screen ReadScreen(int left, int top, int width, int height) {
    Screen s{left, top, width, height, std::vector<COLORREF>(width * height)};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    ui::ScreenDC screen;
    ui::UniqueGdi dib(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ui::MemoryDC memory(screen.Get());
    {
        ui::Selected selected(memory.Get(), dib.Get());
        BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), left, top, SRCCOPY);
        GdiFlush();
    }
    const auto* bgra = static_cast<const DWORD*>(bits);
    for (int i = 0; i < width * height; ++i)
        s.pixels[i] = RGB((bgra[i] >> 16) & 0xFF, (bgra[i] >> 8) & 0xFF, bgra[i] & 0xFF);
    return s;
}

bool TrayIconExists(HWND owner, UINT id) {
    NOTIFYICONDATAA d{};
    d.cbSize = NOTIFYICONDATAA_V1_SIZE;
    d.hWnd = owner;
    d.uID = id;
    return Shell_NotifyIconA(NIM_MODIFY, &d);
}

std::string ReadUserString(const char* key, const char* name) {
    char data[1024] = {};
    DWORD size = sizeof data;
    if (RegGetValueA(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
        return "(missing)";
    return data;
}

void DeleteUserValue(const char* key, const char* name) { RegDeleteKeyValueA(HKEY_CURRENT_USER, key, name); }

TempFolder::TempFolder(const std::string& name) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    path_ = std::string(temp) + name + "." + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() {
    // Only this folder: the double zero ends the list of one name.
    std::string from = path_;
    from.push_back('\0');
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationA(&op);
}

}  // namespace e2e
