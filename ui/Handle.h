// The kit's code names the handle owners unqualified.
#pragma once
#include "system/Handle.h"

namespace ui {
using os::MemoryDC;
using os::Painting;
using os::ScreenDC;
using os::Selected;
using os::UniqueFile;
using os::UniqueFind;
using os::UniqueBitmap;
using os::UniqueBrush;
using os::UniqueFont;
using os::UniquePen;
using os::UniqueIcon;
using os::UniqueKey;
using os::UniqueLibrary;
using os::UniqueKernel;
using os::UniqueWindow;
}  // namespace ui
