/*
 * Takes one reading of the system's memory counters and copies it into the program's own plain
 * struct.
 */
#include "system/MemoryStatus.h"

#include <windows.h>

MemoryStatus TakeMemoryStatus() {
    MEMORYSTATUSEX raw{};
    // The call fails unless the size is set first.
    raw.dwLength = sizeof raw;
    GlobalMemoryStatusEx(&raw);
    MemoryStatus s;
    s.memoryLoad = raw.dwMemoryLoad;
    s.totalPhys = raw.ullTotalPhys;
    s.availPhys = raw.ullAvailPhys;
    s.totalPageFile = raw.ullTotalPageFile;
    s.availPageFile = raw.ullAvailPageFile;
    return s;
}
