// Stands in for Memsweep in the monitor's tests: started, it writes the path it
// was started from, as the system reports it in UTF-16, into "started.txt" beside
// itself, and ends. It walks nothing.
#include <windows.h>

#include <string>

#include "system/Handle.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (length < self.size()) {
            self.resize(length);
            break;
        }
        self.resize(self.size() * 2);
    }
    const std::wstring marker = self.substr(0, self.find_last_of(L'\\') + 1) + L"started.txt";
    const os::UniqueFile file(CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file) return 1;
    DWORD written = 0;
    WriteFile(file.Get(), self.data(), static_cast<DWORD>(self.size() * sizeof(wchar_t)), &written, nullptr);
    return 0;
}
