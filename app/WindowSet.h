// The program's six windows, created once at start-up in their fixed order.
#pragma once

// Clock (the main window), tool palette, autorun viewer, disk cleaner, memory
// monitor, shutdown planner; each creation handler runs before the next window.
void CreateWindowSet();
