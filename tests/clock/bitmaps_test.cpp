// The digit and disc pictures linked into the program, pixel by pixel, in every set, as
// the platform decodes them (they are stored run-length encoded).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "system/Handle.h"
#include "tests/support/Pixels.h"
#include "ui/Dpi.h"
#include "ui/PictureScale.h"

namespace {

using Pixels = test_support::LinkedPicture;

Pixels Load(const char* name) { return test_support::LoadLinkedPicture(name); }

// Segment runs: {segment, y, first x, last x}.
struct SegmentRun {
    char segment;
    int y, x0, x1;
};
// Coordinates are in the 13 x 23 digit. No two runs share a pixel, so the order in which they are
// painted does not matter. Columns 0 and 12 and rows 0 and 22 have no run, so the tests expect
// them black in every digit.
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
// Indexed by the digit: entry 1 is "bc", entry 8 holds all seven letters. A segment whose letter
// is missing is idle, and the tests expect it as a dark checker rather than plain black.
const char* const kLit[] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};

constexpr COLORREF kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0), kDarkRed = RGB(128, 0, 0);

// Paints the whole expected picture first and then compares every pixel, so the black ground
// between the segments is checked as strictly as the segments themselves.
TEST(DigitBitmaps, FollowTheSegmentRules) {
    for (int digit = 0; digit <= 9; ++digit) {
        const std::string name = "T" + std::to_string(digit);
        const Pixels p = Load(name.c_str());
        // A wrong size ends the test here, because the comparison below runs over a fixed 13 x 23
        // grid. A wrong colour depth is only recorded, and the pixels are still compared.
        ASSERT_EQ(p.width, 13) << name;
        ASSERT_EQ(p.height, 23) << name;
        EXPECT_EQ(p.bitsPerPixel, 4) << name;
        std::vector<COLORREF> expected(13 * 23, kBlack);
        for (const SegmentRun& r : kRuns) {
            const bool lit = std::string(kLit[digit]).find(r.segment) != std::string::npos;
            const bool horizontal = r.segment == 'a' || r.segment == 'd' || r.segment == 'g';
            for (int x = r.x0; x <= r.x1; ++x) {
                // Idle horizontal segments have their dots where x + y is even, idle vertical ones
                // where it is odd. In 'a' at y = 1, x = 2 gives 3 and stays black while x = 3
                // gives 4 and is dark red; in 'b' at y = 2, x = 11 gives 13 and is dark red.
                const bool checkered = ((x + r.y) % 2 == 0) == horizontal;
                expected[r.y * 13 + x] = lit ? kRed : checkered ? kDarkRed : kBlack;
            }
        }
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(p.At(x, y), expected[y * 13 + x]) << name << " at " << x << "," << y;
    }
}

// The segment each pixel of the 13 x 23 digit belongs to, or 0.
std::vector<char> SegmentMap() {
    // Row by row, 13 cells to a row, so pixel (x, y) is at y * 13 + x. The larger sets are looked
    // up with the same index.
    std::vector<char> cells(13 * 23, 0);
    for (const SegmentRun& r : kRuns)
        for (int x = r.x0; x <= r.x1; ++x) cells[r.y * 13 + x] = r.segment;
    return cells;
}

// A larger digit: each pixel takes the segment of the 100 % pixel under its centre, so
// every segment is one solid run; the idle checker stays one pixel fine in the set's own
// pixels. A set shrunk or enlarged from another scale doubles or drops checker dots.
TEST(DigitBitmaps, EverySetFollowsTheSegmentRulesAtItsOwnSize) {
    const std::vector<char> cells = SegmentMap();
    for (int set : ui::kPictureSets) {
        const int dpi = ui::PictureSetDpi(set);
        const int w = ui::ScaledLength(13, dpi), h = ui::ScaledLength(23, dpi);
        for (int digit = 0; digit <= 9; ++digit) {
            const std::string name = ui::PictureName("T" + std::to_string(digit), set);
            const Pixels p = Load(name.c_str());
            ASSERT_EQ(p.width, w) << name;
            ASSERT_EQ(p.height, h) << name;
            EXPECT_EQ(p.bitsPerPixel, 4) << name;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Doubling keeps the half pixel of the centre in whole numbers. With w = 26, x
                    // = 5 gives 11 * 13 / 52 = 2 and the last column, 25, gives 51 * 13 / 52 = 12,
                    // so the index stays inside the map. At 13 x 23 it gives back x and y
                    // themselves. The row's division must come before the multiplication by 13, or
                    // the index would land between rows.
                    const char segment = cells[(2 * y + 1) * 23 / (2 * h) * 13 + (2 * x + 1) * 13 / (2 * w)];
                    COLORREF expected = kBlack;
                    if (segment && std::string(kLit[digit]).find(segment) != std::string::npos) {
                        expected = kRed;
                    } else if (segment) {
                        // The parity rule of the 100 % digit, but on this set's own x and y and
                        // not on the cell looked up. A pixel outside the segments reaches neither
                        // branch and stays black.
                        const bool horizontal = segment == 'a' || segment == 'd' || segment == 'g';
                        expected = ((x + y) % 2 == 0) == horizontal ? kDarkRed : kBlack;
                    }
                    ASSERT_EQ(p.At(x, y), expected) << name << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(DiscBitmaps, AreDiscsOnWhiteWithARim) {
    struct Disc {
        const char* name;
        COLORREF fill, rim;
    } discs[] = {{"GREEN", RGB(0, 255, 0), RGB(0, 128, 0)},
                 {"YELLOW", RGB(255, 255, 0), RGB(128, 128, 0)},
                 {"RED", RGB(255, 0, 0), RGB(128, 0, 0)}};
    for (const Disc& d : discs) {
        const Pixels p = Load(d.name);
        ASSERT_EQ(p.width, 15) << d.name;
        ASSERT_EQ(p.height, 15) << d.name;
        EXPECT_EQ(p.bitsPerPixel, 4) << d.name;
        EXPECT_EQ(p.At(0, 14), RGB(255, 255, 255)) << d.name;  // the transparent colour
        // Single probes place the disc in its 15 x 15 square. Column 1 is white and column 2 is
        // rim, which fixes the left edge; row 3 is rim above the filled middle, and row 14 is
        // white again below the disc.
        EXPECT_EQ(p.At(7, 8), d.fill) << d.name;
        EXPECT_EQ(p.At(2, 8), d.rim) << d.name;
        EXPECT_EQ(p.At(7, 3), d.rim) << d.name;
        EXPECT_EQ(p.At(1, 8), RGB(255, 255, 255)) << d.name;
        EXPECT_EQ(p.At(7, 14), RGB(255, 255, 255)) << d.name;
    }
}

// Every set's disc is round on the grid (the same turned a quarter and mirrored), its rim
// as wide as one 100 % pixel at the scale on all four sides, and holds no other colour.
TEST(DiscBitmaps, EverySetIsRoundWithAnEvenRim) {
    const struct {
        const char* name;
        COLORREF fill, rim;
    } discs[] = {{"GREEN", RGB(0, 255, 0), RGB(0, 128, 0)},
                 {"YELLOW", RGB(255, 255, 0), RGB(128, 128, 0)},
                 {"RED", RGB(255, 0, 0), RGB(128, 0, 0)}};
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    for (int set : ui::kPictureSets) {
        const int dpi = ui::PictureSetDpi(set);
        // Each length is scaled from the 100 % design by itself: a 15 pixel square, a disc 11
        // across and a rim of 1. At twice the scale that is 30, 22 and 2.
        const int size = ui::ScaledLength(15, dpi), across = ui::ScaledLength(11, dpi);
        const int rim = ui::ScaledLength(1, dpi);
        for (const auto& d : discs) {
            const std::string name = ui::PictureName(d.name, set);
            const Pixels p = Load(name.c_str());
            ASSERT_EQ(p.width, size) << name;
            ASSERT_EQ(p.height, size) << name;
            EXPECT_EQ(p.bitsPerPixel, 4) << name;
            EXPECT_EQ(p.At(0, size - 1), kWhite) << name;  // the transparent colour
            // The limits start past the opposite edges, so the first coloured pixel sets all four.
            // An entirely white picture leaves them as they are, and the width then comes out as
            // -1 - size + 1, which is negative and fails the check after the loops.
            int left = size, top = size, right = -1, bottom = -1;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const COLORREF c = p.At(x, y);
                    ASSERT_TRUE(c == kWhite || c == d.fill || c == d.rim) << name << " at " << x << "," << y;
                    if (c == kWhite) continue;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
            // Both extents must match before the loops below, which count from left and top and
            // take the box to be square.
            ASSERT_EQ(right - left + 1, across) << name;
            ASSERT_EQ(bottom - top + 1, across) << name;
            for (int j = 0; j < across; ++j) {
                for (int i = 0; i < across; ++i) {
                    // Only the outline is compared here, white against not white; which pixels are
                    // rim and which are fill is checked separately below.
                    const bool shown = p.At(left + i, top + j) != kWhite;
                    ASSERT_EQ(shown, p.At(left + across - 1 - i, top + j) != kWhite) << name << " mirrored";
                    // Column i of row j goes to row i of column across - 1 - j, a quarter turn.
                    // With across = 11, the pixel at i = 3, j = 0 is matched with column 7 of row
                    // 0 when mirrored and with column 10 of row 3 when turned.
                    ASSERT_EQ(shown, p.At(left + across - 1 - j, top + i) != kWhite) << name << " turned";
                }
            }
            // Along the middle row and column, from each side: the rim, then the fill.
            const int mid = across / 2;
            // Each entry is a starting pixel on one edge of the disc's box and a step towards the
            // middle. When across is even there are two middle lines, and mid is the second: 11 of
            // 0 to 21.
            const struct {
                int x, y, dx, dy;
            } sides[] = {{left, top + mid, 1, 0}, {right, top + mid, -1, 0},
                         {left + mid, top, 0, 1}, {left + mid, bottom, 0, -1}};
            for (const auto& s : sides) {
                for (int k = 0; k < rim; ++k)
                    EXPECT_EQ(p.At(s.x + k * s.dx, s.y + k * s.dy), d.rim) << name << " rim pixel " << k;
                // The pixel just past the rim must already be fill. Together with the loop above,
                // this makes the rim exactly as wide as expected, neither thinner nor thicker.
                EXPECT_EQ(p.At(s.x + rim * s.dx, s.y + rim * s.dy), d.fill) << name << " inside the rim";
            }
        }
    }
}

// Small icons at 100, 125, 150, 175 and 200 % and large ones at 100, 125, 150 and 200 %,
// each in 16 colours, 256 colours and 32-bit colour.
TEST(ApplicationIcon, HoldsEveryCommonSizeInThreeDepths) {
#pragma pack(push, 2)
    // The layout of an icon group resource. Two-byte packing is essential: it keeps an entry at 14
    // bytes and starts the entries at offset 6. With default alignment an entry would take 16
    // bytes and the list would start at 8, so every field read would be shifted.
    struct Entry {
        BYTE width, height, colors, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
    struct Directory {
        WORD reserved, type, count;
        // Declared with one element but stands for as many as count says; the loop below reads
        // past the first on purpose.
        Entry entries[1];
    };
#pragma pack(pop)
    HINSTANCE self = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(self, "MAINICON", MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    ASSERT_NE(found, nullptr);
    // The pointer leads straight into the loaded module, so nothing has to be freed.
    const auto* dir = static_cast<const Directory*>(LockResource(LoadResource(self, found)));
    std::vector<std::string> images;
    for (int i = 0; i < dir->count; ++i)
        images.push_back(std::to_string(dir->entries[i].width) + "x" + std::to_string(dir->entries[i].bitCount));
    std::vector<std::string> expected;
    // Eight sizes and not nine, because 32 is both the small icon at 200 % and the large one at
    // 100 %. With three depths that makes 24 images.
    for (int size : {16, 20, 24, 28, 32, 40, 48, 64})
        for (int depth : {4, 8, 32}) expected.push_back(std::to_string(size) + "x" + std::to_string(depth));
    // Both lists are sorted as text, so the order of images in the resource does not matter. A
    // missing, extra or doubled image still makes the lists differ.
    std::sort(images.begin(), images.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(images, expected);
}

}  // namespace
