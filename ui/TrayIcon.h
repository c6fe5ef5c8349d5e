// A window's icon in the notification area, with the application's icon and a tip:
// added by Add, added again when a restarted shell announces itself, removed by
// Remove or with the owner. Chosen with a click or from the keyboard, it runs OnSelect.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>

namespace ui {

class Form;

class TrayIcon {
public:
    // The icon's clicks and moves reach `owner` as `callbackMessage`.
    TrayIcon(Form& owner, UINT callbackMessage);
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    ~TrayIcon();

    // Adds the icon with the start of `tip` that fits (UTF-8); the owner's window must exist.
    void Add(const std::string& tip);
    void Remove();
    bool Added() const { return added_; }

    // For the owner's OnMessage, with every message: after the shell's "TaskbarCreated"
    // an added icon is there again (a restarted shell has lost it). Handles nothing.
    void Restore(UINT msg);

    // For the owner's OnMessage: true for the icon's callback message. A click on the
    // icon, or its selection from the keyboard (Space or Enter in the notification
    // area), runs OnSelect; the other mouse messages (right button, double click) do nothing.
    bool Callback(UINT msg, LPARAM lp);
    std::function<void()> OnSelect;

    // The record the shell was last given.
    const NOTIFYICONDATAW& Data() const { return data_; }

private:
    void SetVersion();

    Form& owner_;
    UINT callbackMessage_;
    UINT taskbarCreated_;
    NOTIFYICONDATAW data_{};
    bool added_ = false;
    bool version4_ = false;  // the shell took NOTIFYICON_VERSION_4: it reports selections itself
};

}  // namespace ui
