#include "ui/Hint.h"

#include <commctrl.h>

#include "system/Text.h"
#include "ui/Application.h"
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
    if (tooltip_) {
        SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
        return;
    }
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner.Handle(), nullptr,
                               Application::Get().Instance(), nullptr);
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    owner.AddTooltip(tooltip_);  // its width and font follow the form's dpi
}

}  // namespace ui
