#include "ui/Hint.h"

#include <commctrl.h>

#include "system/Text.h"
#include "ui/Form.h"

namespace ui {

void Hint::Set(Form& owner, HWND tool, const std::string& text) {
    text_ = text;
    // The tooltip keeps a copy of the text it is given.
    std::wstring wide = Widen(text_);
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = owner.Handle();
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = wide.data();
    const HWND tooltip = owner.Tooltip();
    if (tooltip && tooltip == tooltip_) {
        SendMessageW(tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
        return;
    }
    if (SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info))) tooltip_ = tooltip;
}

}  // namespace ui
