#include "ui/Bevel.h"

#include <oleacc.h>

#include "ui/Form.h"

namespace ui {

Bevel::Bevel(Form& owner, const Bounds& place) : Control(owner, place) {
    RegisterKitClass(L"TBevel", CS_HREDRAW | CS_VREDRAW);
    CreateChild(L"TBevel", "", WS_VISIBLE | WS_DISABLED);
    // Disabled: it never takes the focus. The form puts it beneath its siblings once
    // they all exist (Form::SinkFrames).
    // A frame round a part of the form: named by the form after what it frames.
    Annotations().SetRole(window_, ROLE_SYSTEM_GROUPING);
}

LRESULT Bevel::Message(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        const os::Painting paint(window_);
        const HDC dc = paint.Get();
        FillGround(dc);
        RECT all;
        GetClientRect(window_, &all);
        // Lowered: shadow along the top and left, highlight along the bottom and right.
        DrawEdge(dc, &all, BDR_SUNKENOUTER, BF_RECT);
        return 0;
    }
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    }
    return Control::Message(msg, wp, lp);
}

}  // namespace ui
