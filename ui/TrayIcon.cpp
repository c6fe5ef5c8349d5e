#include "ui/TrayIcon.h"

#include "system/Text.h"
#include "ui/Application.h"
#include "ui/Dpi.h"
#include "ui/Form.h"
#include "ui/WindowText.h"

namespace ui {

TrayIcon::TrayIcon(Form& owner, UINT callbackMessage)
    : owner_(owner), callbackMessage_(callbackMessage), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {}

TrayIcon::~TrayIcon() { Remove(); }

void TrayIcon::Add(const std::string& tip) {
    data_ = {};
    // The whole wide record: the version-4 callbacks (keyboard selection) need its
    // version field, and their tip shows only with NIF_SHOWTIP, which it carries.
    data_.cbSize = sizeof data_;
    data_.hWnd = owner_.Handle();
    data_.uID = 0;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    data_.uCallbackMessage = callbackMessage_;
    data_.hIcon = static_cast<HICON>(LoadImageW(Application::Get().Instance(), L"MAINICON", IMAGE_ICON,
                                                SystemMetric(SM_CXSMICON, owner_.Dpi()),
                                                SystemMetric(SM_CYSMICON, owner_.Dpi()), LR_SHARED));
    // The tip keeps the first form's room, 64 units with the zero, though the field is longer.
    constexpr size_t kTipRoom = 64;
    CopyFitting(Widen(tip), data_.szTip, kTipRoom);
    data_.uVersion = NOTIFYICON_VERSION_4;
    Shell_NotifyIconW(NIM_ADD, &data_);
    SetVersion();
    added_ = true;
}

void TrayIcon::SetVersion() {
    // Every add needs its own NIM_SETVERSION; a shell that refuses it sends plain mouse messages.
    version4_ = Shell_NotifyIconW(NIM_SETVERSION, &data_) != FALSE;
}

bool TrayIcon::Callback(UINT msg, LPARAM lp) {
    if (msg != callbackMessage_ || !added_) return false;
    // Version 4 puts the event in the low word (the icon's id in the high one); the
    // older form sends the mouse message alone, so the low word holds it there too.
    const UINT event = LOWORD(lp);
    // A version-4 shell follows a click's WM_LBUTTONUP with NIN_SELECT: only one of them counts.
    const bool selected = event == NIN_SELECT || event == NIN_KEYSELECT || (!version4_ && event == WM_LBUTTONUP);
    if (selected && OnSelect) OnSelect();
    return true;
}

void TrayIcon::Remove() {
    if (!added_) return;
    Shell_NotifyIconW(NIM_DELETE, &data_);
    added_ = false;
}

void TrayIcon::Restore(UINT msg) {
    if (msg != taskbarCreated_ || !added_) return;
    Shell_NotifyIconW(NIM_ADD, &data_);
    SetVersion();
}

}  // namespace ui
