#include "system/ProgramDir.h"

#include <windows.h>

std::string ProgramFile() {
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length);
}

std::string DirectoryOf(std::string_view path) {
    const size_t cut = path.find_last_of("\\:");
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string ProgramDirectory() { return DirectoryOf(ProgramFile()); }
