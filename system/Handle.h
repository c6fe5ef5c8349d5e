// Move-only owners for Win32 handles, so no handle outlives its use on any path.
#pragma once
#include <windows.h>
#include <utility>

namespace os {

template <typename Traits>
class Owned {
public:
    using Type = typename Traits::Type;

    Owned() noexcept = default;
    explicit Owned(Type h) noexcept : h_(h) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& o) noexcept : h_(o.Release()) {}
    Owned& operator=(Owned&& o) noexcept { Reset(o.Release()); return *this; }
    ~Owned() { Reset(); }

    Type Get() const noexcept { return h_; }
    explicit operator bool() const noexcept { return h_ != Traits::Invalid(); }
    Type Release() noexcept { return std::exchange(h_, Traits::Invalid()); }
    void Reset(Type h = Traits::Invalid()) noexcept {
        Type old = std::exchange(h_, h);
        if (old != Traits::Invalid()) Traits::Close(old);
    }
    // For out-parameters of APIs that hand out a new handle.
    Type* Put() noexcept { Reset(); return &h_; }

private:
    Type h_ = Traits::Invalid();
};

struct WindowTraits {
    using Type = HWND;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type h) noexcept { DestroyWindow(h); }
};
// One owner per GDI kind, so a font is handed out as an HFONT, never a cast HGDIOBJ.
template <typename Handle>
struct GdiTraits {
    using Type = Handle;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type h) noexcept { DeleteObject(h); }
};
struct IconTraits {
    using Type = HICON;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type h) noexcept { DestroyIcon(h); }
};
struct KeyTraits {
    using Type = HKEY;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type h) noexcept { RegCloseKey(h); }
};
struct FindTraits {
    using Type = HANDLE;
    static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) noexcept { FindClose(h); }
};
struct FileTraits {
    using Type = HANDLE;
    static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) noexcept { CloseHandle(h); }
};
struct LibraryTraits {  // a module this program loaded itself
    using Type = HMODULE;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type h) noexcept { FreeLibrary(h); }
};
struct KernelTraits {  // process, thread, token: null when absent
    using Type = HANDLE;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type h) noexcept { CloseHandle(h); }
};

using UniqueWindow = Owned<WindowTraits>;
using UniqueFont = Owned<GdiTraits<HFONT>>;
using UniqueBrush = Owned<GdiTraits<HBRUSH>>;
using UniquePen = Owned<GdiTraits<HPEN>>;
using UniqueBitmap = Owned<GdiTraits<HBITMAP>>;
using UniqueIcon = Owned<IconTraits>;
using UniqueKey = Owned<KeyTraits>;
using UniqueFind = Owned<FindTraits>;
using UniqueFile = Owned<FileTraits>;
using UniqueKernel = Owned<KernelTraits>;
using UniqueLibrary = Owned<LibraryTraits>;

// A screen or memory DC taken for one drawing job.
class ScreenDC {
public:
    explicit ScreenDC(HWND w = nullptr) : w_(w), dc_(GetDC(w)) {}
    // With GetDCEx's flags, e.g. DCX_CACHE for the whole window, its controls included.
    ScreenDC(HWND w, DWORD flags) : w_(w), dc_(GetDCEx(w, nullptr, flags)) {}
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    ~ScreenDC() { if (dc_) ReleaseDC(w_, dc_); }
    HDC Get() const { return dc_; }
private:
    HWND w_;
    HDC dc_;
};

class MemoryDC {
public:
    explicit MemoryDC(HDC like) : dc_(CreateCompatibleDC(like)) {}
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    ~MemoryDC() { if (dc_) DeleteDC(dc_); }
    HDC Get() const { return dc_; }
private:
    HDC dc_;
};

// One WM_PAINT: the DC BeginPaint gives, ended on every path.
class Painting {
public:
    explicit Painting(HWND w) : w_(w), dc_(BeginPaint(w, &ps_)) {}
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;
    ~Painting() { EndPaint(w_, &ps_); }
    HDC Get() const { return dc_; }
private:
    HWND w_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// Selects an object into a DC for one scope and puts the old one back.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;
    ~Selected() { SelectObject(dc_, old_); }
private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace os
