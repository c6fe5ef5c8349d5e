// The monitor's label texts from the figures of the memory query.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "memory/RamText.h"

namespace {

constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;

struct TextCase {
    std::uint64_t bytes;
    int decimals;
    const char* separator;
    const char* text;
};

TEST(RamText, MegabytesOfWholeKibibytes) {
    const TextCase cases[] = {
        {523'000'000, 0, ".", "499 Mb"},
        {123'456'789, 3, ".", "117.737 Mb"},
        {0, 3, ".", "0.000 Mb"},
        {1023, 0, ".", "0 Mb"},  // below one kibibyte: nothing
        {1023, 3, ".", "0.000 Mb"},
        {1024 * 1024 - 1, 3, ".", "0.999 Mb"},  // 1023 whole kibibytes, not rounded up to 1.000
        {1024 * 1024 + 1023, 3, ".", "1.000 Mb"},
        {4 * kGiB - 1, 3, ".", "4095.999 Mb"},
        {4 * kGiB, 0, ".", "4096 Mb"},
        {4 * kGiB, 3, ".", "4096.000 Mb"},
        {5 * kGiB, 0, ".", "5120 Mb"},  // a 32-bit count would wrap to 1024
        {16 * kGiB, 0, ".", "16384 Mb"},
        {64 * kGiB, 0, ".", "65536 Mb"},
        {64 * kGiB + 123'456'789, 3, ".", "65653.737 Mb"},
        {123'456'789, 3, ",", "117,737 Mb"},
        {523'000'000, 0, ",", "499 Mb"},  // no decimals, no separator
        {123'456'789, 3, "' ", "117' 737 Mb"},  // a locale's separator may be longer than one character
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(MegabyteText(c.bytes, c.decimals, c.separator), c.text)
            << c.bytes << " bytes, " << c.decimals << " decimals, '" << c.separator << "'";
}

TEST(RamText, EachLabelShowsItsOwnFigureWithItsPrefixAndFormat) {
    MemoryStatus status;
    status.memoryLoad = 42;
    status.totalPhys = 16 * kGiB;
    status.availPhys = 123'456'789;
    status.totalPageFile = 20 * kGiB + 600 * 1024 * 1024;
    status.availPageFile = 523'000'000;
    const RamTexts texts = RamLabelTexts(status, ",");
    EXPECT_EQ(texts.ram, "In all : 16384 Mb");
    EXPECT_EQ(texts.freeRam, "Free : 117,737 Mb");
    EXPECT_EQ(texts.pageFile, "In all : 21080 Mb");
    EXPECT_EQ(texts.freePageFile, "Free : 499 Mb");
}

}  // namespace
