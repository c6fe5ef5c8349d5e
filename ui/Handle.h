// The kit's code names the handle owners unqualified.
#pragma once
#include "system/Handle.h"

namespace ui {
using os::MemoryDC;
using os::ScreenDC;
using os::Selected;
using os::UniqueFile;
using os::UniqueFind;
using os::UniqueGdi;
using os::UniqueIcon;
using os::UniqueKey;
using os::UniqueKernel;
using os::UniqueWindow;
}  // namespace ui
