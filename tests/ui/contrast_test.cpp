// Contrast by relative luminance, and the readable shade of a colour on a ground.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "ui/Contrast.h"

namespace {

TEST(ContrastRatio, FollowsTheRelativeLuminanceRule) {
    struct Case {
        COLORREF a, b;
        double ratio;
    } cases[] = {
        {RGB(0, 0, 0), RGB(255, 255, 255), 21.0},
        {RGB(255, 255, 255), RGB(0, 0, 0), 21.0},
        {RGB(100, 150, 200), RGB(100, 150, 200), 1.0},
        {RGB(255, 0, 0), RGB(255, 255, 255), 3.998},
        {RGB(0, 0, 255), RGB(255, 255, 255), 8.592},
        {RGB(118, 118, 118), RGB(255, 255, 255), 4.542},  // the lightest grey that reads on white
        {RGB(119, 119, 119), RGB(255, 255, 255), 4.478},
        {RGB(255, 255, 0), RGB(240, 240, 240), 1.061},
        {RGB(0, 255, 0), RGB(240, 240, 240), 1.204},
    };
    for (const Case& c : cases) EXPECT_NEAR(ui::ContrastRatio(c.a, c.b), c.ratio, 0.001) << std::hex << c.a;
}

TEST(ReadableShade, KeepsTheHueAndIsTheNearestShadeThatReads) {
    const COLORREF hues[] = {RGB(255, 0, 0), RGB(255, 255, 0), RGB(0, 255, 0)};
    // Light and dark grounds: the button face of several themes, white, black.
    const COLORREF grounds[] = {RGB(240, 240, 240), RGB(212, 208, 200), RGB(192, 192, 192), RGB(255, 255, 255),
                                RGB(0, 0, 0),       RGB(32, 32, 32),    RGB(96, 96, 96)};
    for (COLORREF ground : grounds) {
        for (COLORREF hue : hues) {
            const COLORREF shade = ui::ReadableShade(hue, ground);
            EXPECT_GE(ui::ContrastRatio(shade, ground), ui::kReadableContrast) << std::hex << hue << " on " << ground;
            const bool light = ui::RelativeLuminance(ground) > 0.18;
            if (ui::ContrastRatio(hue, ground) >= ui::kReadableContrast) {
                EXPECT_EQ(shade, hue) << "readable as it is";
            } else if (light) {
                // Darkened alike in every channel: the channels left out stay empty and
                // yellow's red and green stay equal.
                EXPECT_EQ(GetBValue(shade), 0);
                EXPECT_EQ(GetRValue(shade) == 0, GetRValue(hue) == 0);
                EXPECT_EQ(GetGValue(shade) == 0, GetGValue(hue) == 0);
                if (GetRValue(hue) && GetGValue(hue)) {
                    EXPECT_EQ(GetRValue(shade), GetGValue(shade));
                }
                // One level lighter would not read: no darker than it must be.
                const BYTE top = std::max(GetRValue(shade), GetGValue(shade));
                const auto up = [&](BYTE c) { return static_cast<BYTE>(c ? top + 1 : 0); };
                const COLORREF lighter = RGB(up(GetRValue(shade)), up(GetGValue(shade)), 0);
                EXPECT_LT(ui::ContrastRatio(lighter, ground), ui::kReadableContrast) << std::hex << shade;
            } else {
                // Lightened toward white: the colour's own channels stay the strongest.
                EXPECT_GE(GetRValue(shade), GetBValue(shade));
                EXPECT_GE(GetRValue(hue) ? GetRValue(shade) : GetGValue(shade), GetBValue(shade));
            }
        }
    }
}

// Worked out by hand from the rule: the shades on the button faces of two themes.
TEST(ReadableShade, DarkRedOliveAndDarkGreenOnTheUsualButtonFaces) {
    struct Case {
        COLORREF hue, ground, shade;
    } cases[] = {
        {RGB(255, 0, 0), RGB(240, 240, 240), RGB(221, 0, 0)},
        {RGB(255, 255, 0), RGB(240, 240, 240), RGB(113, 113, 0)},
        {RGB(0, 255, 0), RGB(240, 240, 240), RGB(0, 128, 0)},
        {RGB(255, 0, 0), RGB(212, 208, 200), RGB(183, 0, 0)},
        {RGB(255, 255, 0), RGB(212, 208, 200), RGB(93, 93, 0)},
        {RGB(0, 255, 0), RGB(212, 208, 200), RGB(0, 105, 0)},
        // On black the pure colours read already.
        {RGB(255, 0, 0), RGB(0, 0, 0), RGB(255, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::ReadableShade(c.hue, c.ground), c.shade) << std::hex << c.hue << " on " << c.ground;
}

}  // namespace
