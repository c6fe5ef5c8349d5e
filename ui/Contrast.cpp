#include "ui/Contrast.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

double Linear(BYTE channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

BYTE Scaled(BYTE channel, int step, int steps) { return static_cast<BYTE>((channel * step + steps / 2) / steps); }

BYTE TowardWhite(BYTE channel, int step, int steps) {
    return static_cast<BYTE>(channel + ((255 - channel) * step + steps / 2) / steps);
}

}  // namespace

double RelativeLuminance(COLORREF colour) {
    return 0.2126 * Linear(GetRValue(colour)) + 0.7152 * Linear(GetGValue(colour)) +
           0.0722 * Linear(GetBValue(colour));
}

double ContrastRatio(COLORREF a, COLORREF b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

COLORREF ReadableShade(COLORREF colour, COLORREF ground, double ratio) {
    if (ContrastRatio(colour, ground) >= ratio) return colour;
    // Where black would stand out more than white, the text goes darker; else lighter.
    const bool darken = ContrastRatio(RGB(0, 0, 0), ground) >= ContrastRatio(RGB(255, 255, 255), ground);
    const BYTE r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    constexpr int kSteps = 255;
    // From the colour itself outward, the first shade that reads; the end (black or
    // white) reads best of all, so the search always ends.
    for (int step = 1; step <= kSteps; ++step) {
        const COLORREF shade = darken ? RGB(Scaled(r, kSteps - step, kSteps), Scaled(g, kSteps - step, kSteps),
                                            Scaled(b, kSteps - step, kSteps))
                                      : RGB(TowardWhite(r, step, kSteps), TowardWhite(g, step, kSteps),
                                            TowardWhite(b, step, kSteps));
        if (ContrastRatio(shade, ground) >= ratio) return shade;
    }
    return darken ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

}  // namespace ui
