// Where a window goes so that all of it lies on its monitor's work area.
#pragma once
#include "ui/Types.h"

namespace ui {

// `window` moved, not resized, so that it lies wholly inside `work`; along an axis
// where it is larger than the work area its left (or top) edge is the work area's.
Bounds KeptInside(Bounds window, const Bounds& work);

// `window` centred on `work`, then kept inside it.
Bounds CentredIn(Bounds window, const Bounds& work);

}  // namespace ui
