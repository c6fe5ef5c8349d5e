#include "system/ProgramDir.h"

#include <windows.h>

#include "system/Text.h"

std::string ProgramFile(unsigned long firstRoom) {
    // The call cuts the path to the buffer without saying how long it is: grow the
    // buffer until the whole path and its zero fit.
    std::wstring path(firstRoom ? firstRoom : 1, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size() || path.size() > kLongestPath) {  // room for the longest path and its zero
            path.resize(length < path.size() ? length : path.size());
            return Narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

std::string ProgramFile() { return ProgramFile(MAX_PATH); }

std::string DirectoryOf(std::string_view path) {
    const size_t cut = path.find_last_of("\\:");
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string ProgramDirectory() { return DirectoryOf(ProgramFile()); }
