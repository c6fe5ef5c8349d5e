// A system DLL that only some uses need, loaded from the system folder when first
// asked (never from the program's folder or the path), instead of at every start.
#pragma once
#include <windows.h>

#include "system/Handle.h"

namespace ui {

// The module, or none when it cannot be loaded.
os::UniqueLibrary LoadSystemLibrary(const wchar_t* name);

// A function of it by name, in the type the caller gives; null when missing.
template <typename Function>
Function SystemFunction(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace ui
