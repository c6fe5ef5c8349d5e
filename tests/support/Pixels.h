// Pixels the tests read back: a 32-bit top-down surface to draw on, and the pixels
// of a bitmap, both as COLORREFs.
#pragma once
#include <windows.h>

#include <cstddef>
#include <vector>

#include "system/Handle.h"

namespace test_support {

inline COLORREF FromBgra(DWORD v) { return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

inline BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A DIB section selected into a memory DC of its own for as long as it lives.
class Surface {
public:
    Surface(int width, int height, HDC like = nullptr)
        : width_(width), height_(height), bitmap_(Make(width, height, like, bits_)), dc_(like),
          selected_(dc_.Get(), bitmap_.Get()) {}

    HDC Dc() const { return dc_.Get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Raw BGRA words, row by row from the top; GDI may not have drawn yet.
    DWORD* Bits() const { return bits_; }
    COLORREF At(int x, int y) const {
        GdiFlush();
        return FromBgra(bits_[static_cast<std::size_t>(y) * width_ + x]);
    }
    std::vector<COLORREF> Pixels() const {
        GdiFlush();
        std::vector<COLORREF> pixels(static_cast<std::size_t>(width_) * height_);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = FromBgra(bits_[i]);
        return pixels;
    }

private:
    static HBITMAP Make(int width, int height, HDC like, DWORD*& bits) {
        const BITMAPINFO info = TopDown32(width, height);
        void* raw = nullptr;
        const HBITMAP bitmap = CreateDIBSection(like, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
        bits = static_cast<DWORD*>(raw);
        return bitmap;
    }

    int width_, height_;
    DWORD* bits_ = nullptr;
    os::UniqueBitmap bitmap_;
    os::MemoryDC dc_;
    os::Selected selected_;
};

// A bitmap's pixels, converted to 32 bits whatever its own depth.
inline std::vector<COLORREF> BitmapPixels(HBITMAP bitmap, SIZE& size) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    size = {info.bmWidth, info.bmHeight};
    BITMAPINFO want = TopDown32(info.bmWidth, info.bmHeight);
    std::vector<DWORD> raw(static_cast<std::size_t>(info.bmWidth) * info.bmHeight);
    os::ScreenDC screen;
    GetDIBits(screen.Get(), bitmap, 0, info.bmHeight, raw.data(), &want, DIB_RGB_COLORS);
    std::vector<COLORREF> pixels;
    pixels.reserve(raw.size());
    for (DWORD v : raw) pixels.push_back(FromBgra(v));
    return pixels;
}

// A bitmap linked into this program, as the window kit loads it, and the depth it
// was linked in; empty when there is none of that name.
struct LinkedPicture {
    int width = 0, height = 0, bitsPerPixel = 0;
    std::vector<COLORREF> rgb;  // top-down
    COLORREF At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

inline LinkedPicture LoadLinkedPicture(const char* name) {
    LinkedPicture p;
    const HINSTANCE self = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceA(self, name, MAKEINTRESOURCEA(2));  // RT_BITMAP
    if (!found) return p;
    p.bitsPerPixel = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(self, found)))->biBitCount;
    const os::UniqueBitmap bitmap(
        static_cast<HBITMAP>(LoadImageA(self, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    SIZE size{};
    p.rgb = BitmapPixels(bitmap.Get(), size);
    p.width = size.cx;
    p.height = size.cy;
    return p;
}

}  // namespace test_support
