// The memory status snapshot, taken afresh at each use. Byte counts are 64-bit:
// the 32-bit query gives wrong figures on machines with more than 4 GB.
#pragma once
#include <cstdint>

struct MemoryStatus {
    std::uint32_t memoryLoad = 0;  // physical memory in use, percent
    std::uint64_t totalPhys = 0;
    std::uint64_t availPhys = 0;
    std::uint64_t totalPageFile = 0;
    std::uint64_t availPageFile = 0;
};

MemoryStatus TakeMemoryStatus();
