// Which picture set a window's dpi takes and how lengths scale, and the linked sets
// themselves: each at the size the scaling gives for its own dpi.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "system/Handle.h"
#include "ui/Dpi.h"
#include "ui/PictureScale.h"
#include "tests/support/Pixels.h"

namespace {

TEST(PictureScale, TakesTheSetOfTheDpiOrTheNextBiggerOne) {
    struct Case {
        int dpi, set;
        bool stretched;
    } cases[] = {
        // Every common scale from 100 to 300 % has a set of its own.
        {96, 100, false},  {120, 125, false}, {144, 150, false}, {168, 175, false},
        {192, 200, false}, {216, 225, false}, {240, 250, false}, {288, 300, false},
        {1, 100, true},    {72, 100, true},   {95, 100, true},   // below 100 %: shrunk
        {97, 125, true},   {110, 125, true},  {119, 125, true},
        {121, 150, true},  {132, 150, true},  {143, 150, true},
        {145, 175, true},  {156, 175, true},  {167, 175, true},
        {169, 200, true},  {180, 200, true},  {191, 200, true},
        {193, 225, true},  {204, 225, true},  {215, 225, true},
        {217, 250, true},  {228, 250, true},  {239, 250, true},
        {241, 300, true},  {264, 300, true},  {287, 300, true},  // 275 %: the 300 % set shrunk
        {289, 300, true},  {336, 300, true},  {480, 300, true},  // enlarged
    };
    for (const Case& c : cases) {
        const ui::PictureChoice choice = ui::PicturesFor(c.dpi);
        EXPECT_EQ(choice.set, c.set) << c.dpi << " dpi";
        EXPECT_EQ(choice.stretched, c.stretched) << c.dpi << " dpi";
    }
}

TEST(PictureScale, RefusesADpiOfNoWindow) {
    EXPECT_THROW(ui::PicturesFor(0), std::invalid_argument);
    EXPECT_THROW(ui::PicturesFor(-96), std::invalid_argument);
}

TEST(PictureScale, ScalesLengthsAsMulDivDoes) {
    struct Case {
        int length, dpi, scaled;
    } cases[] = {
        {13, 144, 20},     {45, 144, 68},     // halves go up: 19.5, 67.5
        {13, 120, 16},     {23, 120, 29},     // 16.25, 28.75
        {15, 120, 19},     {37, 120, 46},     // 18.75, 46.25
        {13, 168, 23},     {23, 168, 40},     // a digit at 175 %
        {-136, 144, -204}, {-13, 144, -20},   // places left of the screen: halves away from zero
        {-1, 144, -2},     {-1, 120, -1},     // -1.5, -1.25
        {135, 144, 203},   {23, 144, 35},     // the reveal corner at 150 %: 202.5, 34.5
        {0, 144, 0},       {128, 96, 128},    {1, 1, 0},  {48, 1, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::ScaledLength(c.length, c.dpi), c.scaled) << c.length << " at " << c.dpi;

    // Against the platform's own rounding, over every length a design holds.
    for (int dpi : {72, 96, 97, 100, 120, 125, 144, 150, 168, 192, 240, 288}) {
        for (int length = -400; length <= 400; ++length)
            ASSERT_EQ(ui::ScaledLength(length, dpi), MulDiv(length, dpi, 96)) << length << " at " << dpi;
    }
    EXPECT_EQ(ui::ScaledLength(INT_MAX / 2, 192), INT_MAX - 1);
    EXPECT_THROW(ui::ScaledLength(INT_MAX, 192), std::overflow_error);
    EXPECT_THROW(ui::ScaledLength(INT_MIN / 2, 193), std::overflow_error);
}

// A set's picture stretched for another dpi takes the size the design's picture would
// take there: the design's side comes back from the set's side.
TEST(PictureScale, SidesAtAnyDpiFollowTheDesignNotTheSet) {
    for (int set : ui::kPictureSets) {
        for (int side = 1; side <= 400; ++side) {
            const int setSide = ui::ScaledLength(side, ui::PictureSetDpi(set));
            for (int dpi : {72, 96, 110, 120, 132, 144, 168, 192, 216, 240, 288})
                ASSERT_EQ(ui::PictureSide(setSide, set, dpi), ui::ScaledLength(side, dpi))
                    << side << " drawn at " << set << " %, shown at " << dpi << " dpi";
        }
    }
    // The digit at 175 %: the 200 % set's 26 x 46 shrinks to 23 x 40.
    EXPECT_EQ(ui::PictureSide(26, 200, 168), 23);
    EXPECT_EQ(ui::PictureSide(46, 200, 168), 40);
}

TEST(PictureScale, NamesTheSetsOfAPicture) {
    EXPECT_EQ(ui::PictureName("T0", 100), "T0");
    EXPECT_EQ(ui::PictureName("T0", 125), "T0_125");
    EXPECT_EQ(ui::PictureName("BANNER", 150), "BANNER_150");
    EXPECT_EQ(ui::PictureName("CROSSGLYPH", 200), "CROSSGLYPH_200");
}

using Picture = test_support::LinkedPicture;

Picture Load(const std::string& name) { return test_support::LoadLinkedPicture(name.c_str()); }

// Every picture at 96 dpi, and the only colours it may hold where it has to stay crisp.
struct Design {
    const char* name;
    int width, height;
    std::set<COLORREF> colours;  // empty: any
};

std::vector<Design> Designs() {
    const COLORREF black = RGB(0, 0, 0), red = RGB(255, 0, 0), darkRed = RGB(128, 0, 0), white = RGB(255, 255, 255);
    std::vector<Design> designs;
    for (const char* digit : {"T0", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9"})
        designs.push_back({digit, 13, 23, {black, red, darkRed}});
    designs.push_back({"GREEN", 15, 15, {white, RGB(0, 255, 0), RGB(0, 128, 0)}});
    designs.push_back({"YELLOW", 15, 15, {white, RGB(255, 255, 0), RGB(128, 128, 0)}});
    designs.push_back({"RED", 15, 15, {white, red, darkRed}});
    designs.push_back({"BANNER", 200, 40, {}});
    designs.push_back({"CLOCKGLYPH", 30, 33, {}});
    designs.push_back({"CHIPGLYPH", 34, 28, {}});
    designs.push_back({"BROOMGLYPH", 34, 32, {}});
    designs.push_back({"CUBESGLYPH", 32, 32, {}});
    designs.push_back({"CROSSGLYPH", 26, 24, {}});
    designs.push_back({"OPTIMIZE", 45, 37, {}});
    return designs;
}

// A set chosen for its own dpi is drawn pixel for pixel: its pictures must have the size
// the scaled design gives, the depth of the 100 % picture and the same transparent colour
// in the lower-left corner.
TEST(PictureScale, EverySetIsLinkedAtTheSizeOfItsDpi) {
    for (const Design& d : Designs()) {
        const Picture base = Load(d.name);
        ASSERT_EQ(base.width, d.width) << d.name;
        ASSERT_EQ(base.height, d.height) << d.name;
        for (int set : ui::kPictureSets) {
            const int dpi = ui::PictureSetDpi(set);
            ASSERT_EQ(ui::PicturesFor(dpi).set, set);
            const std::string name = ui::PictureName(d.name, set);
            const Picture p = Load(name);
            ASSERT_EQ(p.width, ui::ScaledLength(d.width, dpi)) << name;
            ASSERT_EQ(p.height, ui::ScaledLength(d.height, dpi)) << name;
            EXPECT_EQ(p.bitsPerPixel, base.bitsPerPixel) << name;
            EXPECT_EQ(p.At(0, p.height - 1), base.At(0, base.height - 1)) << name;
            if (d.colours.empty()) continue;
            std::set<COLORREF> seen(p.rgb.begin(), p.rgb.end());
            for (COLORREF c : seen) EXPECT_TRUE(d.colours.count(c)) << name << " holds the blended colour " << std::hex << c;
        }
    }
}

// The pixels of a run-length encoded bitmap resource (BI_RLE8 or BI_RLE4), decoded here
// from its bytes, top row first; empty when the data breaks the format.
std::vector<COLORREF> DecodeRunLength(const BITMAPINFOHEADER& header) {
    const int bpp = header.biBitCount, width = header.biWidth, height = header.biHeight;
    const DWORD entries = header.biClrUsed ? header.biClrUsed : 1u << bpp;
    const auto* palette = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(&header) + header.biSize);
    const BYTE* data = reinterpret_cast<const BYTE*>(palette + entries);
    const DWORD size = header.biSizeImage;
    std::vector<COLORREF> pixels(static_cast<size_t>(width) * height);
    int x = 0, row = 0;  // row counts from the bottom
    auto put = [&](int index) {
        if (x >= width || row >= height || static_cast<DWORD>(index) >= entries) return false;
        const RGBQUAD c = palette[index];
        pixels[static_cast<size_t>(height - 1 - row) * width + x++] = RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
        return true;
    };
    auto nibbleOrByte = [&](BYTE b, int k) { return bpp == 8 ? b : (k % 2 == 0 ? b >> 4 : b & 15); };
    for (DWORD i = 0; i + 1 < size;) {
        const BYTE count = data[i], value = data[i + 1];
        i += 2;
        if (count) {
            for (int k = 0; k < count; ++k)
                if (!put(nibbleOrByte(value, k))) return {};
        } else if (value == 0) {  // end of line
            if (x != width) return {};
            x = 0;
            ++row;
        } else if (value == 1) {  // end of bitmap
            return row == height && x == 0 ? pixels : std::vector<COLORREF>{};
        } else if (value == 2) {
            return {};  // a delta would leave pixels undefined
        } else {  // absolute: `value` pixels as they are, padded to a 16-bit boundary
            const DWORD bytes = bpp == 8 ? value : (value + 1u) / 2;
            if (i + bytes > size) return {};
            for (int k = 0; k < value; ++k)
                if (!put(nibbleOrByte(data[i + (bpp == 8 ? k : k / 2)], k))) return {};
            i += bytes + bytes % 2;
        }
    }
    return {};
}

// Every picture of 16 or 256 colours is stored run-length encoded, and the platform decodes
// it to the very pixels its data holds, both as the window kit loads it (a bitmap of the
// screen's format) and as a DIB section.
TEST(PictureScale, EveryRunLengthEncodedSetDecodesToItsPixels) {
    const HINSTANCE self = GetModuleHandleW(nullptr);
    for (const Design& d : Designs()) {
        for (int set : ui::kPictureSets) {
            const std::string name = ui::PictureName(d.name, set);
            const HRSRC found = FindResourceA(self, name.c_str(), MAKEINTRESOURCEA(2));  // RT_BITMAP
            ASSERT_NE(found, nullptr) << name;
            const auto& header = *static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(self, found)));
            if (header.biBitCount > 8) {
                EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB)) << name;
                continue;
            }
            EXPECT_EQ(header.biCompression, static_cast<DWORD>(header.biBitCount == 8 ? BI_RLE8 : BI_RLE4)) << name;
            const std::vector<COLORREF> expected = DecodeRunLength(header);
            ASSERT_FALSE(expected.empty()) << name << ": broken run-length data";
            EXPECT_EQ(Load(name).rgb, expected) << name << " as a DIB section";
            const os::UniqueBitmap kit(static_cast<HBITMAP>(LoadImageA(self, name.c_str(), IMAGE_BITMAP, 0, 0, 0)));
            SIZE size{};
            EXPECT_EQ(test_support::BitmapPixels(kit.Get(), size), expected) << name << " as the kit loads it";
        }
    }
}

}  // namespace
