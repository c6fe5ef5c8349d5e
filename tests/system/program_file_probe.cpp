// Writes the running program's path, as the program itself finds it, to standard
// output in UTF-8; a test copies this program where it wants to ask.
#include <windows.h>

#include "system/ProgramDir.h"

int main() {
    const std::string path = ProgramFile();
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), path.data(), static_cast<DWORD>(path.size()), &written, nullptr);
    return 0;
}
