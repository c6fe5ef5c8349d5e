// What a screen reader is told about a window, read the way a screen reader reads
// it: through the platform's accessible object of the window's client area.
#pragma once
#include <windows.h>

#include <string>

namespace e2e {

// The object's name; empty when it has none.
std::string PlatformAccessibleName(HWND window);
// The object's role (one of ROLE_SYSTEM_...); 0 when none is told.
long PlatformAccessibleRole(HWND window);

// Whether this platform keeps the accessibility annotations a program sets on its
// windows: a window annotated here reads back its annotated name. (Wine 8 keeps none.)
bool PlatformKeepsAnnotations();

}  // namespace e2e
