#include "ui/SystemLibrary.h"

#include <string>

namespace ui {

os::UniqueLibrary LoadSystemLibrary(const wchar_t* name) {
    const UINT length = GetSystemDirectoryW(nullptr, 0);
    if (length == 0) return os::UniqueLibrary();
    std::wstring path(length, L'\0');
    path.resize(GetSystemDirectoryW(path.data(), length));
    return os::UniqueLibrary(LoadLibraryW((path + L"\\" + name).c_str()));
}

}  // namespace ui
