#include "ui/GroupBox.h"

#include "ui/Form.h"

namespace ui {

GroupBox::GroupBox(Form& owner, const Bounds& place, const std::string& caption) : Control(owner, place) {
    CreateChild(L"BUTTON", caption, WS_VISIBLE | BS_GROUPBOX | WS_CLIPCHILDREN);
    Subclass();
}

LRESULT GroupBox::SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND: {
        // The form clips its children, so nothing else paints the ground inside the frame.
        FillGround(reinterpret_cast<HDC>(wp));
        return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // The labels inside take the form's ground and colours, as if they sat on it.
        return SendMessageW(Owner().Handle(), msg, wp, lp);
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_NOTIFYFORMAT:
        return SendMessageW(Owner().Handle(), msg, wp, lp);
    }
    return CallOriginal(msg, wp, lp);
}

}  // namespace ui
