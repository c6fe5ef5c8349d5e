// Shows a bitmap at its own size from the top-left corner, unstretched; the rest
// of the control, and the whole of it before a bitmap is loaded, shows the form's ground.
#pragma once
#include <string>

#include "ui/Control.h"
#include "system/Handle.h"

namespace ui {

class Image : public Control {
public:
    Image(Form& owner, const Bounds& place);

    // Replaces the picture by the named picture of the program, at the form's dpi.
    void LoadFromResource(const char* name);
    HBITMAP Picture() const { return picture_.Get(); }

    void ApplyDpi() override;

private:
    LRESULT Message(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint(HDC dc);

    std::string name_;
    os::UniqueBitmap picture_;
};

// Loads a bitmap resource of the running program; throws when it is missing.
os::UniqueBitmap LoadBitmapResource(const char* name);

// Loads the picture `name` (a 96-dpi resource name) for `dpi`: the linked set drawn for
// it, or the set PicturesFor picks stretched pixel for pixel (no blending) to the size
// the dpi asks for.
os::UniqueBitmap LoadPicture(const char* name, int dpi);

// Draws a bitmap at (x, y) with every pixel of the colour `transparent` left undrawn.
void DrawTransparent(HDC dc, HBITMAP bitmap, int x, int y, COLORREF transparent);

}  // namespace ui
