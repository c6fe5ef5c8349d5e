#include "ui/Image.h"

#include <stdexcept>
#include <string>

#include "system/Text.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/PictureScale.h"

namespace ui {

os::UniqueBitmap LoadBitmapResource(const char* name) {
    const auto bitmap = static_cast<HBITMAP>(
        LoadImageW(Application::Get().Instance(), Widen(name).c_str(), IMAGE_BITMAP, 0, 0, 0));
    if (!bitmap) throw std::runtime_error(std::string("Resource ") + name + " not found");
    return os::UniqueBitmap(bitmap);
}

os::UniqueBitmap LoadPicture(const char* name, int dpi) {
    const PictureChoice choice = PicturesFor(dpi);
    os::UniqueBitmap set = LoadBitmapResource(PictureName(name, choice.set).c_str());
    if (!choice.stretched) return set;
    BITMAP info{};
    GetObjectW(set.Get(), sizeof info, &info);
    const int w = PictureSide(info.bmWidth, choice.set, dpi), h = PictureSide(info.bmHeight, choice.set, dpi);
    os::ScreenDC screen;
    os::UniqueBitmap sized(CreateCompatibleBitmap(screen.Get(), w, h));
    os::MemoryDC from(screen.Get()), to(screen.Get());
    os::Selected source(from.Get(), set.Get()), target(to.Get(), sized.Get());
    // Whole pixels dropped or repeated: the seven-segment digits keep hard edges.
    SetStretchBltMode(to.Get(), COLORONCOLOR);
    StretchBlt(to.Get(), 0, 0, w, h, from.Get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    return sized;
}

void DrawTransparent(HDC dc, HBITMAP bitmap, int x, int y, COLORREF transparent) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    const int w = info.bmWidth, h = info.bmHeight;

    os::MemoryDC source(dc);
    os::Selected sourcePicture(source.Get(), bitmap);

    // Monochrome mask: 1 where the picture has the transparent colour.
    os::UniqueBitmap maskBitmap(CreateBitmap(w, h, 1, 1, nullptr));
    os::MemoryDC mask(dc);
    os::Selected maskPicture(mask.Get(), maskBitmap.Get());
    const COLORREF oldBack = SetBkColor(source.Get(), transparent);
    BitBlt(mask.Get(), 0, 0, w, h, source.Get(), 0, 0, SRCCOPY);
    SetBkColor(source.Get(), oldBack);

    // Ground kept where the mask is 1, picture where it is 0.
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldDcBack = SetBkColor(dc, RGB(255, 255, 255));
    BitBlt(dc, x, y, w, h, source.Get(), 0, 0, SRCINVERT);
    BitBlt(dc, x, y, w, h, mask.Get(), 0, 0, SRCAND);
    BitBlt(dc, x, y, w, h, source.Get(), 0, 0, SRCINVERT);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldDcBack);
}

Image::Image(Form& owner, const Bounds& place) : Control(owner, place) {
    RegisterKitClass(L"TImage");
    CreateChild(L"TImage", "", WS_VISIBLE);
}

void Image::LoadFromResource(const char* name) {
    // A missing resource throws here, before the old picture and name are touched.
    picture_ = LoadPicture(name, Dpi());
    name_ = name;
    InvalidateRect(window_, nullptr, FALSE);
}

void Image::ApplyDpi() {
    Control::ApplyDpi();
    // Passes a copy, since the call assigns to name_ itself.
    if (!name_.empty()) LoadFromResource(std::string(name_).c_str());
}

void Image::Paint(HDC dc) {
    RECT all;
    GetClientRect(window_, &all);
    int w = 0, h = 0;
    if (picture_) {
        BITMAP info{};
        GetObjectW(picture_.Get(), sizeof info, &info);
        w = info.bmWidth;
        h = info.bmHeight;
        os::MemoryDC source(dc);
        os::Selected selected(source.Get(), picture_.Get());
        BitBlt(dc, 0, 0, w, h, source.Get(), 0, 0, SRCCOPY);
    }
    // Ground right of and below the picture.
    RECT right{w, 0, all.right, all.bottom}, below{0, h, w, all.bottom};
    FillRect(dc, &right, Owner().BackgroundBrush());
    FillRect(dc, &below, Owner().BackgroundBrush());
}

LRESULT Image::Message(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;  // painted whole in WM_PAINT, so nothing flickers
    case WM_PAINT:
        Paint(os::Painting(window_).Get());
        return 0;
    case WM_PRINTCLIENT:  // drawn into its form's picture of itself
        Paint(reinterpret_cast<HDC>(wp));
        return 0;
    }
    return Control::Message(msg, wp, lp);
}

}  // namespace ui
