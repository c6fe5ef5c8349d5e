/*
 * Turns byte counts into the label texts: cut to whole kibibytes, divided into megabytes, rounded
 * to the wanted places and given the user's separator.
 */
#include "memory/RamText.h"

#include <cstdio>

// 1573000 bytes hold 1536 whole kibibytes, which gives exactly 1.5.
double WholeKibibyteMegabytes(std::uint64_t bytes) { return static_cast<double>(bytes >> 10) / 1024.0; }

std::string MegabyteText(std::uint64_t bytes, int decimals, const std::string& separator) {
    // Even the largest 64-bit count has only 14 digits before the point, so the decimals used here
    // fit easily.
    char number[64];
    std::snprintf(number, sizeof number, "%0.*f", decimals, WholeKibibyteMegabytes(bytes));
    std::string text = number;
    // Formatted with the C runtime's point, then given the user's separator.
    if (const std::size_t point = text.find('.'); point != std::string::npos) text.replace(point, 1, separator);
    return text + " Mb";
}

RamTexts RamLabelTexts(const MemoryStatus& status, const std::string& separator) {
    return {
        .ram = "In all : " + MegabyteText(status.totalPhys, 0, separator),
        .freeRam = "Free : " + MegabyteText(status.availPhys, 3, separator),
        .pageFile = "In all : " + MegabyteText(status.totalPageFile, 0, separator),
        .freePageFile = "Free : " + MegabyteText(status.availPageFile, 0, separator),
    };
}
