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
    // The first form of the wide record: the same fields as the 88-byte ANSI one, the
    // tip in UTF-16 (64 units, the zero included).
    data_.cbSize = NOTIFYICONDATAW_V1_SIZE;
    data_.hWnd = owner_.Handle();
    data_.uID = 0;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data_.uCallbackMessage = callbackMessage_;
    data_.hIcon = static_cast<HICON>(LoadImageW(Application::Get().Instance(), L"MAINICON", IMAGE_ICON,
                                                SystemMetric(SM_CXSMICON, owner_.Dpi()),
                                                SystemMetric(SM_CYSMICON, owner_.Dpi()), LR_SHARED));
    // The first form's tip field holds 64 units, the zero included; the record's own is longer.
    constexpr size_t kTipRoom = 64;
    CopyFitting(Widen(tip), data_.szTip, kTipRoom);
    Shell_NotifyIconW(NIM_ADD, &data_);
    added_ = true;
}

void TrayIcon::Remove() {
    if (!added_) return;
    Shell_NotifyIconW(NIM_DELETE, &data_);
    added_ = false;
}

void TrayIcon::Restore(UINT msg) {
    if (msg == taskbarCreated_ && added_) Shell_NotifyIconW(NIM_ADD, &data_);
}

}  // namespace ui
