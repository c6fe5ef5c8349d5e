// The program-wide cursor: while it is not the default one, every window of the
// program shows it.
#pragma once

namespace ui {

enum class ScreenCursor { Default, HourGlass };

void SetScreenCursor(ScreenCursor cursor);
ScreenCursor GetScreenCursor();

}  // namespace ui
