#include "ui/WorkArea.h"

#include <algorithm>

namespace ui {

namespace {

// One axis: the window's start, its length, the area's start and length.
int KeptOnAxis(int start, int length, int areaStart, int areaLength) {
    // Too long to fit: the start stays visible, where the caption and the first controls are.
    if (length >= areaLength) return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

}  // namespace

Bounds KeptInside(Bounds window, const Bounds& work) {
    window.left = KeptOnAxis(window.left, window.width, work.left, work.width);
    window.top = KeptOnAxis(window.top, window.height, work.top, work.height);
    return window;
}

Bounds CentredIn(Bounds window, const Bounds& work) {
    window.left = work.left + (work.width - window.width) / 2;
    window.top = work.top + (work.height - window.height) / 2;
    return KeptInside(window, work);
}

}  // namespace ui
