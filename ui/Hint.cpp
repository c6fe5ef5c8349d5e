#include "ui/Hint.h"

#include <commctrl.h>

#include "ui/Application.h"
#include "ui/Form.h"

namespace ui {

void Hint::Set(Form& owner, HWND tool, const std::string& text) {
    text_ = text;
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = owner.Handle();
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = const_cast<char*>(text_.c_str());
    if (tooltip_) {
        SendMessageA(tooltip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
        return;
    }
    tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner.Handle(), nullptr,
                               Application::Get().Instance(), nullptr);
    SendMessageA(tooltip_, TTM_SETMAXTIPWIDTH, 0, 400);  // lets CR LF break lines
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

}  // namespace ui
