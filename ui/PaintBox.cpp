#include "ui/PaintBox.h"

#include "ui/Dpi.h"
#include "ui/Form.h"

namespace ui {

PaintBox::PaintBox(Form& owner, const Bounds& place) : Control(owner, place) {
    RegisterKitClass(L"TPaintBox");
    CreateChild(L"TPaintBox", "", WS_VISIBLE);
}

void PaintBox::Draw(const std::function<void(HDC)>& draw) {
    os::ScreenDC dc(window_);  // the window's own DC is clipped to the box
    if (Dpi() != kDesignDpi) {
        // The drawing is in 96-dpi pixels, as the design is; the DC scales it to the box.
        SetMapMode(dc.Get(), MM_ANISOTROPIC);
        SetWindowExtEx(dc.Get(), kDesignDpi, kDesignDpi, nullptr);
        SetViewportExtEx(dc.Get(), Dpi(), Dpi(), nullptr);
    }
    draw(dc.Get());
}

LRESULT PaintBox::Message(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND: {
        FillGround(reinterpret_cast<HDC>(wp));
        return 1;
    }
    case WM_PAINT: {
        // Nothing of its own between draws: the ground shows until the form draws again.
        const os::Painting validated(window_);  // begun and ended: the area counts as painted
        return 0;
    }
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    }
    return Control::Message(msg, wp, lp);
}

}  // namespace ui
