#include "planner/Shutdown.h"

#include <mmsystem.h>

#include "planner/Schedule.h"
#include "system/Handle.h"
#include "system/Registry.h"
#include "system/Text.h"
#include "ui/SystemLibrary.h"

namespace planner {

void RegisterPrograms(const std::string& keyPath, const std::vector<std::string>& programs) {
    Registry registry;
    registry.SetAccess(KEY_SET_VALUE);  // it only writes
    if (!registry.OpenKey(keyPath, true)) return;
    for (const auto& [name, data] : RunOnceValues(programs)) registry.WriteString(name, data);
}

void PowerOffComputer() {
    // ExitWindowsEx needs this privilege enabled in the process token, where it is normally
    // present but switched off. TOKEN_QUERY is requested because the previous state is asked for
    // below.
    os::UniqueKernel token;
    OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Put());
    TOKEN_PRIVILEGES privileges{};
    LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid);
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    TOKEN_PRIVILEGES previous{};
    DWORD previousLength = 0;
    AdjustTokenPrivileges(token.Get(), FALSE, &privileges, sizeof(TOKEN_PRIVILEGES), &previous, &previousLength);
    // Not forced: the system asks every program, this one included, to end.
    ExitWindowsEx(EWX_SHUTDOWN | EWX_POWEROFF, 0);
}

void PlaySignal(const std::string& path, HWND window) {
    // winmm is loaded at the first signal, not at every start, and stays loaded: the
    // sound plays on after the call returns.
    using PlaySoundFunction = BOOL(WINAPI*)(LPCWSTR, HMODULE, DWORD);
    static const os::UniqueLibrary winmm = ui::LoadSystemLibrary(L"winmm.dll");
    const auto playSound = ui::SystemFunction<PlaySoundFunction>(winmm.Get(), "PlaySoundW");
    if (!playSound) return;
    // The module argument is ignored without SND_RESOURCE; the window's handle goes there.
    playSound(Widen(path).c_str(), reinterpret_cast<HMODULE>(window), SND_ASYNC | SND_NODEFAULT);
}

ClockReading ReadClock() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {TimeOfDayMs(now.wHour, now.wMinute, now.wSecond, now.wMilliseconds),
            static_cast<std::int64_t>(GetTickCount64())};
}

}  // namespace planner
