// The texts of the monitor's four labels, from the memory figures alone.
#pragma once
#include <cstdint>
#include <string>

#include "system/MemoryStatus.h"

// Megabytes of whole kibibytes: the bytes below a full kibibyte are dropped.
double WholeKibibyteMegabytes(std::uint64_t bytes);

// `bytes` as megabytes with `decimals` places, the point replaced by `separator`, then " Mb".
std::string MegabyteText(std::uint64_t bytes, int decimals, const std::string& separator);

struct RamTexts {
    std::string ram;           // total physical memory
    std::string freeRam;       // free physical memory, three decimals
    std::string pageFile;      // total page file
    std::string freePageFile;  // free page file
};

RamTexts RamLabelTexts(const MemoryStatus& status, const std::string& separator);
