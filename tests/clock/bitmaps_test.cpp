// The digit and disc pictures linked into the program, pixel by pixel.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "system/Handle.h"
#include "tests/support/Pixels.h"

namespace {

using Pixels = test_support::LinkedPicture;

Pixels Load(const char* name) { return test_support::LoadLinkedPicture(name); }

// Segment runs: {segment, y, first x, last x}.
struct SegmentRun {
    char segment;
    int y, x0, x1;
};
// Both ends of a run are inclusive, and no pixel belongs to two segments, so the order of the runs
// cannot change the expected picture. On row 10, for example, f ends at 1, g covers 3 to 9 and b
// starts at 11.
const SegmentRun kRuns[] = {
    {'a', 1, 2, 10}, {'a', 2, 3, 9},   {'a', 3, 4, 8},   {'b', 2, 11, 11}, {'b', 3, 10, 11},
    {'b', 4, 9, 11}, {'b', 5, 9, 11},  {'b', 6, 9, 11},  {'b', 7, 9, 11},  {'b', 8, 9, 11},
    {'b', 9, 10, 11}, {'b', 10, 11, 11}, {'c', 12, 11, 11}, {'c', 13, 10, 11}, {'c', 14, 9, 11},
    {'c', 15, 9, 11}, {'c', 16, 9, 11}, {'c', 17, 9, 11}, {'c', 18, 9, 11}, {'c', 19, 10, 11},
    {'c', 20, 11, 11}, {'d', 19, 4, 8}, {'d', 20, 3, 9},  {'d', 21, 2, 10}, {'e', 12, 1, 1},
    {'e', 13, 1, 2},  {'e', 14, 1, 3},  {'e', 15, 1, 3},  {'e', 16, 1, 3},  {'e', 17, 1, 3},
    {'e', 18, 1, 3},  {'e', 19, 1, 2},  {'e', 20, 1, 1},  {'f', 2, 1, 1},   {'f', 3, 1, 2},
    {'f', 4, 1, 3},   {'f', 5, 1, 3},   {'f', 6, 1, 3},   {'f', 7, 1, 3},   {'f', 8, 1, 3},
    {'f', 9, 1, 2},   {'f', 10, 1, 1},  {'g', 10, 3, 9},  {'g', 11, 2, 10}, {'g', 12, 3, 9},
};
// Indexed by the digit itself, with the letters of SegmentRun::segment: 7 lights a, b and c and
// leaves the other four checkered.
const char* const kLit[] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};

constexpr COLORREF kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0), kDarkRed = RGB(128, 0, 0);

TEST(DigitBitmaps, FollowTheSegmentRules) {
    for (int digit = 0; digit <= 9; ++digit) {
        const std::string name = "T" + std::to_string(digit);
        const Pixels p = Load(name.c_str());
        // A wrong size ends the test here, because the loops below read 13 by 23 pixels through
        // At.
        ASSERT_EQ(p.width, 13) << name;
        ASSERT_EQ(p.height, 23) << name;
        EXPECT_EQ(p.bitsPerPixel, 4) << name;
        std::vector<COLORREF> expected(13 * 23, kBlack);
        for (const SegmentRun& r : kRuns) {
            const bool lit = std::string(kLit[digit]).find(r.segment) != std::string::npos;
            const bool horizontal = r.segment == 'a' || r.segment == 'd' || r.segment == 'g';
            for (int x = r.x0; x <= r.x1; ++x) {
                // Matters for unlit segments only: horizontal ones are dark red where x + y is
                // even, vertical ones where it is odd. In digit 1, segment a is dark red at (3,1),
                // sum 4, and black at (2,1); in digit 5, segment b is dark red at (9,4), sum 13.
                const bool checkered = ((x + r.y) % 2 == 0) == horizontal;
                expected[r.y * 13 + x] = lit ? kRed : checkered ? kDarkRed : kBlack;
            }
        }
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(p.At(x, y), expected[y * 13 + x]) << name << " at " << x << "," << y;
    }
}

TEST(DiscBitmaps, AreDiscsOnWhiteWithARim) {
    struct Disc {
        const char* name;
        COLORREF fill, rim;
    } discs[] = {{"GREEN", RGB(0, 255, 0), RGB(0, 128, 0)},
                 {"YELLOW", RGB(255, 255, 0), RGB(128, 128, 0)},
                 {"RED", RGB(255, 0, 0), RGB(128, 0, 0)}};
    // The disc is sampled, not compared whole: fill at (7,8), rim five pixels away at (2,8) and
    // (7,3), white one pixel further left.
    for (const Disc& d : discs) {
        const Pixels p = Load(d.name);
        ASSERT_EQ(p.width, 15) << d.name;
        ASSERT_EQ(p.height, 15) << d.name;
        EXPECT_EQ(p.bitsPerPixel, 4) << d.name;
        EXPECT_EQ(p.At(0, 14), RGB(255, 255, 255)) << d.name;  // the transparent colour
        EXPECT_EQ(p.At(7, 8), d.fill) << d.name;
        EXPECT_EQ(p.At(2, 8), d.rim) << d.name;
        EXPECT_EQ(p.At(7, 3), d.rim) << d.name;
        EXPECT_EQ(p.At(1, 8), RGB(255, 255, 255)) << d.name;
        EXPECT_EQ(p.At(7, 14), RGB(255, 255, 255)) << d.name;
    }
}

TEST(ApplicationIcon, HoldsThreeSizesInThreeDepths) {
#pragma pack(push, 2)
    // Two-byte packing gives the 14-byte entry the resource stores. With natural alignment it
    // would take 16 bytes and widths and depths would be read from the wrong offsets.
    struct Entry {
        BYTE width, height, colors, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
    struct Directory {
        WORD reserved, type, count;
        // Stands for a run of `count` entries, so the loop is bounded by count and not by the
        // declared size.
        Entry entries[1];
    };
#pragma pack(pop)
    HINSTANCE self = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(self, "MAINICON", MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    ASSERT_NE(found, nullptr);
    const auto* dir = static_cast<const Directory*>(LockResource(LoadResource(self, found)));
    std::vector<std::string> images;
    for (int i = 0; i < dir->count; ++i)
        images.push_back(std::to_string(dir->entries[i].width) + "x" + std::to_string(dir->entries[i].bitCount));
    // Sorting as text makes the order in the resource irrelevant and puts "16x32" before "16x4". A
    // missing or repeated image still fails the comparison.
    std::sort(images.begin(), images.end());
    EXPECT_EQ(images, (std::vector<std::string>{"16x32", "16x4", "16x8", "32x32", "32x4", "32x8", "48x32",
                                                "48x4", "48x8"}));
}

}  // namespace
