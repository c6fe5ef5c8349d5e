// Text colours that can be read on their ground: contrast by the relative-luminance
// rule of the web's accessibility guidelines (WCAG 2).
#pragma once
#include <windows.h>

namespace ui {

// The least contrast at which normal-sized text counts as readable.
inline constexpr double kReadableContrast = 4.5;

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double RelativeLuminance(COLORREF colour);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double ContrastRatio(COLORREF a, COLORREF b);

// The shade of `colour` nearest to it that reaches `ratio` against `ground`: the
// colour itself where it does; on a light ground it darkened (every channel scaled
// alike, so red stays red and yellow turns olive), on a dark one lightened toward white.
COLORREF ReadableShade(COLORREF colour, COLORREF ground, double ratio = kReadableContrast);

}  // namespace ui
